/*
 * Keeps one set of settings for the whole process, fills it from config.ini and copies part of it
 * into the globals of the shared table code. The copy is one-way and made by value, so a setting
 * changed directly reaches the globals only after another shareSettings().
 */
#include "countdown-clock/core/TikoraSettings.h"

#include "common/data/Globals.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"

namespace velmora::tikora {

Settings& settings()
{
    // Built on the first call and alive until the program ends, so references and pointers into it
    // stay valid across a new read.
    static Settings s;
    return s;
}

void shareSettings()
{
    const Settings& s = settings();
    data::Globals& g = data::globals();
    g.sStandardUser = s.sStandardUser;
    g.sDatabase = s.sDatabase;
    g.bCheckInet = s.bCheckInet;
    g.StandardE1 = s.lStandardE1;
    g.StandardE2 = s.lStandardE2;
    g.StandardE3 = s.lStandardE3;
    g.FlagE1 = s.bStandardFlagE1;
    g.FlagE2 = s.bStandardFlagE2;
    g.FlagE3 = s.bStandardFlagE3;
    g.Popup = s.bStandardPopup;
    g.Message = s.bStandardMessage;
    g.sPlattform = s.sPlattform;
    g.sLinkArtikel = s.sArtikelURL;
}

void fnGetPfadeFaktorFromINI()
{
    VELMORA_PROC("modini", "Public Sub fnGetPfadeFaktorFromINI()");
    Settings& s = settings();
    const QString ini = suite::configFile();
    const QString main = QStringLiteral("Main"), tik = QStringLiteral("Tikora");
    // Once set, no later key is read, because every reader below goes through step.
    bool left = false;
    // One key: a failed conversion is reported; leaving stops the reader.
    const auto step = [&](auto&& read) {
        if (left)
            return;
        left = errors::runHandled("modini", "fnGetPfadeFaktorFromINI", read) ==
               errors::Handled::Leave;
    };
    const auto text = [&](QString& v, const QString& sect, const char* key, const QString& def) {
        // The read and its assignment form one callable, so a retry repeats both and v keeps its
        // old value until a read succeeds.
        step([&] { v = suite::readText(ini, sect, QLatin1String(key), def); });
    };
    const auto lng = [&](qint32& v, const QString& sect, const char* key, const char* def) {
        step([&] { v = suite::readLong(ini, sect, QLatin1String(key), QLatin1String(def)); });
    };
    const auto flag = [&](bool& v, const QString& sect, const char* key, const char* def) {
        step([&] { v = suite::readBool(ini, sect, QLatin1String(key), QLatin1String(def)); });
    };
    text(s.sDatabase, main, "Database", QString());
    text(s.sStandardUser, QStringLiteral("User"), "Username", QString());
    flag(s.bSurfano, main, "Surfano", "True");
    lng(s.lStandardE1, tik, "StandardE1", "0");
    lng(s.lStandardE2, tik, "StandardE2", "1");
    lng(s.lStandardE3, tik, "StandardE3", "2");
    flag(s.bStandardFlagE1, tik, "FlagE1", "True");
    flag(s.bStandardFlagE2, tik, "FlagE2", "False");
    flag(s.bStandardFlagE3, tik, "FlagE3", "False");
    flag(s.bStandardPopup, tik, "Popup", "False");
    flag(s.bStandardMessage, tik, "Message", "True");
    flag(s.bCheckInet, main, "checkInet", "True");
    lng(s.lQNFremde, QStringLiteral("QNApp"), "QNFremde", "1");
    if (!left) {
        suite::AddressTemplates t = suite::buildAddressTemplates();
        // The item address depends on the platform, so it is set only after this key was read
        // without leaving; otherwise the previous address stays.
        text(s.sPlattform, main, "Plattform", suite::germanSiteDomain());
        if (!left) {
            suite::applySiteDomain(t, s.sPlattform);
            s.sArtikelURL = t.sURLArtikel;
        }
    }
    // Runs after leaving too, so the globals match whatever mix of new and old values the settings
    // now hold.
    shareSettings();
}

} // namespace velmora::tikora
