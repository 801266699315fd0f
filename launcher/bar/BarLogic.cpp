/*
 * Turns sidebar clicks, DDE commands and clicks on notices into started programs, DDE item texts
 * and signals. Commands wait in a queue until the timer runs them one at a time, and most then go
 * through the same menu click a user would make. Two maps tie the steps together: the task of a
 * started tool by its code, and slots that hold a text until the tool it is meant for collects it.
 * Questions that need an answer go to BarServices, everything else leaves as a signal. Closing and
 * updating first look at the kept tasks.
 */
#include "launcher/bar/BarLogic.h"

#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherItems.h"
#include "common/suite/IniValues.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/Publisher.h"
#include "common/data/Globals.h"
#include "launcher/settings/UpdaterCall.h"
#include "platform/appdir/AppDir.h"

namespace velmora::launcher {

using namespace data;

namespace {

// The two names only label the VELMORA_PROC lines.
constexpr const char* kMain = "frmmain";
constexpr const char* kGlobal = "modGlobal";

// Text put into a DDE item just before the real one, see writeItem.
const QString kNix = QStringLiteral("nix");

// Tools the close and the update entry look for, in this order.
struct RunningLine
{
    // Must equal the code in toolRows(), because startTool files the task under it. The browser,
    // QS, has no line here: it does not hold up the close, which asks it to close through txtQS
    // instead.
    const char* code;
    const char* line;
};
constexpr RunningLine kRunningLines[] = {
    {"QL", "- Auktionsbeobachtung"},
    {"QR", "- Rezumo"},
    {"QH", "- Holvento"},
    {"QP", "- Pelmiro"},
    {"KR", "- Zuzarazirudid"},
    {"QO", "- Postelo"},
    {"ST", "- Statistik"},
    {"QT", "- Tikora"},
    {"QK", "- Verkäuferbeoachtung"},
    {"QM", "- Bieterbeobachtung"},
    {"VV", "- Glintavo"},
    {"QG", "- Bastrino"},
    {"QN", "- Dorvimo"},
};

// Item and slot of each announcing tool.
struct Delivery
{
    // The announcing command's head, compared whole in SubBinDa. The slot must carry the name
    // handOver stores under, or the payload is never found.
    const char* flag;
    const char* item;
    const char* slot;
};
constexpr Delivery kDeliveries[] = {
    {"QR", "txtQR", "sDDEQR"},      {"QB", "txtQB", "sDDEQB"}, {"QH", "txtQH", "sDDEQH"},
    {"QN", "txtQN", "sDDEQN"},      {"QT", "txtQT", "sDDEQT"}, {"QP", "txtQP", "sDDEQP"},
    {"QL", "TextServer", "sDDEQL"},
};

// Each list line already ends in CR, so the closing sentence starts on a line of its own.
QString runningToolsMessage(const QString& list)
{
    return QStringLiteral("Folgende Anwendungen werden noch ausgeführt:") + QLatin1Char('\r') +
           list + QStringLiteral("Die Anwendung(en) müssen erst beendet werden!");
}

} // namespace

// The one table behind menu building, clicks and picture keys. Menu and item are also written as
// plain numbers in this file, for example 1, 8 for the browser and 2, 6 for QG, so renumbering a
// row means changing those calls too. The member pointer is followed at each use, so a changed
// tool path counts from the next click.
const QList<ToolRow>& toolRows()
{
    using L = LauncherGlobals;
    static const QList<ToolRow> rows = {
        {1, 1, "QR", "Bewertungen", &L::sToolRezumo, "Information zur Rezumo", "/Help/Rezumo.html"},
        {1, 2, "QL", "Beobachten", &L::sToolLotrava, "Information zur Auktionsbeobachtung",
         "/Help/Lotrava.html"},
        {1, 3, "QN", "Kalender", &L::sToolDorvimo, "Information zum Dorvimo", "/Help/Dorvimo.html"},
        {1, 4, "QT", "Tikora", &L::sToolTikora, "Information zur Tikora", "/Help/Tikora.html"},
        {1, 5, "QO", "Email", &L::sToolPostelo, "Information zur Email-Verwaltung",
         "/Help/Postelo.html"},
        {1, 6, "QK", "Verkäufer", &L::sToolKivento, "Information zur Verkäuferbeobachtung",
         "/Help/Kivento.html"},
        {1, 7, "ST", "Statistiken", &L::sToolStatistik, "Information zu den Statistiken",
         "/Help/Statistik.html"},
        {1, 8, "QS", "Browser", &L::sToolSurfano, "Information zum Surfano", "/Help/Browser.html"},
        {2, 1, "KR", "Zuzarazirudid", &L::sToolZuzarazirudid, "Information zum Zuzarazirudid",
         "/Help/Presido.html"},
        {2, 2, "QP", "HTML-Editor", &L::sToolPelmiro, "Information zum HTML-Editor",
         "/Help/Pelmiro.html"},
        {2, 3, "VV", "Vorlagen", &L::sToolVorlagen, "Information zur Vorlagenauswahl",
         "/Help/Glintavo.html"},
        {2, 4, "QM", "Morbeku", &L::sToolMorbeku, "Information zur Bieterbeobachtung (Morbeku)",
         "/Help/Morbeku.html"},
        {2, 5, "QH", "Import", &L::sToolHolvento, "Information zum Holvento",
         "/Help/Holvento.html"},
        {2, 6, "QG", "Bastrino", &L::sToolBastrino, "Information zum Bastrino",
         "/Help/Bastrino.html"},
    };
    return rows;
}

// Null for a pair without a row, such as 1, 9. The pointer stays valid because the table is static
// and never changed.
const ToolRow* toolRow(int menu, int item)
{
    for (const ToolRow& row : toolRows())
        if (row.menu == menu && row.item == item)
            return &row;
    return nullptr;
}

BarLogic::BarLogic(BarServices& services, QObject* parent) : QObject(parent), m_services(services)
{
}

QList<std::pair<QString, QString>> BarLogic::items()
{
    return link::launcherItems();
}

// Clears the records first, so a list can be used again. A menu number that is neither 3 nor in
// the table gives no records and false.
bool BarLogic::buildMenu(int menu, QList<MenuRecord>& records, QString& title) const
{
    records.clear();
    // Only keys containing "none" fall back: "QRnone" without a picture is shown as "none", while
    // "QR" is passed on even if its picture is missing. The chosen key keeps its full form either
    // way.
    const auto fillCol = [&](const QString& Bild, int item, const QString& caption) {
        QString shown = Bild;
        if (Bild.contains(QLatin1String("none")) && !m_services.hasPicture(Bild))
            shown = QStringLiteral("none");
        records.append({Bild, item, caption, shown});
    };
    if (menu == 3) {
        VELMORA_PROC(kMain, "Private Sub checkBar4()");
        title = QStringLiteral("Einstellungen");
        const std::pair<const char*, const char*> entries[] = {
            {"OP", "Optionen"}, {"IU", "Update"},   {"About", "Info"},
            {"HLP", "Hilfe"},   {"Forum", "Forum"}, {"Web", "Webseite"}};
        int item = 0;
        for (const auto& [key, caption] : entries) {
            ++item;
            records.append({QString::fromLatin1(key), item, QString::fromUtf8(caption),
                            QString::fromLatin1(key)});
        }
        // The settings menu holds no tools, so the answer is false although all six entries were
        // added.
        return false;
    }
    VELMORA_PROC(kMain, "Private Function checkBar1() As Boolean");
    title = menu == 1 ? QStringLiteral("Kauf/Verkauf") : QStringLiteral("Verkauf");
    bool any = false;
    for (const ToolRow& row : toolRows()) {
        if (row.menu != menu)
            continue;
        QString key = QString::fromLatin1(row.code);
        // Just the exact text "no" means not installed; an empty path counts as installed.
        if (launcherGlobals().*row.tool != QLatin1String("no"))
            any = true;
        else
            key += QStringLiteral("none");
        fillCol(key, row.item, QString::fromUtf8(row.caption));
    }
    return any;
}

// 0 is what task() returns for a tool that was never started, so it is answered here without
// asking the services.
bool BarLogic::IsTaskActive(qint64 lTaskID) const
{
    VELMORA_PROC(kGlobal, "Public Function IsTaskActive(lTaskID As Long) As Boolean");
    return lTaskID != 0 && m_services.isTaskActive(lTaskID);
}

// Ids stay in the map after a tool has ended, so each call asks the services anew. With QR and QT
// running the result is "- Rezumo", CR, "- Tikora", CR.
QString BarLogic::checkappsopen() const
{
    VELMORA_PROC(kMain, "Public Function checkappsopen() As String");
    QString list;
    for (const RunningLine& r : kRunningLines)
        if (IsTaskActive(task(QString::fromLatin1(r.code))))
            list += QString::fromUtf8(r.line) + QLatin1Char('\r');
    return list;
}

// Expects an installed tool; the caller has ruled out "no". A new start replaces the id kept for
// that code.
void BarLogic::startTool(const ToolRow& row)
{
    const QString code = QString::fromLatin1(row.code);
    const QString program = launcherGlobals().*row.tool;
    QStringList args;
    const bool browser = code == QLatin1String("QS");
    // The browser takes the waiting address as its one argument, empty when none waits.
    if (browser)
        args << m_slots.value(QStringLiteral("sDDEQS"));
    int number = 0;
    QString error;
    const qint64 id = m_services.startProgram(program, args, &number, &error);
    // A failed start shows number and text, as in "2 : text", and leaves the task map and the
    // waiting address as they were. The address is dropped only after a successful start, so a
    // later try can still take it.
    if (id == 0) {
        emit plainBox(QString::number(number) + QStringLiteral(" : ") + error);
        return;
    }
    m_tasks.insert(code, id);
    if (browser)
        m_slots.remove(QStringLiteral("sDDEQS"));
}

// Also called with fixed numbers by the DDE commands, OpenLink and the notice clicks, so a change
// here reaches them too. Numbers without an entry do nothing.
void BarLogic::LaminoBar1_MenuItemClick(int MenuNumber, int MenuItem)
{
    VELMORA_PROC(kMain,
                 "Public Sub LaminoBar1_MenuItemClick(MenuNumber As Long, MenuItem As Long)");
    if (MenuNumber == 1 || MenuNumber == 2) {
        const ToolRow* row = toolRow(MenuNumber, MenuItem);
        if (!row)
            return;
        if (launcherGlobals().*row->tool != QLatin1String("no")) {
            startTool(*row);
        } else {
            // A tool that is not installed shows its page from the program folder instead of
            // starting.
            emit showInformationPage(QString::fromUtf8(row->infoTitle),
                                     appdir::programDir() + QString::fromLatin1(row->pageFile));
        }
        return;
    }
    if (MenuNumber != 3)
        return;
    const QString web = QStringLiteral("http://") + publisher::webHost();
    switch (MenuItem) {
    case 1:
        emit showOptions();
        break;
    case 2:
        internetUpdate();
        break;
    case 3:
        emit showAbout();
        break;
    case 4:
        // Help may open in the suite's own browser; the two web entries below pass true and go to
        // the default browser.
        OpenLink(appdir::programDir() + QStringLiteral("/Help/hilfe.htm"), false, true);
        break;
    case 5:
        OpenLink(web + QStringLiteral("/apboard"), true, true);
        break;
    case 6:
        OpenLink(web, true, true);
        break;
    default:
        break;
    }
}

// Refuses while a listed tool runs, and lets the bar unload only once the updater has a task id.
void BarLogic::internetUpdate()
{
    const QString running = checkappsopen();
    if (!running.isEmpty()) {
        emit critical(runningToolsMessage(running));
        return;
    }
    VELMORA_PROC(kMain,
                 "Public Sub start4(Pfad As String, Parameter1 As String, Parameter2 As String)");
    // The request without its leading "-silent".
    QString request = updaterRequest();
    if (request.startsWith(QLatin1String("-silent")))
        request = request.mid(7);
    int number = 0;
    QString error;
    const qint64 updater = m_services.startProgram(updaterProgram(), {request}, &number, &error);
    // Closing without an updater to start the suite again would leave the user with nothing.
    if (updater == 0) {
        qWarning("Renuvik could not be started (%d: %s); the bar stays", number,
                 qUtf8Printable(error));
        emit critical(QStringLiteral("Das Update-Programm konnte nicht gestartet werden."));
        return;
    }
    emit unloadBar();
}

void BarLogic::OpenLink(const QString& WebSiteStr, bool normalBrowse, bool OpenNew)
{
    VELMORA_PROC(kGlobal, "Public Sub OpenLink(WebSiteStr As String, Optional normalBrowse As "
                          "Boolean = False, Optional OpenNew As Boolean = True)");
    Q_UNUSED(OpenNew); // the desktop opens the address with its default browser either way
    // The address must be in its slot before the click, because startTool reads it while building
    // the arguments.
    if (!normalBrowse && launcherGlobals().bSurfano) {
        m_slots.insert(QStringLiteral("sDDEQS"), WebSiteStr);
        LaminoBar1_MenuItemClick(1, 8);
        return;
    }
    if (!m_services.openDefaultBrowser(WebSiteStr))
        emit warning(QStringLiteral("Der StandardBrowser kann nicht geöffnet werden"),
                     QStringLiteral("Browser nicht gefunden..."));
}

// The first write makes a repeated text a change again: "Open" sent twice passes through as nix,
// Open, nix, Open.
void BarLogic::writeItem(const QString& item, const QString& text)
{
    emit setItem(item, kNix);
    emit setItem(item, text);
}

// A tool has announced itself and gets what waits for it. With nothing waiting the item still
// receives an empty text. Removing the slot makes sure a payload is delivered once; a flag outside
// the table does nothing.
void BarLogic::SubBinDa(const QString& flag)
{
    VELMORA_PROC(kMain, "Public Sub SubBinDa(flag As String)");
    for (const Delivery& d : kDeliveries) {
        if (flag != QLatin1String(d.flag))
            continue;
        const QString slotName = QString::fromLatin1(d.slot);
        writeItem(QString::fromLatin1(d.item), m_slots.value(slotName));
        m_slots.remove(slotName);
        return;
    }
}

// Gives a payload to a running tool at once, or starts the tool and keeps the payload until it
// announces itself. The task code must belong to the menu row: txtQB goes with QG, the code of row
// 2, 6.
void BarLogic::handOver(const QString& item, const QString& taskCode, int menu, int entry,
                        const QString& slotName, const QString& payload)
{
    if (IsTaskActive(task(taskCode))) {
        writeItem(item, payload);
        return;
    }
    LaminoBar1_MenuItemClick(menu, entry);
    // Storing after the click is in time, because the tool's announcement is queued and run on a
    // later tick.
    m_slots.insert(slotName, payload);
}

void BarLogic::Form_LinkExecute(const QString& command)
{
    // Every command is kept in its turn; none replaces another.
    m_commands.push_back(command);
}

void BarLogic::Tmrexecute_Timer()
{
    if (m_commands.empty())
        return;
    // Taken off the queue before it runs, so a tick that arrives while the command is still busy
    // gets the next one and not the same again.
    const QString command = m_commands.front();
    m_commands.pop_front();
    runCommand(command);
}

// The first five characters choose the action and the rest is the payload: "QLQR:123" gives
// "QLQR:" and "123". A shorter command is its own head with an empty payload, so "QR" matches only
// when nothing follows it.
void BarLogic::runCommand(const QString& command)
{
    const QString head = command.left(5);
    const QString payload = command.mid(5);
    const auto is = [&](const char* h) { return head == QLatin1String(h); };
    if (is("QR")) {
        // Kept for subBackMessage, which writes to the item directly while this is set and starts
        // the tool otherwise.
        m_qrAktiv = true;
        SubBinDa(QStringLiteral("QR"));
    } else if (is("QR-Cl")) {
        m_qrAktiv = false;
    } else if (is("QLQR:")) {
        handOver(QStringLiteral("txtQR"), QStringLiteral("QR"), 1, 1, QStringLiteral("sDDEQR"),
                 payload);
    } else if (is("QB")) {
        SubBinDa(QStringLiteral("QB"));
    } else if (is("QLQB:") || is("QPQB:")) {
        handOver(QStringLiteral("txtQB"), QStringLiteral("QG"), 2, 6, QStringLiteral("sDDEQB"),
                 payload);
    } else if (is("QH")) {
        SubBinDa(QStringLiteral("QH"));
    } else if (is("QLQH:") || is("QSQH:")) {
        handOver(QStringLiteral("txtQH"), QStringLiteral("QH"), 2, 5, QStringLiteral("sDDEQH"),
                 payload);
    } else if (is("QT")) {
        LaminoBar1_MenuItemClick(1, 4);
    } else if (is("QLQT:")) {
        // Checked here because this path bypasses the menu click, which would show the information
        // page for a missing tool.
        if (launcherGlobals().sToolTikora != QLatin1String("no"))
            emit startTikoraCopy();
    } else if (is("QN")) {
        LaminoBar1_MenuItemClick(1, 3);
    } else if (is("QLQN:")) {
        handOver(QStringLiteral("txtQN"), QStringLiteral("QN"), 1, 3, QStringLiteral("sDDEQN"),
                 payload);
    } else if (is("QL")) {
        SubBinDa(QStringLiteral("QL"));
    } else if (is("QL-PA")) {
        // A check already under way is told to stop; otherwise the pause flag is set.
        if (launcherGlobals().bAktion)
            emit killAktion();
        else
            globals().bPause = true;
    } else if (is("QL-PE")) {
        // The pause is lifted before the timer is switched on, so its receiver already sees the
        // new state.
        globals().bPause = false;
        emit timermainOn();
    } else if (is("QLQS:")) {
        // Goes to the suite's browser without asking bSurfano, unlike OpenLink.
        m_slots.insert(QStringLiteral("sDDEQS"), payload);
        LaminoBar1_MenuItemClick(1, 8);
    } else if (is("QSQL:")) {
        writeItem(QStringLiteral("TextServer"), QStringLiteral("QS:"));
    } else if (is("QP")) {
        SubBinDa(QStringLiteral("QP"));
    }
    // "QB-Cl", "QH-Cl", "QT-Cl", "QN-Cl" and unknown heads do nothing.
}

// The tag is split at "_#_": "QK_#_abc" gives code "QK" and key "abc", and without a separator the
// key is empty. The notice is taken off the pending list first, whatever the button. Button 2 acts
// only for QK, where it saves without showing; any other number runs the main action.
void BarLogic::subBackMessage(const QString& tag, int button)
{
    const bool empty = m_services.removePending(tag);
    const QString sep = QStringLiteral("_#_");
    const QStringList parts = tag.split(sep);
    const QString code = parts.value(0);
    const QString key = parts.value(1);
    if (button == 2) {
        if (code == QLatin1String("QK"))
            emit saveCollinData(key);
    } else if (code == QLatin1String("QM") || code == QLatin1String("QT")) {
        // Works on a copy, so the address pattern keeps its placeholder for the next notice.
        QString address = globals().sLinkArtikel;
        address.replace(QStringLiteral("[#Artikel#]"), key);
        OpenLink(address, false, true);
    } else if (code == QLatin1String("QR")) {
        if (!m_qrAktiv) {
            LaminoBar1_MenuItemClick(1, 1);
            m_slots.insert(QStringLiteral("sDDEQR"), QStringLiteral("Open"));
        } else {
            writeItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
        }
    } else if (code == QLatin1String("QK")) {
        emit showallartikel(key);
        emit saveCollinData(key);
    } else if (code == QLatin1String("ER")) {
        if (key.contains(QStringLiteral("ist kein registriertes Mitglied bei Ebay")))
            LaminoBar1_MenuItemClick(1, 6);
    }
    // Uses the answer from the start of the method: true means that no notice is left.
    if (empty)
        emit disableMessageButton();
}

void BarLogic::checkBrowserWindow()
{
    VELMORA_PROC(kGlobal, "Public Sub checkBrowserWindow()");
    writeItem(QStringLiteral("txtQS"), QStringLiteral("Close"));
}

// May run more than once for one close. A postponed call saves no times and leaves the database
// open; that needs a further call after bAktion is cleared. The end of the session skips the tool
// check but not the wait for a running check.
BarLogic::Close BarLogic::Form_QueryUnload(bool sessionEnds)
{
    const QString running = sessionEnds ? QString() : checkappsopen();
    if (!running.isEmpty()) {
        emit critical(runningToolsMessage(running));
        return Close::Refused;
    }
    checkBrowserWindow();
    emit detachDeskBar();
    LauncherGlobals& l = launcherGlobals();
    if (l.bAktion) {
        // Set before the signals, so directly connected receivers already find the flag when they
        // act.
        l.bBeenden = true;
        emit setTimermainInterval(1);
        emit abortAktion();
        emit postNotice(
            QStringLiteral("Im Hintergrund läuft noch eine Aktualisierung. Die Aktualisierung "
                           "wird schnellstens beendet. Bitte einen Augenblick Geduld."),
            99);
        return Close::Postponed;
    }
    const QString ini = suite::configFile();
    const std::pair<const char*, QDateTime> times[] = {{"Morbekutime", l.dTimeQM},
                                                       {"Bewertungtime", l.dTimeQR},
                                                       {"Watchertime", l.dTimeQL},
                                                       {"Sellertime", l.dTimeQK}};
    for (const auto& [key, when] : times)
        suite::INISetValue(ini, QStringLiteral("Timer"), QString::fromLatin1(key),
                           suite::generalDate(when));
    // After a database error the closing is left out, yet the times are saved and the bar may
    // still go.
    if (!globals().bDBFehler)
        emit closeAndCompactDatabase();
    return Close::Proceed;
}

} // namespace velmora::launcher
