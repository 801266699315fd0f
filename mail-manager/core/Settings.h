#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Postelo's settings from the suite's config.ini and the small conversions the
// whole program uses.
namespace velmora::postelo {

struct Settings
{
    QString sDataSource; // the database file, from funcGetDataSource
    QString sFelderIni;  // <program>/bin/Postelo.ini, the mail-field definitions

    QString Username; // [User]
    bool Surfano = true; // [Main]
    QString Standardkontonummer; // [Konto] ...
    QString Standardbank;
    QString Standardkontoinhaber;
    QString StandardBLZ;
    QString versicherterversand;
    QString HTTPLink1; // [Main]
    QString HTTPlink2; // [Main]
    qint32 prozent20 = 0;
    qint32 nobody = 0;
    bool Standardversandmail = true;
    QString SMTPServer;
    qint32 SMTPPort = 25;
    QString Absender;
    qint32 Kopie = 1;
    qint32 Auth = 0;
    QString Konto;
    QString Kennwort; // held in clear, stored scrambled
    QString Plattform;

    QString sLinkArtikel;     // "[#Artikel#]" stands for the item number
    QString sLinkBewertungen; // the user's ratings page
};

Settings& settings();

// The program file's name, which also names its definition file.
QString programName();

// Reads every setting anew (a value that does not convert keeps its default),
// rebuilds both address templates and reloads the mail-field definitions.
void subInitApp();

// [Main] Database as stored; else <program>/Postelo.mdb when that file exists; else "".
QString funcGetDataSource();

// Numbers as a German program reads them; 0 for a text that is no number or
// out of range. funCLng rounds halves to even.
double funCDbl(const QString& Text);
qint32 funCLng(const QString& Text);
// The date a German text stands for; throws basic::ConversionError 13 for a text that is none.
QDateTime funCDate(const QString& Text);
// "" for Null, else the value as text.
QString funNullWertS(const QVariant& v);

} // namespace velmora::postelo
