#pragma once

#include <QString>

// Surfano's program-wide settings: the installed tools, read once before the
// window exists, and the values of config.ini with the two marketplace
// addresses, read when the window loads. Tests set them directly.
namespace velmora::browser {

struct Settings
{
    // Installed program paths from the registry section Tools, "no" when missing.
    QString sPfadDorvimo = QStringLiteral("no");
    QString sPfadLotrava = QStringLiteral("no");
    QString sPfadTikora = QStringLiteral("no");
    QString sPfadHolvento = QStringLiteral("no");

    QString sDatenbank;        // [Main] Database
    QString sStandardUser;     // [User] Username
    qint32 lKalenderFremde = 1; // [QNApp] QNFremde
    qint32 lKalenderEigene = 1; // [QNApp] QNEigen
    qint32 lZuTikora = 0;       // [QTApp] Tikora
    QString sPlattform;         // [Main] Plattform
    QString sArtikelURL;        // item page with "[#Artikel#]"
    QString sVerkaufURL;        // the sell form, behind the redirect
};

Settings& settings();

// The four installed-tool paths (registry section Tools, default "no"); a
// step of Sub Main.
void readToolInventory();
// Reads config.ini and builds the two addresses. A switch that is no whole
// number throws errors::Error; the keys after it keep what they held.
void fnGetPfadeFaktorFromINI();

// The redirect prefix followed by "http://www." and the platform.
QString homeAddress();

// The stored description bin/Zwischenablage.txt, "" when there is none. The
// file comes from outside the suite: UTF-8 when it reads as such, else
// Windows-1252. Throws errors::Error when it exists but cannot be read.
QString funReadZwischenablage();

} // namespace velmora::browser
