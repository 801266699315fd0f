#pragma once

#include "launcher/globals/LauncherGlobals.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace velmora::launcher {

// One entry of a sidebar menu as the bar builds it.
struct MenuRecord
{
    QString chosenKey; // the tool's code, or the code + "none" when not installed
    int item = 0;
    QString caption;
    QString shownKey; // picture to show: chosenKey, or "none" when the list lacks it
};

// A tool of the first two menus.
struct ToolRow
{
    int menu;
    int item;
    const char* code;
    const char* caption;
    QString LauncherGlobals::*tool; // Tools value: a program path or "no"
    const char* infoTitle;
    const char* pageFile; // under the program folder
};

const QList<ToolRow>& toolRows();
const ToolRow* toolRow(int menu, int item);

// What the bar does to the world: processes, windows, boxes, the DDE items and
// the checks. The window supplies the real ones; tests record.
struct BarPorts
{
    // Starts a program with its arguments; its task identity, or 0 with the
    // error number and text for the box.
    std::function<qint64(const QString& program, const QStringList& args, int* errorNumber,
                         QString* error)>
        startProgram;
    std::function<bool(qint64 task)> isTaskActive;
    std::function<bool(const QString& key)> hasPicture; // image list holds the key
    std::function<void(const QString& caption, const QString& path)> showInformationPage;
    std::function<void()> showOptions;
    std::function<void()> showAbout;
    std::function<void(const QString& text)> critical; // box with the critical icon
    std::function<void(const QString& text)> plainBox; // box without icon
    std::function<void(const QString& text, const QString& title)> warning;
    std::function<bool(const QString& address)> openDefaultBrowser;        // false: no handler
    std::function<void(const QString& item, const QString& text)> setItem; // DDE item
    std::function<void()> killAktion;
    std::function<void()> timermainOn;
    std::function<void()> startTikoraCopy; // tmrTikora on
    std::function<void()> unloadBar;       // after handing over to the updater
    std::function<void(const QString& seller)> showallartikel;
    std::function<void(const QString& seller)> saveCollinData;
    std::function<bool(const QString& tag)> removePending; // true: none left
    std::function<void()> disableMessageButton;
    // The close.
    std::function<void()> detachDeskBar;
    std::function<void()> abortAktion;
    std::function<void(int ms)> setTimermainInterval;
    std::function<void(const QString& text, long kind)> postNotice;
    std::function<void()> closeAndCompactDatabase;
};

// The bar window's logic apart from the window: the sidebar's menus and
// actions, the DDE command server, link opening and the notice click-back.
class BarLogic
{
public:
    explicit BarLogic(BarPorts ports);
    BarPorts& ports() { return m_ports; }

    // Builds menu 1, 2 or 3; true for a tool menu with at least one installed tool.
    bool buildMenu(int menu, QList<MenuRecord>& records, QString& title) const;

    void LaminoBar1_MenuItemClick(int MenuNumber, int MenuItem);
    bool IsTaskActive(qint64 lTaskID) const;
    qint64 task(const QString& code) const { return m_tasks.value(code, 0); }
    void setTask(const QString& code, qint64 id) { m_tasks.insert(code, id); }
    // Tools started from the bar that still run, each line followed by CR.
    QString checkappsopen() const;

    void OpenLink(const QString& WebSiteStr, bool normalBrowse = false, bool OpenNew = true);

    // DDE: every request is taken and queued; the 10 ms timer runs one each tick.
    void Form_LinkExecute(const QString& command);
    bool commandPending() const { return !m_commands.empty(); }
    void Tmrexecute_Timer();
    void runCommand(const QString& command);
    void SubBinDa(const QString& flag);
    QString slot(const QString& name) const { return m_slots.value(name); }
    bool bQRaktiv() const { return m_qrAktiv; }

    void subBackMessage(const QString& tag, int button);

    // The close of the bar: refused while tools started here run, postponed
    // while a check runs, else the due times are saved and the database closed.
    enum class Close { Refused, Postponed, Proceed };
    Close Form_QueryUnload();
    // Asks the suite's own browser windows to close, over their DDE item.
    void checkBrowserWindow();

    // The bar's own DDE items and their first texts.
    static QList<std::pair<QString, QString>> items();

private:
    void writeItem(const QString& item, const QString& text);
    void handOver(const QString& item, const QString& taskCode, int menu, int entry,
                  const QString& slotName, const QString& payload);
    void startTool(const ToolRow& row);
    void internetUpdate();

    BarPorts m_ports;
    QMap<QString, qint64> m_tasks;  // by tool code
    QMap<QString, QString> m_slots; // sDDEQR ... sDDEQS
    bool m_qrAktiv = false;
    std::deque<QString> m_commands;
};

} // namespace velmora::launcher
