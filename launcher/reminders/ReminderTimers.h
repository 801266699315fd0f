#pragma once

#include "common/data/ReminderTick.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QTimer;

namespace velmora::db {
class Database;
}

namespace velmora::launcher {

class frmUhr;

// The bar window's reminder timers and the reminder windows they open: every
// 32,768 ms the due reminders of the countdown clock fire (a window or a
// notice each); the one-shot copy timer hands newly flagged auctions to the
// countdown clock's table.
class ReminderTimers : public QObject, public data::ReminderWindows
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Whether the countdown clock is installed (by default its Tools value is not "no").
        std::function<bool()> tikoraInstalled;
    };

    // Works on `db` (nullptr: the program's shared connection).
    explicit ReminderTimers(db::Database* db, Hooks hooks = {}, QObject* parent = nullptr);
    ~ReminderTimers() override;

    QTimer* tmrUhr2() const { return m_uhr2; }
    QTimer* tmrTikora() const { return m_tikora; }

    void tmrUhr2_Timer();
    void tmrTikora_Timer();

    // Registers the item in colUhr and returns false; true when it is there already.
    bool checkwindows(const QString& Artikelnummer);
    // Brings the open reminder window titled "Erinnerung - " + Bezeichnung to the front.
    bool ShowWindow(const QString& Bezeichnung);
    // The item numbers with an open reminder window.
    const QStringList& colUhr() const { return m_colUhr; }
    // The reminder windows still open.
    QList<frmUhr*> windows() const;

    void showReminder(const QString& sArtikelnummer, const QString& sBezeichnung,
                      const QDateTime& dEndet) override;

signals:
    // What the reminder windows ask of the bar: OpenLink (address, normal
    // browsing, new window) and a click on sidebar entry m.i.
    void openLink(const QString& address, bool normalBrowse, bool openNew);
    void menuItemClick(int menu, int item);

private:
    void windowClosed(const QString& Artikelnummer);

    db::Database* m_db;
    Hooks m_hooks;
    QTimer* m_uhr2;
    QTimer* m_tikora;
    QStringList m_colUhr;
    QList<QPointer<frmUhr>> m_windows;
};

} // namespace velmora::launcher
