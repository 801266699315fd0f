#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/UserDialogs.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/data/UserData.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/widgets/chbox.h"
#include "platform/dde/DdeServer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <memory>
#include <ostream>

// What the launcher writes into the link's item while the rating analysis
// downloads, stores or lists a member's ratings, over the real link.
namespace velmora::rating::test {

namespace {

const QString kStandard = QStringLiteral("hansi");
const QString kOther = QStringLiteral("anna_a");
const QString kStoring = QStringLiteral("Bewertungen werden in der Datenbank zwischengespeichert!");
const QString kQuestion =
    QStringLiteral("Sie haben 450 neue Bewertungen. Sollen die neuen Bewertungen geladen werden?");

// The main window linked to a launcher of the test's own, the dialogs of the
// other members opened as the program opens them.
class LinkFixture : public OwnRuntimeWindowFixture
{
protected:
    void SetUp() override
    {
        OwnRuntimeWindowFixture::SetUp();
        m_launcher =
            std::make_unique<dde::DdeServer>(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
        m_launcher->addItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
        ASSERT_TRUE(m_launcher->listen()) << m_launcher->errorString().toStdString();
        bool announced = false;
        const auto announcement =
            QObject::connect(m_launcher.get(), &dde::DdeServer::executeRequested,
                             [&announced](quint64, const QString& c) {
                                 announced = announced || c == QLatin1String("QR");
                             });
        m_window->Form_Load();
        m_users = std::make_unique<ui::UserDialogs>(*m_store, *m_window);
        m_window->setUserDialog([this](const QString& member) { m_users->show(member); });
        QObject::connect(&m_window->link(), &link::LauncherLink::itemChanged,
                         [this](const QString& value, bool) {
                             if (value == m_request && !m_arrived) {
                                 m_arrived = true;
                                 m_arrivedBusy = m_window->logic().busy();
                             }
                         });
        m_window->makeconnection();
        const bool linked = waitFor([&] { return announced; });
        QObject::disconnect(announcement);
        ASSERT_TRUE(linked);
        // A dialog of the other members that the test did not open is closed
        // once shown: m_onDialog sees it first.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            ui::frmuser* u = m_users->current();
            if (!u || !u->isVisible() || u == m_searchDialog)
                return;
            ++m_dialogs;
            if (m_onDialog)
                m_onDialog(*u);
            u->close();
        });
        m_closer.start();
        // Named when the progress of the list or store reaches m_atLine.
        QObject::connect(m_window->progressBar(), &QProgressBar::valueChanged, [this](int value) {
            if (m_armed && value == m_atLine && m_window->lblinfo()->text() == m_armedInfo) {
                m_armed = false;
                name(m_request);
            }
        });
    }
    void TearDown() override
    {
        m_closer.stop();
        m_users.reset();
        m_launcher.reset();
        OwnRuntimeWindowFixture::TearDown();
    }

    // The launcher clears the item and writes the request, as it does.
    void name(const QString& request)
    {
        m_request = request;
        m_launcher->setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
        m_launcher->setItem(QStringLiteral("txtQR"), request);
    }
    void nameAt(const QString& request, const QString& info, int line)
    {
        m_request = request;
        m_armedInfo = info;
        m_atLine = line;
        m_armed = true;
    }
    // A search of all of `member`'s ratings in the dialog that the menu opens.
    void searchInDialog(const QString& member)
    {
        QTimer::singleShot(0, m_window.get(), [this, member] {
            ui::frmuser* u = m_users->current();
            ASSERT_NE(u, nullptr);
            m_searchDialog = u;
            u->cmbUser()->setEditText(member);
            for (int k = 0; k < 3; ++k)
                u->kindBox(k)->setValue(true);
            u->Option1_Click(0);
            u->cmdsuche_Click();
            u->close();
        });
        m_users->show(QString());
        m_searchDialog = nullptr;
    }
    QStringList commentsOf(RatingTable table, const QString& owner)
    {
        QStringList comments;
        for (const RatingRow& row : storedRows(table, owner))
            comments << row.comment;
        return comments;
    }

