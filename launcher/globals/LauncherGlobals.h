#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::launcher {

// The launcher's own program-wide values beside the ones it shares with the
// table access (Globals): the tool inventory (read once at start), the settings
// only the launcher reads (rebuilt by each run of its settings reader), and the
// flags of the background checks.
struct LauncherGlobals
{
    // [Update] Update and the installed tools of [Tools] in the registry: a
    // program path, or "no" when the tool is not installed.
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

    // The four background checks: interval index, next due time, switch.
    // QM unwanted bidders, QK watched sellers, QR ratings, QL watched auctions.
    qint32 lTimerQM = 0, lTimerQK = 0, lTimerQR = 0, lTimerQL = 0;
    QDateTime dTimeQM, dTimeQK, dTimeQR, dTimeQL;
    bool bEnabledQM = false, bEnabledQK = false, bEnabledQR = false, bEnabledQL = false;

    bool bSound = true;   // [Main] Sound: play the notice sound
    bool bTime = true;    // [Main] Time: set the clock from the marketplace at start
    bool bSurfano = true; // [Main] Surfano: marketplace links in the suite's browser
    bool bMini = true;    // [Main] Mini: the bar goes to the tray after start
    // Proxy ([PROXY] in the registry); shown by the options dialog.
    qint32 lProxy = 0;
    QString sProxyServer;
    QString sProxyPort;

    bool bAktion = false;  // a scheduler tick has started a check
    bool bBeenden = false; // a close waits for the running check to end
    bool bZeitMeldung = false; // confirm the next clock synchronisation to the user
};

LauncherGlobals& launcherGlobals();

} // namespace velmora::launcher
