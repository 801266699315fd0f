/*
 * Starts one run of the main window or of a second dialog per test case and looks at the refresh
 * and search buttons of the open dialogs while it lasts. The looks hang on four signs of life: a
 * message shown, an error reported, the progress bar moving and a request reaching the fake
 * marketplace. Each look expects the logic to be busy and the buttons off. After the run the
 * buttons must be on again, and a click on each must fetch or store a third member's ratings.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/widgets/chbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

#include <memory>
#include <ostream>

// The profile refresh and the search of the other members' dialog while a run
// of the main window goes on: off for the run's whole length, on again at its
// end however it ended, and a click then does its work.
namespace velmora::rating::test {

namespace {

const QString kStandard = QStringLiteral("hansi");
const QString kOther = QStringLiteral("anna_a");
// No run touches this member, so what is found for it at the end can only come from the closing
// clicks.
const QString kThird = QStringLiteral("bert_b");

// The first five are started by Zuvaro1_Click and differ in how the check ends, ListFill by
// cmdalleanzeigen_Click, the last two by a dialog of their own.
enum class During {
    OwnCheck,
    OwnCheckDeclined,
    OwnCheckWithoutConnection,
    OwnCheckCountRefused,
    OwnStoreRefusedLeft,
    ListFill,
    OtherDialogsSearch,
    OtherDialogsRefresh,
};

struct RunCase
{
    const char* name;
    During during;
};

// Found by googletest through the argument's namespace, so a failing case is printed by name
// instead of as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class UserButtonsTest : public OwnRuntimeWindowFixture,
                        public ::testing::WithParamInterface<RunCase>
{
protected:
    void SetUp() override
    {
        OwnRuntimeWindowFixture::SetUp();
        // Loaded before the test installs its hooks, so nothing shown here counts as a look.
        m_window->Form_Load();
    }

    std::unique_ptr<ui::frmuser> dialog()
    {
        auto u = std::make_unique<ui::frmuser>(*m_store, m_window->logic());
        // The dialog has its own ping, so its closing clicks work even after
        // OwnCheckWithoutConnection has left the logic's ping failing.
        u->setPing([] { return true; });
        return u;
    }
    // QAbstractButton::click does nothing on a disabled button, so a result after it also shows
    // that the button was on.
    static void click(QWidget* button) { qobject_cast<QAbstractButton*>(button)->click(); }
};

TEST_P(UserButtonsTest, RefreshAndSearchAreOffWhileARunGoesOnAndWorkAfterIt)
{
    const RunCase& c = GetParam();
    serveRatings(kStandard, 450);
    serveRatings(kOther, 450);
    serveRatings(kThird, 3);
    // Open before the run; the other is opened during it.
    const std::unique_ptr<ui::frmuser> before = dialog();
    std::unique_ptr<ui::frmuser> opened;
    // Stays null unless a dialog starts the run; declared out here so that its buttons can still
    // be checked after the switch.
    std::unique_ptr<ui::frmuser> running; // the dialog whose own run it is
    int looks = 0;
    bool watching = true;
    // Every time the run shows something or asks the marketplace.
    const auto look = [&] {
        if (!watching)
            return;
        // A failed ASSERT leaves only this lambda, not the test; the look is then not counted.
        ASSERT_TRUE(m_window->logic().busy());
        // Built while the logic is already busy, so it has to start with its buttons off, whereas
        // the dialog opened earlier has to switch them off when the run begins.
        if (!opened)
            opened = dialog();
        ++looks;
        for (ui::frmuser* u : {before.get(), opened.get(), running.get()}) {
            if (!u)
                continue;
            EXPECT_FALSE(u->refreshButton()->isEnabled()) << looks;
            EXPECT_FALSE(u->searchButton()->isEnabled()) << looks;
        }
    };
    const ui::MessageHook fixtureHook = ui::setMessageHook([&](const ui::ShownMessage& m) {
        m_messages << m.text;
        look();
        return m_yes;
    });
    const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
        m_reported.append(info);
        look();
        return m_answer;
    });
    QObject::connect(m_window->progressBar(), &QProgressBar::valueChanged, [&] { look(); });
    QObject::connect(&m_market, &velmora::test::FakeMarketplace::requestReceived, [&] { look(); });

    switch (c.during) {
    case During::OwnCheck:
        m_window->logic().Zuvaro1_Click();
        break;
    case During::OwnCheckDeclined:
        m_yes = false;
        m_window->logic().Zuvaro1_Click();
        m_yes = true;
        break;
    case During::OwnCheckWithoutConnection:
        m_window->logic().setPing([] { return false; });
        m_window->logic().Zuvaro1_Click();
        break;
    case During::OwnCheckCountRefused:
        m_market.setMode(velmora::test::FakeMarketplace::Mode::Refuse);
        m_window->logic().Zuvaro1_Click();
        m_market.setMode(velmora::test::FakeMarketplace::Mode::Answer);
        break;
    case During::OwnStoreRefusedLeft:
        // Index 299 is the 300th rating, in the second batch of 200: the first batch is already
        // stored when the refusal is reported and answered with Leave.
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Bewertungeneigen WHEN "
                                 "NEW.Bewertungstext = '") +
                  makeRatings(450)[299].comment +
                  QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        m_answer = errors::Leave;
        m_window->logic().Zuvaro1_Click();
        m_db.exec(QStringLiteral("DROP TRIGGER refuse"));
        // Without a report the trigger was never hit, and this case would only repeat OwnCheck.
        EXPECT_EQ(m_reported.size(), 1);
        break;
    case During::ListFill:
        // This store only prepares rows for the list and is called outside a run, where a look
        // would fail on busy().
        watching = false;
        ASSERT_TRUE(storeOwnLines(*m_store, linesOf(makeRatings(30)), kStandard).complete);
        watching = true;
        m_window->logic().cmdalleanzeigen_Click();
        break;
    case During::OtherDialogsSearch:
        running = dialog();
        running->cmbUser()->setEditText(kOther);
        for (int k = 0; k < 3; ++k)
            running->kindBox(k)->setValue(true);
        running->Option1_Click(0);
        running->cmdsuche_Click();
        // All 450 rows show that the search ran to its end, not that it merely started.
        EXPECT_EQ(m_store->read_AnzahlTemp(kOther), 450);
        break;
    case During::OtherDialogsRefresh:
        running = dialog();
        running->cmbUser()->setEditText(kOther);
        running->Zuvaro3_Click();
        EXPECT_EQ(running->label(QStringLiteral("lblGesamt"))->text(), QStringLiteral("450"));
        break;
    }
    // The hooks and connections remain in place during the closing clicks, so looking is switched
    // off here.
    watching = false;
    // Guards against a pass in which no button was ever checked. A look is counted only after the
    // second dialog exists, so this also ensures that `opened` is set.
    ASSERT_GT(looks, 0);
    EXPECT_NE(opened, nullptr);
    EXPECT_FALSE(m_window->logic().busy());
    for (ui::frmuser* u : {before.get(), opened.get(), running.get()}) {
        if (!u)
            continue;
        EXPECT_TRUE(u->refreshButton()->isEnabled());
        EXPECT_TRUE(u->searchButton()->isEnabled());
    }

    // A click now does its work: the dialog opened during the run fetches a
    // profile, the one open before it searches a member's ratings.
    const qsizetype asked = m_market.requests().size();
    // Drops the run's own messages, so that the check for none at the end judges the two clicks
    // alone.
    m_messages.clear();
    opened->cmbUser()->setEditText(kThird);
    click(opened->refreshButton());
    EXPECT_EQ(opened->label(QStringLiteral("lblGesamt"))->text(), QStringLiteral("3"));
    before->cmbUser()->setEditText(kThird);
    for (int k = 0; k < 3; ++k)
        before->kindBox(k)->setValue(true);
    before->Option1_Click(0);
    click(before->searchButton());
    EXPECT_EQ(m_store->read_AnzahlTemp(kThird), 3);
    EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Fremd-User: bert_b"));
    // Counted from the number taken after the run, so the sum is the same for every case: three
    // requests for the refresh and the search together.
    EXPECT_EQ(m_market.requests().size(), asked + 3);
    EXPECT_TRUE(m_messages.isEmpty()) << joined(m_messages);
    // Both lambdas hold references to locals of this test, so the fixture's own are put back
    // before those go.
    errors::setPrompt(fixturePrompt);
    ui::setMessageHook(fixtureHook);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, UserButtonsTest,
    ::testing::Values(RunCase{"OwnCheck", During::OwnCheck},
                      RunCase{"OwnCheckDeclined", During::OwnCheckDeclined},
                      RunCase{"OwnCheckWithoutConnection", During::OwnCheckWithoutConnection},
                      RunCase{"OwnCheckCountRefused", During::OwnCheckCountRefused},
                      RunCase{"OwnStoreRefusedLeft", During::OwnStoreRefusedLeft},
                      RunCase{"ListFill", During::ListFill},
                      RunCase{"OtherDialogsSearch", During::OtherDialogsSearch},
                      RunCase{"OtherDialogsRefresh", During::OtherDialogsRefresh}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

} // namespace

} // namespace velmora::rating::test
