#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::launcher {

// The launcher's program-wide values: the settings of config.ini and the
// registry (rebuilt by each run of the settings reader), the tool inventory
// (read once at start) and the flags of the background checks. Code that needs
// one reads it here; tests set it.
struct Globals
{
    // Update and the inventory of installed tools ([Update], [Tools] in the
    // registry): a program path, or "no" when the tool is not installed.
    QString sUpdate = QStringLiteral("1");
    QString sToolLotrava = QStringLiteral("no");
    QString sToolRezumo = QStringLiteral("no");
    QString sToolDorvimo = QStringLiteral("no");
    QString sToolTikora = QStringLiteral("no");
    QString sToolPostelo = QStringLiteral("no");
    QString sToolKivento = QStringLiteral("no");
    QString sToolStatistik = QStringLiteral("no");
    QString sToolSurfano = QStringLiteral("no");
    QString sToolZuzarazirudid = QStringLiteral("no");
    QString sToolPelmiro = QStringLiteral("no");
    QString sToolVorlagen = QStringLiteral("no");
    QString sToolMorbeku = QStringLiteral("no");
    QString sToolHolvento = QStringLiteral("no");
    QString sToolBastrino = QStringLiteral("no");

    QString sDatabase;     // [Main] Database
    QString sStandardUser; // [User] Username: the user's own member name
    // The four background checks: interval index, next due time, switch.
    // QM unwanted bidders, QK watched sellers, QR ratings, QL watched auctions.
    qint32 lTimerQM = 0, lTimerQK = 0, lTimerQR = 0, lTimerQL = 0;
    QDateTime dTimeQM, dTimeQK, dTimeQR, dTimeQL;
    bool bEnabledQM = false, bEnabledQK = false, bEnabledQR = false, bEnabledQL = false;
    bool bSound = true;      // [Main] Sound: play the notice sound
    bool bTime = true;       // [Main] Time: set the clock from the marketplace at start
    bool bCheckInet = false; // [Main] checkInet; False until the settings were read
    bool bSurfano = true;    // [Main] Surfano: marketplace links in the suite's browser
    // Defaults of a new countdown-clock row ([Tikora]): three lead-time indexes,
    // three reminder switches, window and notice.
    long StandardE1 = 0, StandardE2 = 1, StandardE3 = 2;
    bool FlagE1 = true, FlagE2 = false, FlagE3 = false;
    bool Popup = true, Message = true;
    QString sPlattform;       // [Main] Plattform: the site's domain
    QString sKategorieSpalte; // category name column derived from the platform
    bool bMini = true;        // [Main] Mini: the bar goes to the tray after start
    // Proxy ([PROXY] in the registry); shown by the options dialog.
    qint32 lProxy = 0;
    QString sProxyServer;
    QString sProxyPort;
    QString sLinkArtikel;    // item page address with "[#Artikel#]"
    QString sLinkVerkaeufer; // seller's items page address with "[#Verkaeufer#]"

    bool bDBFehler = false; // the shared database could not be opened
    bool bPause = false;    // background checks paused
    bool bAktion = false;   // a scheduler tick has started a check
    bool bBeenden = false;  // a close waits for the running check to end
    bool bZeitMeldung = false; // confirm the next clock synchronisation to the user
};

Globals& globals();

} // namespace velmora::launcher
