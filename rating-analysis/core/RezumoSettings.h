#pragma once

#include <QString>

// Rezumo's program-wide settings, read from the suite's config.ini.
namespace velmora::rating {

struct Settings
{
    QString sDatabase;
    QString sStandardUser;
    bool bCheckInet = true;
    QString sPlattform;
    bool bSurfano = true;
    QString sBewertungenURL; // where the member gives ratings
    QString sArtikelURL;     // item page, "[#Artikel#]" for the number
};

Settings& settings();

// Reads the keys in their order into settings() and builds the two addresses.
// A switch whose value is no truth value throws; the keys after it keep
// what they had.
void fnGetPfadeFaktorFromINI();

} // namespace velmora::rating
