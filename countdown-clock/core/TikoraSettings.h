#pragma once

#include <QString>

// Tikora's program-wide settings, read from config.ini by
// fnGetPfadeFaktorFromINI. Every part of the program reads them here; tests
// set them directly.
namespace velmora::tikora {

struct Settings
{
    QString sDatabase;             // [Main] Database
    QString sStandardUser;         // [User] Username
    bool bSurfano = false;         // [Main] Surfano, default True
    qint32 lStandardE1 = 0;        // [Tikora] StandardE1, default 0
    qint32 lStandardE2 = 0;        // [Tikora] StandardE2, default 1
    qint32 lStandardE3 = 0;        // [Tikora] StandardE3, default 2
    bool bStandardFlagE1 = false;  // [Tikora] FlagE1, default True
    bool bStandardFlagE2 = false;  // [Tikora] FlagE2, default False
    bool bStandardFlagE3 = false;  // [Tikora] FlagE3, default False
    bool bStandardPopup = false;   // [Tikora] Popup, default False
    bool bStandardMessage = false; // [Tikora] Message, default True
    bool bCheckInet = false;       // [Main] checkInet, default True
    qint32 lQNFremde = 0;          // [QNApp] QNFremde, default 1
    QString sPlattform;            // [Main] Plattform, default the German site
    QString sArtikelURL;           // item page address with "[#Artikel#]"
};

Settings& settings();

// Reads every key anew. A value that does not convert goes to the reporter:
// retry reads it again, going on keeps the variable and reads the next key,
// leaving keeps this and every later variable as it was. The values the shared
// tables use (member name, default reminders) are handed to them as well.
void fnGetPfadeFaktorFromINI();

// Hands the settings to the shared table code (member name and the defaults of
// new reminder rows).
void shareSettings();

} // namespace velmora::tikora
