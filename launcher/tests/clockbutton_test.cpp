// The options' clock button in the running launcher: the synchronisation it
// asks for ends with its box or its notice, whatever the user does with the
// options while the time page is on its way.
#include "common/data/Globals.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "controls/button/ZuvaroButtons.h"
#include "launcher/app/LauncherApp.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/checks/CheckWindow.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/options/frmOptions.h"
#include "launcher/scheduler/CheckScheduler.h"
#include "platform/clock/ClockSetter.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;
using velmora::test::FakeMarketplace;

namespace {

// Records the times the launcher wants to set and leaves the real clock alone. With refuse on, it
// fails with "verweigert" but still records the call, so a refused setting counts as one.
class RecordingSetter : public platform::ClockSetter
{
public:
    bool setSystemTime(const QDateTime& when, QString* error) override
    {
        calls.append(when);
        if (refuse)
            *error = QStringLiteral("verweigert");
        return !refuse;
    }
    QList<QDateTime> calls;
    bool refuse = false;
};

// The first word is added by the hooks in SetUp(), so a comparison covers the kind of box as well
// as its text.
const QString kConfirmed =
    QStringLiteral("information Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen");
// The last line is the error text that RecordingSetter hands back, passed on to the user.
const QString kRefused = QStringLiteral("critical Die Uhrzeit des Computers konnte nicht mit der "
                                        "Ebay-Zeit abgeglichen werden.\r\nverweigert");
// Written as notices() joins them, tag before the bar and text after it. The stamp is 19:50:10 and
// not the page's 19:50:40, because the recorder does not move the fake clock.
const QString kSet = QStringLiteral(
    "TM_#_|20.11.2005 19:50:10 - Datum und Uhrzeit wurde auf die aktuelle EbayZeit geändert!");
// Here the tag contains the message too, and the text repeats it behind the time stamp.
const QString kNoTime = QStringLiteral("ER_#_Fehler beim lesen der aktuellen EbayZeit Die Zeit "
                                       "konnte nicht eingestellt werden!|20.11.2005 19:50:10: "
                                       "Fehler beim lesen der aktuellen EbayZeit Die Zeit konnte "
                                       "nicht eingestellt werden!");

// The fixture page with its time, 10.12.2005 12:15:07, replaced by germanTime. The search text has
// to match the fixture file.
QByteArray timePage(const char* germanTime)
{
    return test::fixturePage(QStringLiteral(VELMORA_PAGE_FIXTURES "/time_winter.html"),
                             {{QStringLiteral("10.12.2005 12:15:07"), QLatin1String(germanTime)}});
}

// Runs the event loop until done() holds or 60 seconds have passed; replies and timers could not
// get through if it merely slept. The condition is asked once more at the end, so one met by the
// last round of events still counts.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The running launcher on a temporary suite whose marketplace is a stand-in
// that holds back the time page's second half until the test lets it go; the
// computer's clock stands at 20.11.2005 19:50:10 and is set by a recorder.
class ClockButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These globals outlive a test, so they are reset here and again in TearDown().
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
        m_oldMessage = db::setMessageHandler([](const QString&) {});
        // Answers error reports without a dialog and notes their number, which is where "report
        // 75" in the cases comes from.
        m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& info) {
            m_said << QStringLiteral("report %1").arg(info.number);
            return errors::Leave;
        });
        controls::installZuvaroButtons();
        m_suite.writeFile(QStringLiteral("bin/config.ini"),
                          "[Main]\nDatabase=bin/velmora.mdb\nTime=False\nCheckInet=False\n"
                          "[User]\nUsername=anna\n");
        globals().sStandardUser = QStringLiteral("anna");
        m_fake.serveAllRoles();
        // Replies come in two pieces, so one sendNextPiece() later completes the page.
        m_fake.setPiecesOnDemand(2);
        platform::setClockSetter(&m_setter);
        // Starts from the program's own hooks and replaces just those that would need a desktop or
        // a user. The options are not modal, so that openOptions() can go on while they show.
        LauncherApp::Hooks hooks = LauncherApp::programHooks();
        hooks.dock = false;
        hooks.showOptionsModal = false;
        hooks.trayAvailable = [] { return false; };
        hooks.critical = [this](const QString& t) { m_said << QStringLiteral("critical ") + t; };
        hooks.information = [this](const QString& t) {
            m_said << QStringLiteral("information ") + t;
        };
        m_app = std::make_unique<LauncherApp>(hooks);
        ASSERT_TRUE(m_app->load());
        ASSERT_NE(m_app->checks(), nullptr);
    }

    void TearDown() override
    {
        // Options can still be open when an assertion ended the test early. topLevelWidgets()
        // returns a list of its own, so deleting windows in the loop does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmOptions*>(w))
                delete w;
        }
        // The app goes while the database, the clock setter and the handlers are still in place;
        // left to the fixture's destructor, it would outlast them.
        m_app.reset();
        db::CloseDB();
        // The setter is a member of this fixture, so no pointer to it may remain.
        platform::setClockSetter(nullptr);
        errors::setPrompt(m_oldPrompt);
        db::setMessageHandler(m_oldMessage);
        globals() = Globals();
        launcherGlobals() = LauncherGlobals();
    }

    // The options, opened from the bar's menu, once they show.
    frmOptions* openOptions()
    {
        // Emits the signal directly. The result is null if no visible options window turns up in
        // time, so callers check it.
        emit m_app->logic().showOptions();
        frmOptions* shown = nullptr;
        waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* o = qobject_cast<frmOptions*>(w); o && o->isVisible())
                    shown = o;
            }
            return shown != nullptr;
        });
        return shown;
    }

    // Presses the clock button; true once its request has reached the stand-in.
    bool pressClock(frmOptions& options)
    {
        // Counted before the click, so that requests of earlier cases do not satisfy the wait.
        const int before = int(m_fake.requests().size());
        QTest::mouseClick(options.clockButton(), Qt::LeftButton);
        return m_fake.waitForRequests(before + 1);
    }

    // Pending notices as "tag|text".
    QStringList notices()
    {
        QStringList out;
        for (const NoticePoster::Pending& p : m_app->poster().pending())
            out << p.tag + QLatin1Char('|') + p.text;
        return out;
    }

    test::TempSuite m_suite;
    FakeMarketplace m_fake;
    test::FakeClock m_clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    RecordingSetter m_setter;
    QStringList m_said;
    std::unique_ptr<LauncherApp> m_app;
    db::MessageHandler m_oldMessage;
    errors::Prompt m_oldPrompt;
};

