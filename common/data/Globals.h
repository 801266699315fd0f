#pragma once

#include <QString>

namespace velmora::data {

// The launcher's program-wide values, filled by its settings reader from
// config.ini and the registry. Code that needs one reads it here; tests set it.
struct Globals
{
    QString sStandardUser;        // [User] Username: the user's own member name
    QString sDatabase;            // [Main] Database
    QString sPlattform;           // [Main] Plattform: the site's domain
    QString sKategorieSpalte;     // category name column derived from the platform
    bool bCheckInet = false;      // [Main] checkInet; False until the settings were read
    // Default reminders of [Tikora]: three lead indexes and five switches.
    long StandardE1 = 0, StandardE2 = 1, StandardE3 = 2;
    bool FlagE1 = true, FlagE2 = false, FlagE3 = false;
    bool Popup = true, Message = true;
    QString sLinkArtikel;         // item page address with "[#Artikel#]"
    QString sLinkVerkaeufer;      // seller's items page address with "[#Verkaeufer#]"
    bool bDBFehler = false;       // the shared database could not be opened
    bool bPause = false;          // background checks paused
};

Globals& globals();

} // namespace velmora::data
