#pragma once

#include "watcher/tests/LoaderFixture.h"
#include "watcher/window/frmmain.h"

#include "platform/dde/DdeServer.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace velmora::watcher::fakes {

// A desktop that also answers questions, from a list (No once it is used up).
class AskingDesktop : public RecordingDesktop
{
public:
    bool ask(MessageIcon icon, const QString& title, const QString& text) override
    {
        asked.append(text);
        askedTitles.append(title);
        askedIcons.append(icon);
        if (whileAsking)
            whileAsking();
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QList<bool> answers;
    QStringList asked;
    QStringList askedTitles;
    QList<MessageIcon> askedIcons;
    // What happens while the question waits for its answer: a real message
    // box runs the event loop.
    std::function<void()> whileAsking;
};

// The watcher's database, fake marketplace and loading driver with the real
// watch window on top; its own runtime folder keeps the launcher link local.
class WindowFixture : public LoaderFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window (online, dialogs recorded) and runs its start.
    window::frmmain& open(bool load = true);
    void closeWindow();
    // n watched auctions of `seller`, ending hours apart from an hour on.
    void addMany(int n, const QString& seller = QStringLiteral("otto"), int firstItem = 1000);
    // Runs the event loop until `done` or the time is up.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000);
    QString caption() const;
    bool enabled(const char* button) const;
    long rows() const;
    QString rowTitle(long n) const;

    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    AskingDesktop m_asking;
    bool m_online = true;
    QStringList m_dialogs;
    std::unique_ptr<window::frmmain> m_window;
};

// The window with a launcher of its own: the real DDE server with the item
// "TextServer", recording the commands it is sent.
class LinkedWindowFixture : public WindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the event loop until the launcher has heard `command`.
    bool heard(const QString& command);

    std::unique_ptr<dde::DdeServer> m_launcher;
    QStringList m_heard;
};

} // namespace velmora::watcher::fakes
