#pragma once

#include <QString>

// Dorvimo's program-wide values: its settings from config.ini, the installed
// countdown clock and the two flags of the running window.
namespace velmora::calendar {

struct Settings
{
    QString sTikoraPfad = QStringLiteral("no"); // registry Tools\Tikora, "no" when not installed
    QString sDatenbank;         // [Main] Database
    QString StandardUser;       // [User] Username
    bool bSurfano = true;       // [Main] Surfano: addresses go to the suite's browser
    qint32 lQNEigen = 1;        // [QNApp] QNEigen
    qint32 lQNFremde = 1;       // [QNApp] QNFremde: new rows get the calendar flag
    bool bCheckInet = true;     // [Main] checkInet
    qint32 lQTTikora = 0;       // [QTApp] Tikora: new rows get the countdown-clock flag
    qint32 lLastButton = 1;     // [QNApp] lastButton: view shown at start
    QString sPlattform;         // [Main] Plattform: the site's domain
    QString sArtikelURL;        // item page, "[#Artikel#]" for the number

    qint32 lAnsicht = 0;        // current view mode, 0 before the first view ran
    bool bBeenden = false;      // a close was asked for: a running query stops
};

Settings& settings();

// Reads every key of the table in its order, then builds the item address for
// the configured site. A value that does not convert throws errors::Error 13;
// the keys after it keep what they held.
void fnGetPfadeFaktorFromINI();

// The installed path of the countdown clock from the registry, "no" when missing.
void readTikoraPath();

// [QNApp] lastbutton = the current view mode (written on close).
void writeLastButton();
// [QNApp] QNFremde and QNEigen as "0" or "1" (the options window).
void writeOptionBoxes(bool fremde, bool eigen);

} // namespace velmora::calendar
