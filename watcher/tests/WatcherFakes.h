#pragma once

#include "watcher/core/Desktop.h"
#include "watcher/core/ListWindow.h"
#include "watcher/core/WatcherSettings.h"

#include <QStringList>

#include <optional>

namespace velmora::watcher::fakes {

// Stands in for the list window while it lives.
class FakeListWindow : public ListWindow
{
public:
    FakeListWindow() { setListWindow(this); }
    ~FakeListWindow() override { setListWindow(nullptr); }

    void setRemainingTimeTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    bool launcherLinked() const override { return linked; }
    void linkExecute(const QString& command) override { sent.append(command); }

    std::optional<bool> timerEnabled;
    bool linked = false;
    QStringList sent;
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

// Fresh settings before and after a test.
struct SettingsReset
{
    SettingsReset() { settings() = Settings(); }
    ~SettingsReset() { settings() = Settings(); }
};

} // namespace velmora::watcher::fakes
