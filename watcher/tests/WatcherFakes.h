#pragma once

#include "watcher/core/Desktop.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"
#include "watcher/core/cAuktion.h"

#include <QDir>
#include <QObject>
#include <QWidget>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace velmora::watcher::fakes {

// Saves a picture of the window when LOTRAVA_SHOTS names a folder.
inline void shoot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("LOTRAVA_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

// Stands in for the list window while it lives: starts the list model and the
// state afresh, records what the state asked of the window and locks the
// controls as the window does.
class ListRecorder
{
public:
    ListRecorder()
    {
        WatcherListModel& m = listModel();
        m.clearRecords();
        m.clearSellers();
        m.setProgressMax(0);
        m.setProgressValue(0);
        // Shown, so a test sees the data layer hide it.
        m.setProgressVisible(true);
        WatcherState& s = watcherState();
        s.reset();
        QObject::connect(&s, &WatcherState::enableAllRequested, &m_context, [this](bool flag) {
            calls.append(flag ? "enableall(True)" : "enableall(False)");
            watcherState().setLocked(!flag);
        });
        QObject::connect(&s, &WatcherState::viewButtonsRequested, &m_context,
                         [this] { calls.append("makecmdenable"); });
        QObject::connect(&s, &WatcherState::reloadRequested, &m_context,
                         [this](int row) { reloads.append(row); });
        QObject::connect(&s, &WatcherState::launcherCommand, &m_context,
                         [this](const QString& command) { sent.append(command); });
        QObject::connect(&s, &WatcherState::cancelRequested, &m_context, [this] {
            calls.append(QStringLiteral("cmdCancel_Click"));
            if (onCancel)
                onCancel();
        });
        QObject::connect(&m, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_looks.clear(); });
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             for (int i = first; i <= last; ++i)
                                 m_looks[i + 2] = listModel().look(i + 2);
                         });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& first, const QModelIndex&,
                                const QList<int>& roles) { noteChange(first.row() + 2, roles); });
    }
    ~ListRecorder() { watcherState().reset(); }

    // The list model as the window would show it.
    static WatcherListModel& model() { return listModel(); }
    static WatcherState& state() { return watcherState(); }
    static QStringList sellerRows()
    {
        QStringList rows;
        for (const auto& s : listModel().sellers())
            rows.append(s.sAnzahl + QLatin1Char('|') + s.sverkauf + QLatin1Char('|') + s.einzeln);
        return rows;
    }
    // Makes these records the ticked rows, each under the view and its ID.
    static void mark(const std::vector<AuktionPtr>& records)
    {
        listModel().clearMarks();
        for (const AuktionPtr& a : records)
            listModel().addMark(settings().sTabindex + QString::number(a->ID()), a);
    }
    // Ticks the rows of the ticked records as the window does when it shows them.
    static void tickShown()
    {
        for (const AuktionPtr& a : listModel().records()) {
            if (a->bchecked())
                setCheck(a->ID(), true);
        }
    }
    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList sent;
    QList<int> reloads;
    QStringList calls;
    QStringList shownTexts;
    std::function<void()> onCancel;

private:
    // Notes a row's new texts, or what changed in its look, in the words of
    // the list's operations.
    void noteChange(long id, const QList<int>& roles)
    {
        const WatcherListModel& m = listModel();
        if (roles.contains(WatcherListModel::TimeRole))
            return;
        if (roles.contains(WatcherListModel::RecordRole)) {
            const AuktionPtr& r = m.records()[size_t(id - 2)];
            calls.append(QStringLiteral("makeAktuText(%1)").arg(id));
            shownTexts.append(r->sPreis() + QLatin1Char('|') + r->sHöchstbieter());
            return;
        }
        const RowLook before = m_looks[id];
        const RowLook& now = m.look(id);
        m_looks[id] = now;
        if (now.italic != before.italic)
            calls.append(QStringLiteral("makeItalic(%1,%2)").arg(id).arg(now.italic));
        else if (now.back != before.back)
            calls.append(QStringLiteral("makeBackground(%1,%2)").arg(id).arg(now.back, 0, 16));
        if (now.placeVisible && !before.placeVisible)
            calls.append(QStringLiteral("makeBeendet(%1)").arg(id));
        if (now.strike && !before.strike)
            calls.append(QStringLiteral("makestrike(%1)").arg(id));
        if (now.checked != before.checked)
            calls.append(QStringLiteral("setCheck(%1,%2)").arg(id).arg(now.checked));
    }

    QObject m_context;
    std::map<long, RowLook> m_looks;
};

struct ShownMessage
{
    MessageIcon icon;
    QString title;
    QString text;
};

// Records what would have been opened and shown.
class RecordingDesktop : public Desktop
{
public:
    RecordingDesktop() { setDesktop(this); }
    ~RecordingDesktop() override { setDesktop(nullptr); }

    BrowserResult openInBrowser(const QString& address, bool newWindow) override
    {
        opened.append(address);
        newWindows.append(newWindow);
        return answer;
    }
    void message(MessageIcon icon, const QString& title, const QString& text) override
    {
        messages.append({icon, title, text});
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : messages)
            t.append(m.text);
        return t;
    }

    BrowserResult answer = BrowserResult::Opened;
    QStringList opened;
    QList<bool> newWindows;
    QList<ShownMessage> messages;
};

// Fresh settings and list state before and after a test.
struct SettingsReset
{
    SettingsReset() { reset(); }
    ~SettingsReset() { reset(); }
    static void reset()
    {
        settings() = Settings();
        viewState() = ViewState();
    }
};

} // namespace velmora::watcher::fakes
