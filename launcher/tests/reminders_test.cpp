/*
 * Checks the auction reminders from database row to visible effect, at a fixed time. The fixture
 * opens a database in a temporary folder and builds the timers on it; tests insert rows and call
 * the tick handlers directly instead of waiting for them. Effects are then read from the posted
 * messages, the recorded signals, the register of open windows and the captured error reports. The
 * last tests work on the reminder window by itself, without database or timers.
 */
#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/errors/ErrorReporter.h"
#include "common/widgets/chbox.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/reminders/frmUhr.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FormChecks.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

namespace {

// Joins a message into one string, kind first, so a test can compare messages and their order in
// one go. Kind 7 for item b with 25 minutes left reads "7|b|25| - Vase"; an empty Text2 leaves two
// bars side by side, as in "8|c|| - Uhr".
class Poster : public CenterMessages
{
public:
    void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                          const QString& Text3) override
    {
        lines << QString::number(Kind) + QLatin1Char('|') + Text + QLatin1Char('|') + Text2 +
                     QLatin1Char('|') + Text3;
    }
    QStringList lines;
};

// Now is 20.11.2005 19:50:10; the user "hansi" with the countdown clock installed.
class Reminders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(db::openSharedDatabase(m_db, m_dir.filePath(QStringLiteral("v.db")),
                                           QStringLiteral("geheim-test")));
        globals() = Globals();
        globals().sStandardUser = QStringLiteral("hansi");
        // The item number takes the place of [#Artikel#], so item a opens a link ending in
        // "item=a".
        globals().sLinkArtikel = QStringLiteral("http://cgi.example.de/item=[#Artikel#]");
        setCenterMessages(&m_poster);
        // Answers each reported error with Leave, so no test waits for a user, and records it for
        // the checks. The previous prompt is kept because TearDown has to put it back: this one
        // captures the fixture.
        m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& info) {
            m_reported << info.procedure;
            m_reports << info;
            return short(errors::Leave);
        });
        ReminderTimers::Hooks hooks;
        // Reads m_installed at the time of the call, so a test can change it after the timers are
        // built.
        hooks.tikoraInstalled = [this] { return m_installed; };
        m_timers = std::make_unique<ReminderTimers>(&m_db, hooks);
        // The timers are also the context object, so both connections end with them. The two flags
        // are written as 0 or 1.
        QObject::connect(m_timers.get(), &ReminderTimers::openLink, m_timers.get(),
                         [this](const QString& url, bool normal, bool fresh) {
                             m_calls
                                 << QStringLiteral("link %1 %2 %3").arg(url).arg(normal).arg(fresh);
                         });
        QObject::connect(
            m_timers.get(), &ReminderTimers::menuItemClick, m_timers.get(),
            [this](int m, int i) { m_calls << QStringLiteral("entry %1.%2").arg(m).arg(i); });
    }
    // The timers go first, while the database, the prompt and the message receiver they may use
    // still exist. The receiver is then unset, since m_poster dies with the fixture.
    void TearDown() override
    {
        m_timers.reset();
        errors::setPrompt(m_oldPrompt);
        setCenterMessages(nullptr);
        globals() = Globals();
    }

    void run(const QString& sql)
    {
        db::Statement st = m_db.prepare(sql);
        st.exec();
    }
    // A reminder row: end, three reminder times, flags all on.
    void addRow(const char* item, const char* end, const char* r1, const char* r2, const char* r3,
                bool popup, const char* title)
    {
        // The placeholders follow the column list, not the parameter list: title is the last
        // parameter but is bound second, as Bezeichnung. True is stored as -1.
        db::Statement st = m_db.prepare(QStringLiteral(
            "insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, Erinnerung1, "
            "Erinnerung2, Erinnerung3, FlagE1, FlagE2, FlagE3, Popup, Message) values ('hansi', "
            "?, ?, ?, ?, ?, ?, -1, -1, -1, ?, -1)"));
        st.bind(1, QString::fromLatin1(item))
            .bind(2, QString::fromUtf8(title))
            .bind(3, QString::fromLatin1(end))
            .bind(4, QString::fromLatin1(r1))
            .bind(5, QString::fromLatin1(r2))
            .bind(6, QString::fromLatin1(r3))
            .bind(7, popup ? -1 : 0);
        st.exec();
    }

    QTemporaryDir m_dir;
    db::Database m_db;
    // Built with the fixture, so the time is already fixed when SetUp creates the timers.
    test::FakeClock m_clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    Poster m_poster;
    bool m_installed = true;
    QStringList m_calls;
    QStringList m_reported;
    QList<errors::ErrorInfo> m_reports;
    std::unique_ptr<ReminderTimers> m_timers;
    errors::Prompt m_oldPrompt;
};