    std::unique_ptr<dde::DdeServer> m_launcher;
    std::unique_ptr<ui::UserDialogs> m_users;
    QTimer m_closer;
    ui::frmuser* m_searchDialog = nullptr;
    std::function<void(ui::frmuser&)> m_onDialog;
    int m_dialogs = 0;
    QString m_request;
    bool m_arrived = false;
    bool m_arrivedBusy = false;
    bool m_armed = false;
    QString m_armedInfo;
    int m_atLine = 0;
};

enum class During { SearchStore, OwnDownload, OwnStoreReport, ListFill };

struct RequestCase
{
    const char* name;
    During during;
    const char* request;
    int atLine;      // progress of the store or list at which it is named
    bool refused300; // the rating on line 300, in the second batch, is refused
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class LauncherRequestTest : public LinkFixture, public ::testing::WithParamInterface<RequestCase>
{
};

// The request arrives while the run goes on and is refused, as it is while a
// download runs: nothing of it is asked of the marketplace, no profile stored
// and no dialog opened. The run ends whole: every line stored and listed, or,
// when a batch is refused, its report and nothing of it (a search keeps the
// member's earlier rows).
TEST_P(LauncherRequestTest, RequestDuringARunIsRefusedAndTheRunEndsWhole)
{
    const RequestCase& c = GetParam();
    const bool own = c.during == During::OwnDownload || c.during == During::OwnStoreReport;
    const QList<PageRating> all = makeRatings(450);
    const QList<PageRating> earlier = makeRatings(30, 1001);
    serveRatings(kOther, 450);
    serveRatings(kStandard, 450);
    ASSERT_TRUE(replaceTempLines(*m_store, linesOf(earlier), kOther).complete);
    if (c.refused300)
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ") +
                  (own ? QStringLiteral("Bewertungeneigen") : QStringLiteral("BewertungenTemp")) +
                  QStringLiteral(" WHEN NEW.Bewertungstext = '") + all[299].comment +
                  QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    const QString request = QString::fromLatin1(c.request);
    m_messages.clear();

    switch (c.during) {
    case During::SearchStore:
        nameAt(request, kStoring, c.atLine);
        searchInDialog(kOther);
        break;
    case During::ListFill:
        searchInDialog(kOther);
        nameAt(request, QStringLiteral("Anzeige: 1 - 200 von 450"), c.atLine);
        m_window->logic().cmdalleanzeigen_Click();
        break;
    case During::OwnDownload: {
        // Named while the question is on the screen; it arrives with the pages.
        const ui::MessageHook fixtureHook = ui::setMessageHook([&](const ui::ShownMessage& m) {
            m_messages << m.text;
            if (m.text == kQuestion)
                name(request);
            return true;
        });
        m_window->logic().Zuvaro1_Click();
        ui::setMessageHook(fixtureHook);
        break;
    }
    case During::OwnStoreReport: {
        // The report window lets events run until it is answered.
        const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
            m_reported.append(info);
            name(request);
            waitFor([&] { return m_arrived; });
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            return short(errors::Next);
        });
        m_window->logic().Zuvaro1_Click();
        errors::setPrompt(fixturePrompt);
        break;
    }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));

    EXPECT_TRUE(m_arrived);
    EXPECT_TRUE(m_arrivedBusy);
    EXPECT_EQ(m_dialogs, 0);
    EXPECT_EQ(m_market.requests().size(), 4); // the run's count and three pages
    EXPECT_EQ(m_store->read_UebersichtBewertungen(kOther).size(), 1);

    const auto comments = [](const QList<PageRating>& ratings) {
        QStringList texts;
        for (const PageRating& r : ratings)
            texts << r.comment;
        return texts;
    };
    QStringList expected; // what the run leaves stored and listed
    if (own) {
        // A refused batch is skipped ("next"): the others stay, no placeholder.
        expected = comments(c.refused300 ? all.mid(0, 200) + all.mid(400) : all);
        EXPECT_EQ(joined(commentsOf(RatingTable::Eigen, kStandard)), joined(expected));
        EXPECT_EQ(joined(commentsOf(RatingTable::Temp, kOther)), joined(comments(earlier)));
        EXPECT_EQ(joined(m_messages), joined({kQuestion}));
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Standard-User: hansi"));
    } else {
        expected = comments(c.refused300 ? earlier : all);
        EXPECT_EQ(joined(commentsOf(RatingTable::Temp, kOther)), joined(expected));
        EXPECT_EQ(joined(m_messages), "");
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Fremd-User: anna_a"));
    }
    if (c.refused300) {
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module, QStringLiteral("frmAnzeige"));
        EXPECT_EQ(m_reported[0].procedure,
                  own ? QStringLiteral("Command7_Click") : QStringLiteral("saveTemp"));
        EXPECT_EQ(m_reported[0].description, QStringLiteral("verweigert"));
    } else {
        EXPECT_TRUE(m_reported.isEmpty());
    }
    // The list shows what is stored.
    EXPECT_EQ(m_window->logic().state().lAnzahl, expected.size());
    EXPECT_EQ(m_window->list()->rowCount(), 1 + qMin(qsizetype(kPageRows), expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LauncherRequestTest,
    ::testing::Values(
        RequestCase{"SearchedMemberAtTheFirstYield", During::SearchStore, "anna_a", 1, false},
        RequestCase{"SearchedMemberAtTheThirdLine", During::SearchStore, "anna_a", 3, false},
        RequestCase{"SearchedMemberInTheSecondBatch", During::SearchStore, "anna_a", 250, false},
        RequestCase{"OpenInTheSecondBatch", During::SearchStore, "Open", 250, false},
        RequestCase{"SearchedMemberThenALaterBatchRefused", During::SearchStore, "anna_a", 1, true},
        RequestCase{"MemberDuringTheOwnDownload", During::OwnDownload, "anna_a", 0, false},
        RequestCase{"MemberWhileTheOwnStoreReports", During::OwnStoreReport, "anna_a", 0, true},
        RequestCase{"ShownMemberWhileTheListFills", During::ListFill, "anna_a", 1, false}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// Once a member's downloaded ratings were deleted (a profile refresh, named
// through the link or asked in the dialog, or the delete button), the list
// that showed them shows what is stored; a list of another member stays.
TEST_F(LinkFixture, ListOfAMemberWhoseRowsWereDeletedShowsWhatIsStored)
{
    serveRatings(kOther, 30);
    serveRatings(QStringLiteral("bert_b"), 3);
    const struct
    {
        const char* name;
        std::function<void()> act;
        QString deleted; // whose rows go
    } cases[] = {
        {"refresh named through the link",
         [&] {
             name(kOther);
             EXPECT_TRUE(waitFor([&] { return m_dialogs == 1; }));
         },
         kOther},
        {"Aktualisieren",
         [&] {
             ui::frmuser u(*m_store, m_window->logic());
             u.cmbUser()->setEditText(kOther);
             u.Zuvaro3_Click();
         },
         kOther},
        {"delete button",
         [&] {
             ui::frmuser u(*m_store, m_window->logic());
             u.chooseMember(u.cmbUser()->findText(kOther));
             u.cmddelete_Click();
         },
         kOther},
        {"another member refreshed",
         [&] {
             ui::frmuser u(*m_store, m_window->logic());
             u.cmbUser()->setEditText(QStringLiteral("bert_b"));
             u.Zuvaro3_Click();
         },
         QStringLiteral("bert_b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.exec(QStringLiteral("DELETE FROM BewertungenTemp; DELETE FROM UebersichtBewertung"));
        for (const QString& member : {kOther, QStringLiteral("bert_b")}) {
            ASSERT_TRUE(replaceTempLines(*m_store, linesOf(makeRatings(30)), member).complete);
            ASSERT_TRUE(m_store->save_UebersichtBewertungen(
                QString::fromLatin1("1|2|3|0|0|0|0|0|0|4|100%").split(QLatin1Char('|')), 30,
                member));
        }
        m_window->logic().showForeign(kOther);
        ASSERT_EQ(m_window->list()->rowCount(), 31);
        // What the list showed while the dialog of a request was open.
        int shownInDialog = -1;
        m_onDialog = [&](ui::frmuser&) { shownInDialog = m_window->list()->rowCount(); };
        m_dialogs = 0;
        m_reported.clear();
        c.act();
        m_onDialog = nullptr;
        EXPECT_TRUE(m_reported.isEmpty());
        EXPECT_EQ(m_store->read_AnzahlTemp(c.deleted), 0);
        const long shown = c.deleted == kOther ? 0 : 30;
        EXPECT_EQ(m_window->logic().state().lAnzahl, shown);
        EXPECT_EQ(m_window->list()->rowCount(), 1 + shown);
        if (m_dialogs > 0) {
            EXPECT_EQ(shownInDialog, 1 + shown);
        }
        EXPECT_TRUE(m_window->logic().state().bFremdUser);
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Fremd-User: anna_a"));
    }
}

} // namespace

} // namespace velmora::rating::test