// The user presses the button and leaves the options in each way there is,
// a scheduler tick that starts no check comes, and only then the page.
TEST_F(ClockButton, TheSynchronisationEndsWithItsBoxOrNoticeAfterTheOptionsAreGone)
{
    using Leave = std::function<void(QPointer<frmOptions>&)>;
    const Leave ok = [](QPointer<frmOptions>& o) {
        QTest::mouseClick(o->okButton(), Qt::LeftButton);
    };
    const Leave close = [](QPointer<frmOptions>& o) {
        QTest::mouseClick(o->closeButton(), Qt::LeftButton);
    };
    const Leave escape = [](QPointer<frmOptions>& o) {
        // The key goes to the button just pressed and has to take effect on the window from there.
        QTest::keyClick(o->clockButton(), Qt::Key_Escape);
    };
    const Leave closeBox = [](QPointer<frmOptions>& o) { o->close(); };
    // Closed, opened again and pressed again: the second request takes the
    // first one's place.
    const Leave again = [this, ok](QPointer<frmOptions>& o) {
        // Waits until the first window is deleted, not just hidden, so that openOptions() cannot
        // pick it up. The parameter is a reference, so the caller's pointer then follows the
        // second window.
        ok(o);
        ASSERT_TRUE(waitUntil([&] { return o.isNull(); }));
        o = openOptions();
        ASSERT_TRUE(o);
        ASSERT_TRUE(pressClock(*o));
        QTest::mouseClick(o->closeButton(), Qt::LeftButton);
    };
    // The computer's clock half a minute behind the page's.
    const QByteArray page = timePage("20.11.2005 19:50:40");
    // A row gives the way out of the options, the page and the obstacles, then the expected boxes
    // in order, the notices and the number of clock settings. A refused setting counts 1 but
    // leaves no notice; a page without the time counts 0 and leaves a notice but no box. Pressing
    // twice still gives one box, one notice and one setting.
    const struct
    {
        const char* name;
        Leave leave;
        QByteArray page;
        bool refuse;
        bool logFails; // the check log cannot be written
        QStringList said;
        QStringList notices;
        int set; // clock settings
    } cases[] = {
        {"OK", ok, page, false, false, {kConfirmed}, {kSet}, 1},
        {"Schließen", close, page, false, false, {kConfirmed}, {kSet}, 1},
        {"Escape", escape, page, false, false, {kConfirmed}, {kSet}, 1},
        {"the close box", closeBox, page, false, false, {kConfirmed}, {kSet}, 1},
        {"again", again, page, false, false, {kConfirmed}, {kSet}, 1},
        {"refused", ok, page, true, false, {kRefused}, {}, 1},
        {"a page without the time",
         close,
         test::fixturePage(QStringLiteral(VELMORA_PAGE_FIXTURES "/listing_items.html")),
         false,
         false,
         {},
         {kNoTime},
         0},
        {"the check log cannot be written",
         ok,
         page,
         false,
         true,
         {QStringLiteral("report 75"), kConfirmed},
         {kSet},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One launcher serves all rows, so boxes, settings, notices and the log of the row before
        // are cleared first.
        m_said.clear();
        m_setter.calls.clear();
        m_setter.refuse = c.refuse;
        for (const NoticePoster::Pending& p : m_app->poster().pending())
            m_app->poster().removePending(p.tag);
        const QString log = checkLogFile();
        QFile::remove(log);
        // A directory in the log's place makes the write fail with error 75. The synchronisation
        // must still reach its box and its notice.
        if (c.logFails) {
            ASSERT_TRUE(QDir().mkpath(log));
        }
        m_fake.setDefaultReply(c.page);

        QPointer<frmOptions> options = openOptions();
        ASSERT_TRUE(options);
        ASSERT_TRUE(pressClock(*options));
        c.leave(options);
        // An ASSERT inside a leave function returns from that function alone, so the failure has
        // to be checked here to end the test.
        if (HasFatalFailure())
            return;
        // A deleted window clears the QPointer and a hidden one does not; either counts as left.
        ASSERT_TRUE(waitUntil([&] { return !options || !options->isVisible(); }));
        // The tick is called directly while the page is still half delivered, so it falls in the
        // middle of the synchronisation.
        m_app->scheduler().timermain_Timer();
        EXPECT_FALSE(launcherGlobals().bAktion) << "the tick started a check";

        // The page is completed only now, with the options gone, so the outcome cannot depend on
        // their window.
        ASSERT_TRUE(m_fake.sendNextPiece());
        // A null clsQuellinEbayTime() marks the end of the synchronisation; the results are
        // compared after that.
        EXPECT_TRUE(waitUntil([&] { return m_app->checks()->clsQuellinEbayTime() == nullptr; }));
        EXPECT_EQ(m_said, c.said);
        EXPECT_EQ(notices(), c.notices);
        EXPECT_EQ(m_setter.calls.size(), c.set);
        // Must be off after failures as well: the refused setting and the page without a time run
        // through here too.
        EXPECT_FALSE(launcherGlobals().bZeitMeldung);
        // QFile::remove() at the start of a row does not remove directories, so this one is taken
        // away here.
        if (c.logFails)
            QDir(log).removeRecursively();
    }
}

} // namespace