TEST_F(Reminders, WithoutTheCountdownClockTheTimerStopsForGood)
{
    addRow("1", "2005-11-20 20:00:00", "2005-11-20 19:00:00", "2005-11-20 19:10:00",
           "2005-11-20 19:20:00", false, "Vase");
    // The row has three reminders due, so without this switch the tick would have something to
    // show; the empty message list therefore comes from the missing clock.
    m_installed = false;
    m_timers->tmrUhr2_Timer();
    EXPECT_FALSE(m_timers->tmrUhr2()->isActive());
    EXPECT_TRUE(m_poster.lines.isEmpty());
}

TEST_F(Reminders, OneTickFiresWindowsNoticesAndEndedAuctions)
{
    // a: all three due, window switch on: one window, brought forward twice.
    addRow("a", "2005-11-20 21:00:00", "2005-11-20 19:00:00", "2005-11-20 19:10:00",
           "2005-11-20 19:20:00", true, "Bild");
    // b: two due, notices with the minutes left (seconds ignored: 19:50 to 20:15).
    addRow("b", "2005-11-20 20:15:37", "2005-11-20 19:15:00", "2005-11-20 19:45:00",
           "2005-11-20 20:00:00", false, "Vase");
    // c: ended before its reminders were due: one ended notice, no window.
    addRow("c", "2005-11-20 19:00:00", "2005-11-20 18:00:00", "2005-11-20 18:30:00",
           "2005-11-20 18:45:00", true, "Uhr");
    m_timers->tmrUhr2_Timer();

    EXPECT_TRUE(m_timers->tmrUhr2()->isActive());
    // The ended notice for c comes before the notices for b. Item b appears twice because each due
    // reminder posts its own notice; its third, at 20:00, is still ahead. Item a posts none, since
    // its reminders go to a window.
    EXPECT_EQ(m_poster.lines,
              QStringList({QStringLiteral("8|c|| - Uhr"), QStringLiteral("7|b|25| - Vase"),
                           QStringLiteral("7|b|25| - Vase")}));
    ASSERT_EQ(m_timers->windows().size(), 1);
    frmUhr* w = m_timers->windows().first();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Erinnerung - Bild"));
    EXPECT_EQ(w->sArtikelnummer, QStringLiteral("a"));
    // From 19:50:10 to 21:00:00 there are 1 hour, 9 minutes and 50 seconds.
    EXPECT_EQ(w->lblendet()->text(), QStringLiteral("01:09:50"));
    EXPECT_EQ(m_timers->colUhr(), QStringList({QStringLiteral("a")}));

    // The window's buttons reach the launcher as signals of the timers; the link arrives with
    // normal off and fresh on.
    QTest::mouseClick(w->cmdzurauktion(), Qt::LeftButton);
    QTest::mouseClick(w->Zuvaro1(), Qt::LeftButton);
    EXPECT_EQ(m_calls, QStringList({QStringLiteral("link http://cgi.example.de/item=a 0 1"),
                                    QStringLiteral("entry 1.4")}));

    // Nothing is due any more.
    m_poster.lines.clear();
    // The clock has not moved, so the silence shows that the first tick switched off the reminders
    // it fired. Without that, b would be announced again on each tick.
    m_timers->tmrUhr2_Timer();
    EXPECT_TRUE(m_poster.lines.isEmpty());
    EXPECT_EQ(m_timers->windows().size(), 1);
}

// Later reminders of an auction bring its open window forward rather than
// opening another. That none of this takes the keyboard from the window the
// user works in is checked under a real window manager
// (keyboard_wm_test.cpp).
TEST_F(Reminders, LaterRemindersBringTheOpenWindowForward)
{
    addRow("a", "2005-11-20 21:00:00", "2005-11-20 19:00:00", "2005-11-20 19:10:00",
           "2005-11-20 19:20:00", true, "Bild"); // one window, brought forward twice
    m_timers->tmrUhr2_Timer();
    ASSERT_EQ(m_timers->windows().size(), 1);
    frmUhr* w = m_timers->windows().first();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 60000));
    // The window is looked up by the auction's title, not by its item number.
    m_timers->ShowWindow(QStringLiteral("Bild"));
    // Comparing the pointer as well as the count rules out that the window was replaced by a new
    // one.
    EXPECT_EQ(m_timers->windows(), QList<frmUhr*>{w});
    EXPECT_TRUE(w->isVisible());
}

