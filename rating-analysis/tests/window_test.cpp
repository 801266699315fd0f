/*
 * Drives the main window the way a user and the launcher would, with ratings served by a fake
 * marketplace and message texts collected in m_messages as a rule instead of being shown. A test
 * calls Form_Load before it triggers anything, then clicks through the window, its menu or its
 * logic. Much of the work finishes later in the event loop, so waitFor stands between such a
 * trigger and the checks on its result. Tests that swap the message hook put the previous one back
 * at their end.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/widgets/MenuAdapter.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmAnzeige.h"

#include "common/data/UserData.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"
#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/frmuser.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FormChecks.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace velmora::rating::test {

namespace {

// The window's own member: the label test expects this name as the standard user, and own ratings
// are served, stored and counted under it.
const QString kMember = QStringLiteral("hansi");

class WindowTest : public OwnRuntimeWindowFixture
{
protected:
    bool enabled(Button b) const { return m_window->button(b)->isEnabled(); }
};

TEST_F(WindowTest, StartsEmptyWithoutLauncherAndOnlyTheCheckUsable)
{
    m_window->Form_Load();
    auto* client = m_window->link().findChild<dde::DdeClient*>();
    ASSERT_NE(client, nullptr);
    bool gaveUp = false;
    // Connected before makeconnection starts the attempt, so that the failure signal cannot be
    // missed.
    QObject::connect(client, &dde::DdeClient::connectFailed, [&] { gaveUp = true; });
    m_window->makeconnection(60000);
    ASSERT_TRUE(waitFor([&] { return gaveUp; }));
    EXPECT_FALSE(m_window->link().isLinked());
    EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Standard-User: hansi"));
    EXPECT_EQ(m_window->lblinfo()->text(), QStringLiteral("keine Bewertungen vorhanden"));
    for (Button b : {Button::Positive, Button::Neutrale, Button::Negativ, Button::Alle,
                     Button::Next, Button::Prev})
        EXPECT_FALSE(enabled(b));
    EXPECT_TRUE(enabled(Button::JetztPruefen));
    EXPECT_TRUE(m_window->menu().isEnabled(QStringLiteral("keyFile")));
    EXPECT_TRUE(m_window->menu().isEnabled(QStringLiteral("keyDelete")));
    // The header row counts as a row, so an empty list has one.
    EXPECT_EQ(m_window->list()->rowCount(), 1);
    m_window->show();
    EXPECT_EQ(velmora::test::clippedCaptions(*m_window), "");
    m_window->close();
    // The failed link is silent: nobody has to dismiss a box when the program runs without its
    // launcher.
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(WindowTest, LauncherOpenRunsTheCheckAndTheTextsGoBothWaysInOrder)
{
    dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    // Set before anyone links, to show that an old "Open" does not start a check.
    launcher.addItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    ASSERT_TRUE(launcher.listen()) << launcher.errorString().toStdString();
    QStringList commands;
    QObject::connect(&launcher, &dde::DdeServer::executeRequested,
                     [&](quint64, const QString& c) { commands << c; });
    serveRatings(kMember, 450);

    m_window->Form_Load();
    m_window->makeconnection();
    // The window announces itself with "QR" once linked. From here on, changes to the item reach
    // it.
    ASSERT_TRUE(waitFor([&] { return commands == QStringList{QStringLiteral("QR")}; }));
    // The value left in the item before the link is no request.
    EXPECT_EQ(m_market.requests().size(), 0);
    // The item still holds "Open", so it goes to another value first and the second "Open" arrives
    // as a change.
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    ASSERT_TRUE(waitFor([&] { return data::read_Anzahl(m_db, kMember) == 450; }));
    // The count can be stored before the check is over. The captions and buttons are final only
    // after its end.
    ASSERT_TRUE(waitFor([&] { return !m_window->logic().checkRunning(); }));
    EXPECT_EQ(m_messages,
              QStringList{QStringLiteral("Sie haben 450 neue Bewertungen. Sollen die neuen "
                                         "Bewertungen geladen werden?")});
    EXPECT_EQ(m_window->lblinfo()->text(), QStringLiteral("Anzeige: 1 - 200 von 450"));
    // One header row plus the 200 ratings of the first page.
    EXPECT_EQ(m_window->list()->rowCount(), 201);
    EXPECT_TRUE(enabled(Button::Next));
    EXPECT_FALSE(enabled(Button::Prev));
    EXPECT_TRUE(enabled(Button::JetztPruefen));

    m_window->close();
    // Compared without a wait, so the closing command must have arrived by the time close()
    // returns.
    EXPECT_EQ(commands, (QStringList{QStringLiteral("QR"), QStringLiteral("QR-Close")}));
}

// "<--" and "-->" are disabled with the other buttons while a page is
// listed, and the focus moves on past them all; between two pages the
// pressed one has it again once the page is there.
TEST_F(WindowTest, ThePageButtonPressedHasTheFocusAgainOnTheNextPage)
{
    // Both cases end on the middle of three pages (1 - 200, 201 - 400, 401 - 450), where there is
    // a page on either side and the pressed button can be enabled again. "<--" gets there from
    // page three after two steps on, "-->" straight from page one.
    const struct
    {
        Button button;
        const char* name;
        int nextFirst; // pages on before the press
    } cases[] = {
        {Button::Prev, "<--", 2},
        {Button::Next, "-->", 0},
    };
    ASSERT_EQ(storeOwnLines(*m_store, linesOf(makeRatings(450)), kMember).rows, 450);
    m_window->Form_Load();
    m_window->show();
    m_window->activateWindow();
    const QString second = QStringLiteral("Anzeige: 201 - 400 von 450");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to page one, so that a case does not depend on where the one before it
        // stopped.
        m_window->logic().cmdalleanzeigen_Click();
        for (int i = 0; i < c.nextFirst; ++i)
            m_window->logic().cmdnext_Click();
        // If the second page were already shown, the wait after the key press would succeed
        // without the button having done anything.
        ASSERT_NE(m_window->lblinfo()->text(), second);
        QWidget* b = m_window->button(c.button);
        b->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(m_window->focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return m_window->lblinfo()->text() == second; }));
        // The caption may change while the run is still going on. The focus is judged only when
        // busy() is false.
        ASSERT_TRUE(waitFor([&] { return !m_window->logic().busy(); }));
        EXPECT_EQ(m_window->focusWidget(), b);
    }
}

TEST_F(WindowTest, FailedCountShowsItsMessageAlone)
{
    m_window->Form_Load();
    m_market.setMode(velmora::test::FakeMarketplace::Mode::Refuse);
    m_window->logic().Zuvaro1_Click();
    ASSERT_EQ(m_messages.size(), 1);
    // Only the start is fixed, as the rest of the text depends on the error.
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 0);

    m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
    // The marketplace now answers with 0, equal to the stored 0, so the check succeeds and reports
    // nothing new. This also shows that the failure before did not block later checks.
    serveRatings(kMember, 0);
    m_messages.clear();
    m_window->logic().Zuvaro1_Click();
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Es sind keine neuen Bewertungen eingegangen")});
}

TEST_F(WindowTest, OnlyTheLastMenuClickWithinTheDelayRuns)
{
    int userDialogs = 0;
    m_window->setUserDialog([&](const QString&) { ++userDialogs; });
    m_window->Form_Load();
    m_yes = false;
    m_window->SmartMenuXP1_Click(QStringLiteral("keyuser"));
    m_window->SmartMenuXP1_Click(QStringLiteral("keyDelete"));
    // A click only notes its key and starts the delay. Nothing may run before the event loop does.
    EXPECT_TRUE(m_messages.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Sind Sie sicher das die eigenen Bewertungen "
                                                     "in der Datenbank gelöscht werden sollen?")});
    // The delete question has come up by now, so the delay is over and the first click was
    // replaced, not merely late.
    EXPECT_EQ(userDialogs, 0);
    EXPECT_TRUE(m_window->pendingMenuKey().isEmpty());
}

// A menu command clicked just before a check began (its 100 ms still to run)
// waits for the check's end instead of running inside its question box.
TEST_F(WindowTest, MenuCommandClickedJustBeforeACheckRunsAfterIt)
{
    const QString question = QStringLiteral(
        "Sie haben 450 neue Bewertungen. Sollen die neuen Bewertungen geladen werden?");
    const QString deleteQuestion = QStringLiteral(
        "Sind Sie sicher das die eigenen Bewertungen in der Datenbank gelöscht werden sollen?");
    serveRatings(kMember, 455);
    // The last five of 455 ratings (indexes 450 to 454) are already stored, so the check finds 455
    // - 5 = 450 new ones, the number in the question.
    ASSERT_EQ(storeOwnLines(*m_store, linesOf(makeRatings(455).mid(450)), kMember).rows, 5);
    m_window->Form_Load();
    int fired = 0;
    QObject::connect(m_window->menuTimer(), &QTimer::timeout, [&] { ++fired; });
    // The question box lets timers run, as every modal box does.
    const ui::MessageHook fixtureHook = ui::setMessageHook([&](const ui::ShownMessage& m) {
        m_messages << m.text;
        // Holds the count question open until the menu timer has fired twice or the key is gone. A
        // command that ran inside the box would thus have its chance to show up; one that waits
        // has been put off more than once. The delete question returns at once.
        if (m.text == question)
            waitFor([&] { return fired >= 2 || m_window->pendingMenuKey().isEmpty(); }, 60000);
        return true;
    });
    m_window->SmartMenuXP1_Click(QStringLiteral("keyDelete"));
    m_window->logic().Zuvaro1_Click();
    // Zuvaro1_Click has returned with the check done, and the delete question has still not been
    // asked.
    EXPECT_EQ(joined(m_messages), joined({question}));
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 455);
    EXPECT_EQ(m_store->read_BewertungenPosZahl(kMember, 0, QStringLiteral("Bewertungeneigen")), 0);

    // An EXPECT, since an ASSERT would leave the test here with the hook still installed, and that
    // hook refers to local variables.
    EXPECT_TRUE(waitFor([&] { return m_window->pendingMenuKey().isEmpty(); }, 60000));
    ui::setMessageHook(fixtureHook);
    EXPECT_EQ(joined(m_messages), joined({question, deleteQuestion}));
    // The delete ran after the store and removed all 455 ratings. Had it run first, the check's
    // rows would still be there.
    EXPECT_EQ(data::read_Anzahl(m_db, kMember), 0);
    EXPECT_EQ(m_window->list()->rowCount(), 1);
}

// Where the desktop lays out "Nein" before "Ja", Return still answers Yes.
TEST_F(WindowTest, ReturnAnswersEachQuestionWithYesWhereNoComesFirst)
{
    const QString other = QStringLiteral("fremd");
    serveRatings(kMember, 450);
    m_window->Form_Load();
    ui::frmuser user(*m_store, m_window->logic());
    // Gives the dialog one stored member other than the own one, the entry that the third case
    // deletes.
    ASSERT_TRUE(m_store->save_UebersichtBewertungen(
        QStringLiteral("5|6|7|0|0|1|0|0|0|9|97,5%").split(QLatin1Char('|')), 1234, other));
    user.readcmbnew();
    ASSERT_EQ(user.cmbUser()->count(), 1);
    // An empty hook makes showMessage open real boxes, which is what Return has to be pressed on.
    const ui::MessageHook fixtureHook = ui::setMessageHook({});

    // One question: ask triggers it and waits for its consequences, answeredYes looks for the
    // effect that only a Yes leaves behind.
    struct Case
    {
        QString question;
        std::function<void()> ask;
        std::function<bool()> answeredYes;
    };
    // The order matters: the first case stores the 450 ratings that the second deletes. Without
    // them the second would find a count of 0 whatever the answer.
    const Case cases[] = {
        {QStringLiteral("Sie haben 450 neue Bewertungen. Sollen die neuen Bewertungen geladen "
                        "werden?"),
         [&] {
             m_window->logic().Zuvaro1_Click();
             waitFor([&] { return !m_window->logic().checkRunning(); });
         },
         [&] { return data::read_Anzahl(m_db, kMember) == 450; }},
        {QStringLiteral("Sind Sie sicher das die eigenen Bewertungen in der Datenbank gelöscht "
                        "werden sollen?"),
         [&] {
             m_window->SmartMenuXP1_Click(QStringLiteral("keyDelete"));
             waitFor([&] { return m_window->pendingMenuKey().isEmpty(); });
         },
         [&] { return data::read_Anzahl(m_db, kMember) == 0; }},
        {QStringLiteral("Sind Sie sicher das der Eintrag: fremd aus der Datenbank entfernt werden "
                        "soll?"),
         [&] {
             user.chooseMember(0);
             user.cmddelete_Click();
         },
         [&] { return user.cmbUser()->count() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        const std::vector<velmora::test::ReturnedBox> boxes =
            velmora::test::answerWithReturn(c.ask);
        ASSERT_FALSE(boxes.empty());
        // Only the first box is compared, as the action may go on to show others after the
        // question.
        EXPECT_EQ(boxes[0].text, c.question);
        EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
        EXPECT_TRUE(c.answeredYes());
    }
    ui::setMessageHook(fixtureHook);
}

} // namespace

} // namespace velmora::rating::test
