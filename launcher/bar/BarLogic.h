#pragma once

#include "launcher/globals/LauncherGlobals.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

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

// What the bar asks of the world and needs an answer to at once: processes,
// its pictures, the default browser and the pending notices. The program gives
// the real ones; tests record.
class BarServices
{
public:
    virtual ~BarServices() = default;
    // Starts a program with its arguments; its task identity, or 0 with the
    // error number and text for the box.
    virtual qint64 startProgram(const QString& program, const QStringList& args, int* errorNumber,
                                QString* error) = 0;
    virtual bool isTaskActive(qint64 task) = 0;
    virtual bool hasPicture(const QString& key) = 0;             // the image list holds the key
    virtual bool openDefaultBrowser(const QString& address) = 0; // false: no handler
    virtual bool removePending(const QString& tag) = 0;          // true: none left
};

// The bar window's logic apart from the window: the sidebar's menus and
// actions, the DDE command server, link opening and the notice click-back.
// What it does to windows, the DDE items and the checks it says in signals.
class BarLogic : public QObject
{
    Q_OBJECT
public:
    explicit BarLogic(BarServices& services, QObject* parent = nullptr);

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
    // The end of the session passes over the running tools: they end with it.
    enum class Close { Refused, Postponed, Proceed };
    Close Form_QueryUnload(bool sessionEnds = false);
    // Asks the suite's own browser windows to close, over their DDE item.
    void checkBrowserWindow();

    // The bar's own DDE items and their first texts.
    static QList<std::pair<QString, QString>> items();

signals:
    void showInformationPage(const QString& caption, const QString& path);
    void showOptions();
    void showAbout();
    void critical(const QString& text); // box with the critical icon
    void plainBox(const QString& text); // box without icon
    void warning(const QString& text, const QString& title);
    void setItem(const QString& item, const QString& text); // DDE item
    void killAktion();
    void timermainOn();
    void startTikoraCopy(); // tmrTikora on
    void unloadBar();       // after handing over to the updater
    void showallartikel(const QString& seller);
    void saveCollinData(const QString& seller);
    void disableMessageButton();
    // The close.
    void detachDeskBar();
    void abortAktion();
    void setTimermainInterval(int ms);
    void postNotice(const QString& text, long kind);
    void closeAndCompactDatabase();

private:
    void writeItem(const QString& item, const QString& text);
    void handOver(const QString& item, const QString& taskCode, int menu, int entry,
                  const QString& slotName, const QString& payload);
    void startTool(const ToolRow& row);
    void internetUpdate();

    BarServices& m_services;
    QMap<QString, qint64> m_tasks;  // by tool code
    QMap<QString, QString> m_slots; // sDDEQR ... sDDEQS
    bool m_qrAktiv = false;
    std::deque<QString> m_commands;
};

} // namespace velmora::launcher