// However the window is closed, its auction leaves the register, so a later
// reminder opens a new window.
TEST_F(Reminders, ClosedWindowsLeaveTheRegister)
{
    enum How { Key, CloseBox, CloseButton };
    // Each pass uses item 9 again, so the second and third also show that a new window opens once
    // the earlier one has left the register.
    for (const How how : {Key, CloseBox, CloseButton}) {
        SCOPED_TRACE(int(how));
        m_timers->showReminder(QStringLiteral("9"), QStringLiteral("Lampe"),
                               QDateTime(QDate(2005, 11, 20), QTime(20, 0)));
        ASSERT_EQ(m_timers->windows().size(), 1);
        frmUhr* w = m_timers->windows().first();
        if (how == Key)
            QTest::keyClick(w, Qt::Key_Escape);
        else if (how == CloseBox)
            w->close();
        else
            QTest::mouseClick(w->cmdclose(), Qt::LeftButton);
        // No event loop runs here, so a deletion put off with deleteLater has to be delivered by
        // hand before the register is checked. The pointer w must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_timers->colUhr().isEmpty());
        EXPECT_TRUE(m_timers->windows().isEmpty());
    }
}

TEST_F(Reminders, FailedTickEndsOnlyThatTick)
{
    // Only the first reminder is due at 19:50:10; the others lie at 21:00. A successful tick
    // therefore posts exactly one notice.
    addRow("b", "2005-11-20 20:15:37", "2005-11-20 19:15:00", "2005-11-20 21:00:00",
           "2005-11-20 21:00:00", false, "Vase");
    // Makes any update of a reminder row fail, and with it the step that switches a fired reminder
    // off.
    run(QStringLiteral("create trigger stop before update on TabTikora begin select "
                       "raise(abort, 'gesperrt'); end"));
    m_timers->tmrUhr2_Timer();
    EXPECT_FALSE(m_reported.isEmpty());
    EXPECT_TRUE(m_timers->tmrUhr2()->isActive());

    run(QStringLiteral("drop trigger stop"));
    // Drops whatever the failed tick may have posted, so the check below sees the second tick
    // alone.
    m_poster.lines.clear();
    m_timers->tmrUhr2_Timer();
    // The refused update left the reminder switched on, so the next tick announces it: 19:50 to
    // 20:15 is 25 minutes.
    EXPECT_EQ(m_poster.lines, QStringList({QStringLiteral("7|b|25| - Vase")}));
}

// A write without a handler of its own is reported by the procedure that
// called it, at the line that made the call; a reader at the line it had entered.
TEST_F(Reminders, FailuresAreReportedWhereTheCallWasMade)
{
    // Adds a watched auction that is marked for the countdown clock and has not ended. The end
    // goes into the SQL as plain text, so a case can store something that is no date.
    const auto flagged = [this](const char* end) {
        run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, "
                           "Bezeichnung, Endet, bTikora, bRedlist, bBeendet) values ('hansi', "
                           "'7', 'Vase', '%1', -1, 0, 0)")
                .arg(QLatin1String(end)));
    };
    // Each case prepares its rows and its obstacle and then runs one tick in act; the other fields
    // are what the single error report must contain.
    const struct
    {
        const char* name;
        std::function<void()> act;
        const char* module;
        const char* procedure;
        int line;
    } cases[] = {
        {"reminder switched off, refused",
         [&] {
             addRow("b", "2005-11-20 20:15:37", "2005-11-20 19:15:00", "2005-11-20 21:00:00",
                    "2005-11-20 21:00:00", false, "Vase");
             run(QStringLiteral("create trigger refuse before update on TabTikora begin select "
                                "raise(abort, 'gesperrt'); end"));
             m_timers->tmrUhr2_Timer();
         },
         "frmmain", "tmrUhr2_Timer", 50100},
        {"flagged auction copied, refused",
         [&] {
             flagged("2005-11-20 21:00:00");
             run(QStringLiteral("create trigger refuse before insert on TabTikora begin select "
                                "raise(abort, 'gesperrt'); end"));
             m_timers->tmrTikora_Timer();
         },
         "modData", "checkTikoraData", 50040},
        {"flagged auction whose end is no date",
         [&] {
             // Needs no trigger: reading this end fails, so the report names the reading procedure
             // and not checkTikoraData.
             flagged("kaputt");
             m_timers->tmrTikora_Timer();
         },
         "modData", "read_Auktionen_Tikora", 50260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_reports.clear();
        c.act();
        // Must be an ASSERT, since the lines below take the first report from the list.
        ASSERT_EQ(m_reports.size(), 1);
        EXPECT_EQ(m_reports[0].module.toStdString(), c.module);
        EXPECT_EQ(m_reports[0].procedure.toStdString(), c.procedure);
        EXPECT_EQ(m_reports[0].line, c.line);
        // The last case creates no trigger, hence "if exists". Trigger and rows must go before the
        // next case, or its tick would meet the old obstacle or old auctions as well.
        run(QStringLiteral("drop trigger if exists refuse"));
        run(QStringLiteral("delete from TabTikora"));
        run(QStringLiteral("delete from TabAuktionenWatcher"));
    }
}

