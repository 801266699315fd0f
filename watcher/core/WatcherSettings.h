#pragma once

#include <QString>

// The watcher's program-wide settings, read from config.ini by
// fnGetPfadeFaktorFromINI. Every part of the watcher reads them here; tests
// set them directly.
namespace velmora::watcher {

struct Settings
{
    QString sDatabase;        // [Main] Database
    QString sDatabase2;       // [Main] Database2, default getDatabase2(sDatabase)
    QString sStandardUser;    // [User] Username
    bool bQLTimer = false;    // [QLApp] QLTimer: remaining times run along
    qint32 lRedlist = 0;      // [QLApp] Redlist: days ended auctions stay listed
    bool bEigeneauto = false; // [QLApp] Eigeneauto: also take in own queued items
    bool bProoftimer = false; // [QLApp] Prooftimer: reload the list by itself
    bool bNeuDelete = false;  // [QLApp] NeuDelete: clear "new" marks on close
    QString sTabindex;        // [QLApp] Tabindex: the current view code
    QString sAuktionsbilder;  // [Main] Auktionsbilder: picture folder
    bool bCheckInet = false;  // [Main] checkInet
    qint32 lQNFremde = 0;     // [QNApp] QNFremde: new rows go to the calendar
    qint32 lQNEigen = 0;      // [QNApp] QNEigen
    qint32 lTikora = 0;       // [QTApp] Tikora: new rows go to the countdown clock
    bool bSurfano = false;    // [Main] Surfano: links open in the suite's browser
    QString sPlattform;       // [Main] Plattform: the site's domain

    // Address templates built from sPlattform.
    QString sURLMeinEbay;
    QString sURLArtikel;    // "[#Artikel#]" stands for the item number
    QString sURLVerkaeufer; // "[#Verkaeufer#]" stands for the seller
    QString sURLSuche;
    QString sURLSucheBeendet;
    QString sKategorieSpalte; // name column of the category table

    // Installed paths of the calendar and the countdown clock, "no" when missing.
    QString sToolDorvimo;
    QString sToolTikora;
};

Settings& settings();

// Reads every setting anew from <program>/bin/config.ini and rebuilds the
// templates. A value the conversion refuses stops the reader at that key with
// errors::Error; the later settings keep what they held.
void fnGetPfadeFaktorFromINI();

// True only for exactly "1".
bool makeboolean10(const QString& Text);
// Every ".mdb" (that exact case) becomes "kat.mdb".
QString getDatabase2(const QString& text);

// The installed tools from the registry section Tools.
void readToolInventory();

} // namespace velmora::watcher
