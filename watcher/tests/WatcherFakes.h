#pragma once

#include "watcher/core/Desktop.h"
#include "watcher/core/ListWindow.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/cAuktion.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace velmora::watcher::fakes {

// Stands in for the list window while it lives and records what it was asked.
class FakeListWindow : public ListWindow
{
public:
    FakeListWindow()
    {
        setListWindow(this);
        WatcherListModel& m = listModel();
        m.clearRecords();
        m.clearSellers();
        m.setProgressMax(0);
        m.setProgressValue(0);
        // Shown, so a test sees the data layer hide it.
        m.setProgressVisible(true);
    }
    ~FakeListWindow() override { setListWindow(nullptr); }

    // The list model as the window would show it.
    static WatcherListModel& model() { return listModel(); }
    static QStringList sellerRows()
    {
        QStringList rows;
        for (const auto& s : listModel().sellers())
            rows.append(s.sAnzahl + QLatin1Char('|') + s.sverkauf + QLatin1Char('|') + s.einzeln);
        return rows;
    }

    void setRemainingTimeTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    void setMainTimerEnabled(bool enabled) override { mainTimer = enabled; }
    void resetReloadTicks() override { ticks = 0; }
    bool launcherLinked() const override { return linked; }
    void linkExecute(const QString& command) override { sent.append(command); }
    QString sellerRowToolTip(int index) const override { return tooltips.value(index); }
    void labClick2_Click(int index) override { reloads.append(index); }
    void setRefreshButtonVisible(bool visible) override { refreshVisible = visible; }
    void enableall(bool flag) override
    {
        calls.append(flag ? "enableall(True)" : "enableall(False)");
    }
    void makecmdenable() override { calls.append("makecmdenable"); }
    QString infoCaption() const override { return caption; }
    void setInfoCaption(const QString& c) override { caption = c; }
    bool titleIsRed(long id) const override { return redTitles.contains(id); }
    long lZeilen() const override { return zeilen; }
    bool bGesperrt() const override { return gesperrt; }
    std::vector<std::shared_ptr<cAuktion>> colMarkiert() const override { return marked; }
    bool refreshButtonVisible() const override { return refreshVisible.value_or(true); }
    void makeItalic(long ID, bool setflag) override
    {
        calls.append(QStringLiteral("makeItalic(%1,%2)").arg(ID).arg(setflag));
    }
    void makeAktuText(const std::shared_ptr<cAuktion>& record) override
    {
        calls.append(QStringLiteral("makeAktuText(%1)").arg(record->ID()));
        shownTexts.append(record->sPreis() + QLatin1Char('|') + record->sHöchstbieter());
    }
    void makeBackground(long ID, long lfarbe) override
    {
        calls.append(QStringLiteral("makeBackground(%1,%2)").arg(ID).arg(lfarbe, 0, 16));
    }
    void makeBeendet(long ID, bool vonquellin) override
    {
        calls.append(QStringLiteral("makeBeendet(%1,%2)").arg(ID).arg(vonquellin));
    }
    void makestrike(long ID) override { calls.append(QStringLiteral("makestrike(%1)").arg(ID)); }
    void makecolQuellin(const QStringList& Artikelnummern) override
    {
        calls.append(QStringLiteral("makecolQuellin(") + Artikelnummern.join(QLatin1Char(',')) +
                     QLatin1Char(')'));
    }
    void aktualisiere() override { calls.append(QStringLiteral("aktualisiere")); }
    void cmdCancel_Click() override
    {
        calls.append(QStringLiteral("cmdCancel_Click"));
        if (onCancel)
            onCancel();
    }

    std::optional<bool> timerEnabled;
    std::optional<bool> mainTimer;
    int ticks = 7;
    bool linked = false;
    QStringList sent;
    QHash<int, QString> tooltips;
    QList<int> reloads;
    std::optional<bool> refreshVisible;
    QStringList calls;
    QString caption;
    QSet<long> redTitles;
    long zeilen = 1;
    bool gesperrt = false;
    std::vector<std::shared_ptr<cAuktion>> marked;
    QStringList shownTexts;
    std::function<void()> onCancel;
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
