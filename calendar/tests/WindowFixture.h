/*
 * Runs the main window in tests with its surroundings replaced: messages, browser calls and modal
 * dialogs are recorded in members, and the launcher is a DDE server inside the test process. SetUp
 * swaps the hooks of the shared desktop object and TearDown puts them back. A test calls open,
 * acts on m_win, and uses idle or waitFor to let the event loop finish the work before it checks
 * the records.
 */
#pragma once

#include "calendar/tests/CalendarFixture.h"
#include "calendar/ui/frmmain.h"

#include "common/launcherlink/LauncherLink.h"
#include "platform/dde/DdeServer.h"

#include <QDialog>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace velmora::calendar::test {

// qWait processes events in slices of 2 ms. The condition is asked once more after the loop, so it
// must bear repeated calls, and one that turns true in the last slice still counts.
inline bool waitFor(const std::function<bool()>& cond, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!cond() && !deadline.hasExpired())
        QTest::qWait(2);
    return cond();
}

// The calendar window over the fixture's database, a launcher that records
// the commands it is sent, and a desktop that records messages and answers.
class WindowFixture : public CalendarFixture
{
protected:
    struct Shown
    {
        ui::Desktop::Icon icon;
        QString title, text;
    };

    void SetUp() override
    {
        CalendarFixture::SetUp();
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // Kept as a copy because the new hooks capture this fixture and must not remain in the
        // shared object once it is gone.
        m_saved = ui::desktop();
        ui::desktop().message = [this](QWidget*, ui::Desktop::Icon icon, const QString& title,
                                       const QString& text, bool) {
            m_messages.push_back({icon, title, text});
            return m_answerYes;
        };
        ui::desktop().openInBrowser = [this](const QString& a) {
            m_opened << a;
            return m_browserWorks;
        };
        // The dialog is not executed here; its name is noted and m_onModal, when set, plays the
        // user. Without it the call returns at once.
        ui::desktop().runModal = [this](QDialog& d) {
            m_modals << d.objectName();
            if (m_onModal)
                m_onModal(d);
        };
    }
    void TearDown() override
    {
        // The window goes first, while the desktop hooks, the launcher and the database still
        // stand.
        m_win.reset();
        ui::desktop() = m_saved;
        m_launcher.reset();
        CalendarFixture::TearDown();
    }
    void startLauncher()
    {
        m_launcher = std::make_unique<dde::DdeServer>(QStringLiteral("QuorVelmora"),
                                                      QStringLiteral("Talk"));
        m_launcher->addItem(QStringLiteral("txtQN"));
        ASSERT_TRUE(m_launcher->listen());
        QObject::connect(m_launcher.get(), &dde::DdeServer::executeRequested,
                         [this](quint64, const QString& c) { m_commands << c; });
    }
    // A failed ASSERT_TRUE returns from open alone, and the calling test body goes on. With
    // `linked` the launcher is already listening when the window is built.
    void open(bool linked = false)
    {
        if (linked) {
            startLauncher();
        }
        m_win = std::make_unique<ui::frmmain>();
        m_win->resize(1100, 780);
        ASSERT_TRUE(m_win->Form_Load());
        m_win->show();
        ASSERT_TRUE(waitFor([&] { return !m_win->filling(); }));
        if (linked) {
            // Waited for separately, since the end of filling says nothing about the link.
            ASSERT_TRUE(waitFor([&] { return m_win->link()->isLinked(); }));
        }
    }
    void idle() { ASSERT_TRUE(waitFor([&] { return !m_win->filling(); })); }

    QDialog* m_dialog = nullptr;
    QTemporaryDir m_runtime;
    ui::Desktop m_saved;
    std::unique_ptr<dde::DdeServer> m_launcher;
    std::unique_ptr<ui::frmmain> m_win;
    QList<Shown> m_messages;
    QStringList m_opened;
    QStringList m_modals;
    QStringList m_commands;
    std::function<void(QDialog&)> m_onModal;
    // Answer handed back for each message; a test sets it to false beforehand to play a declined
    // question.
    bool m_answerYes = true;
    bool m_browserWorks = true;
};

} // namespace velmora::calendar::test