TEST(ReminderWindow, RemainingTimeAndItsColour)
{
    const QDateTime now(QDate(2005, 11, 20), QTime(19, 50, 10));
    // The sum is one day plus 02:03:04; the day count stands in front with a T and two blanks.
    EXPECT_EQ(remainingTimeText(now, now.addSecs(86400 + 2 * 3600 + 3 * 60 + 4)),
              QStringLiteral("1T  02:03:04"));
    // The end itself still counts as running and shows zeros; "beendet" begins one second later.
    EXPECT_EQ(remainingTimeText(now, now), QStringLiteral("00:00:00"));
    EXPECT_EQ(remainingTimeText(now, now.addSecs(-1)), QStringLiteral("beendet"));

    test::FakeClock clock(now);
    frmUhr w({});
    w.dEndet = now.addSecs(59);
    // Taken before the first tick and compared with red below, so that the red is known to come
    // from Timer1_Timer and not from the palette the window started with.
    const QColor normal = w.lblendet()->palette().color(QPalette::WindowText);
    w.Timer1_Timer();
    EXPECT_EQ(w.lblendet()->text(), QStringLiteral("00:00:59"));
    EXPECT_EQ(w.lblendet()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(normal, QColor(Qt::red));
    // 59 seconds were left, so the clock now stands one second past the end.
    clock.advanceSecs(60);
    w.Timer1_Timer();
    EXPECT_EQ(w.lblendet()->text(), QStringLiteral("beendet"));
}

// In a larger desktop font the window's fixed buttons keep their design
// font and show their captions whole.
TEST(ReminderWindow, CaptionsStayWholeInALargerDesktopFont)
{
    for (const QFont& font : test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        // Set before the window is built, so the window is created under the larger font, and kept
        // until the end of the pass.
        const test::DesktopFont desktop(font);
        frmUhr w({});
        w.show();
        EXPECT_EQ(test::clippedCaptions(w), "");
    }
}

TEST(ReminderWindow, KeepOnTopBoxTogglesTheTopmostBand)
{
    frmUhr w({});
    w.show();
    const QRect before = w.geometry();
    w.chbox1()->setValue(true);
    // The window reacts to the signal, which is emitted by hand here, so the new value has to be
    // set first.
    emit w.chbox1()->Change();
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change. The window must therefore be shown again after the
    // switch, and the geometry check below makes sure it comes back in the same place.
    EXPECT_TRUE(w.isVisible());
    w.chbox1()->setValue(false);
    emit w.chbox1()->Change();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w.geometry(), before);

    // Saves a picture when the variable names a folder; nothing is checked here. The fixed clock
    // keeps the picture the same from run to run, with 1 day and 02:09:50 left.
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!dir.isEmpty()) {
        test::FakeClock clock(QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10)));
        w.setWindowTitle(QStringLiteral("Erinnerung - Alte Taschenuhr"));
        w.setBezeichnung(QStringLiteral("Alte Taschenuhr aus Silber, sehr gut erhalten"));
        w.dEndet = QDateTime(QDate(2005, 11, 21), QTime(22, 0, 0));
        w.Timer1_Timer();
        w.grab().save(dir + QStringLiteral("/frmUhr.png"));
    }
}

} // namespace
