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
                         [this](const QString& value, bool atLink) {
                             if (!atLink && value != QLatin1String("nix"))
                                 m_arrivals.append({value, m_window->logic().busy()});
                         });
        m_window->makeconnection();
        const bool linked = waitFor([&] { return announced; });
        QObject::disconnect(announcement);
        ASSERT_TRUE(linked);
        // A dialog of the other members that the test did not open is closed
        // once shown and at rest (no run, no request waiting): m_onDialog sees
        // it first.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            ui::frmuser* u = m_users->current();
            if (!u || !u->isVisible() || u == m_searchDialog || m_window->logic().busy() ||
                !m_window->logic().keptRequest().isEmpty())
                return;
            ++m_dialogs;
            if (m_onDialog)
                m_onDialog(*u);
            u->close();
        });
        m_closer.start();
        // Named when the progress of the list or store reaches the line armed.
        QObject::connect(m_window->progressBar(), &QProgressBar::valueChanged, [this](int value) {
            if (!m_armed.isEmpty() && value == m_armed.front().line &&
                m_window->lblinfo()->text() == m_armed.front().info)
                name(m_armed.takeFirst().request);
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
        m_launcher->setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
        m_launcher->setItem(QStringLiteral("txtQR"), request);
    }
    void nameAt(const QString& request, const QString& info, int line)
    {
        m_armed.append({request, info, line});
    }
    bool arrived(const QString& request) const
    {
        for (const Arrival& a : m_arrivals)
            if (a.request == request)
                return true;
        return false;
    }
    // Names `request` and lets it reach the program, which keeps it or acts.
    void nameAndDeliver(const QString& request)
    {
        name(request);
        waitFor([&] { return arrived(request); });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // A search of all of `member`'s ratings in the dialog that the menu opens;
    // with `eventsAsItCloses` events run once it has closed, before its modal
    // call returns.
    void searchInDialog(const QString& member, bool eventsAsItCloses = false)
    {
        QTimer::singleShot(0, m_window.get(), [this, member, eventsAsItCloses] {
            ui::frmuser* u = m_users->current();
            ASSERT_NE(u, nullptr);
            m_searchDialog = u;
            u->cmbUser()->setEditText(member);
            for (int k = 0; k < 3; ++k)
                u->kindBox(k)->setValue(true);
            u->Option1_Click(0);
            u->cmdsuche_Click();
            u->close();
            if (eventsAsItCloses)
                QCoreApplication::sendPostedEvents();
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

    struct Arrival
    {
        QString request;
        bool busy; // a run went on when it came
    };
    struct Armed
    {
        QString request;
        QString info;
        int line;
    };
    std::unique_ptr<dde::DdeServer> m_launcher;
    std::unique_ptr<ui::UserDialogs> m_users;
    QTimer m_closer;
    ui::frmuser* m_searchDialog = nullptr;
    std::function<void(ui::frmuser&)> m_onDialog;
    int m_dialogs = 0;
    QList<Arrival> m_arrivals;
    QList<Armed> m_armed;
};

enum class During { SearchStore, OwnDownload, OwnStoreReport, ListFill };

struct RequestCase
{
    const char* name;
    During during;
    const char* request;
    int atLine;      // progress of the store or list at which it is named
    bool refused300; // the rating on line 300, in the second batch, is refused
    // A second request, named at this line of the same run, or (0) during the
    // run of the request carried out first.
    const char* later = nullptr;
    int laterAtLine = 0;
    short answer = errors::Next; // to the report of the own store's refused batch
    // Events run as the search's dialog closes, before its modal call returns.
    bool eventsAsTheDialogCloses = false;
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class LauncherRequestTest : public LinkFixture, public ::testing::WithParamInterface<RequestCase>
{
};

// The request arrives while the run goes on and waits: the run ends whole
// (every line stored and listed, or, when a batch is refused, its report and
// nothing of it; a search keeps the member's earlier rows), and only then is
// the request carried out, once: a member name fetches, stores and shows that
// member's profile (which removes the member's downloaded ratings, as every
// refresh does), "Open" runs the check. A later request replaces a waiting
// one; one that comes during the waiting request's own run waits in turn. A
// run left with "end" drops the request.
TEST_P(LauncherRequestTest, RequestDuringARunIsCarriedOutOnceAfterTheRunEndsWhole)
{
    const RequestCase& c = GetParam();
    const bool own = c.during == During::OwnDownload || c.during == During::OwnStoreReport;
    const QString kThird = QStringLiteral("bert_b");
    const QList<PageRating> all = makeRatings(450);
    const QList<PageRating> earlier = makeRatings(30, 1001);
    serveRatings(kOther, 450);
    serveRatings(kStandard, 450);
    serveRatings(kThird, 3);
    ASSERT_TRUE(replaceTempLines(*m_store, linesOf(earlier), kOther).complete);
    if (c.refused300)
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ") +
                  (own ? QStringLiteral("Bewertungeneigen") : QStringLiteral("BewertungenTemp")) +
                  QStringLiteral(" WHEN NEW.Bewertungstext = '") + all[299].comment +
                  QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    const QString request = QString::fromLatin1(c.request);
    const QString later = c.later ? QString::fromLatin1(c.later) : QString();
    const bool ends = c.answer == errors::End;
    int ended = 0;
    const errors::EndAction fixtureEnd = errors::setEndAction([&] { ++ended; });
    m_messages.clear();

    const auto comments = [](const QList<PageRating>& ratings) {
        QStringList texts;
        for (const PageRating& r : ratings)
            texts << r.comment;
        return texts;
    };
    QStringList expected; // what the run leaves stored and listed
    if (own)
        // A refused batch is skipped ("next") or ends the store: no placeholder.
        expected = comments(!c.refused300              ? all
                            : c.answer == errors::Next ? all.mid(0, 200) + all.mid(400)
                                                       : all.mid(0, 200));
    else
        expected = comments(c.refused300 ? earlier : all);
    const RatingTable runTable = own ? RatingTable::Eigen : RatingTable::Temp;
    const QString runOwner = own ? kStandard : kOther;

    // What stood when the first request after the run's four reached the marketplace.
    std::string atDeferredRows = "not asked";
    long atDeferredListed = -1;
    const auto deferredStart = QObject::connect(
        &m_market, &velmora::test::FakeMarketplace::requestReceived, &m_market, [&] {
            if (m_market.requests().size() != 5)
                return;
            atDeferredRows = joined(commentsOf(runTable, runOwner));
            atDeferredListed = m_window->logic().state().lAnzahl;
            if (!later.isEmpty() && c.laterAtLine == 0)
                nameAndDeliver(later);
        });
    QString shownMember;
    QString shownTotal;
    m_onDialog = [&](ui::frmuser& u) {
        shownMember = u.cmbUser()->currentText();
        shownTotal = u.label(QStringLiteral("lblGesamt"))->text();
    };
    const auto armLater = [&](const QString& info) {
        if (!later.isEmpty() && c.laterAtLine > 0)
            nameAt(later, info, c.laterAtLine);
    };

    switch (c.during) {
    case During::SearchStore:
        nameAt(request, kStoring, c.atLine);
        armLater(kStoring);
        searchInDialog(kOther, c.eventsAsTheDialogCloses);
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
            nameAndDeliver(request);
            return c.answer;
        });
        m_window->logic().Zuvaro1_Click();
        errors::setPrompt(fixturePrompt);
        break;
    }
    }
    // What is carried out after the run, in order.
    QStringList carried;
    if (!ends)
        carried = c.laterAtLine > 0 ? QStringList{later} : QStringList{request};
    if (!ends && !later.isEmpty() && c.laterAtLine == 0)
        carried << later;
    QStringList members;
    int requests = 4; // the run's count and three pages
    for (const QString& r : carried) {
        requests += r == QLatin1String("Open") ? 4 : 1;
        if (r != QLatin1String("Open"))
            members << r;
    }
    const bool checked = carried.contains(QStringLiteral("Open"));
    waitFor([&] {
        return m_market.requests().size() >= requests && !m_window->logic().busy() &&
               m_window->logic().keptRequest().isEmpty() &&
               m_dialogs >= (members.isEmpty() ? 0 : 1);
    });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QObject::disconnect(deferredStart);
    m_onDialog = nullptr;
    errors::setEndAction(fixtureEnd);
    m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));

    // Each request came during a run.
    QStringList named{request};
    if (!later.isEmpty())
        named << later;
    QStringList arrivals;
    for (const Arrival& a : m_arrivals) {
        arrivals << a.request;
        EXPECT_TRUE(a.busy) << a.request.toStdString();
    }
    EXPECT_EQ(joined(arrivals), joined(named));
    EXPECT_EQ(ended, ends ? 1 : 0);
    EXPECT_TRUE(m_window->logic().keptRequest().isEmpty());

    // The run had ended whole, its rows listed, before the request was carried out.
    if (!carried.isEmpty()) {
        EXPECT_EQ(atDeferredRows, joined(expected));
        EXPECT_EQ(atDeferredListed, expected.size());
        ASSERT_GE(m_market.requests().size(), 5);
        const QString first = carried[0] == QLatin1String("Open") ? kStandard : carried[0];
        const QByteArray asked = "userid=" + first.toLatin1() + '&';
        EXPECT_TRUE(m_market.requests()[4].contains(asked)) << m_market.requests()[4].toStdString();
    }
    // Carried out once: each name's profile fetched and shown, "Open" checked.
    EXPECT_EQ(m_market.requests().size(), requests);
    EXPECT_EQ(m_dialogs, members.isEmpty() ? 0 : 1);
    const auto totalOf = [&](const QString& member) {
        return member == kThird ? QStringLiteral("3") : QStringLiteral("450");
    };
    if (!members.isEmpty()) {
        EXPECT_EQ(shownMember, members.last());
        EXPECT_EQ(shownTotal, totalOf(members.last()));
    }
    for (const QString& member : {kOther, kThird}) {
        SCOPED_TRACE(member.toStdString());
        if (members.contains(member))
            EXPECT_EQ(joined(m_store->read_UebersichtBewertungen(member).mid(9, 3)),
                      joined({QStringLiteral("118"), QStringLiteral("99,2%"), totalOf(member)}));
        else
            EXPECT_EQ(m_store->read_UebersichtBewertungen(member).size(), 1);
    }
    QStringList question;
    if (own || checked)
        question << kQuestion;
    EXPECT_EQ(joined(m_messages), joined(question));

    // The run's rows stay, but for a refreshed member's downloaded ratings.
    const bool refreshedRunOwner = !own && members.contains(kOther);
    const QStringList left = refreshedRunOwner ? QStringList() : expected;
    EXPECT_EQ(joined(commentsOf(runTable, runOwner)), joined(left));
    if (own) {
        EXPECT_EQ(joined(commentsOf(RatingTable::Temp, kOther)),
                  joined(members.contains(kOther) ? QStringList() : comments(earlier)));
        EXPECT_EQ(m_window->lbluser()->text(), QStringLiteral("Standard-User: hansi"));
    } else {
        EXPECT_EQ(joined(commentsOf(RatingTable::Eigen, kStandard)),
                  joined(checked ? comments(all) : QStringList()));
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
    // The list shows what is stored; a run left with "end" lists nothing more.
    if (!ends) {
        EXPECT_EQ(m_window->logic().state().lAnzahl, left.size());
        EXPECT_EQ(m_window->list()->rowCount(), 1 + qMin(qsizetype(kPageRows), left.size()));
    }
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
        RequestCase{"ShownMemberWhileTheListFills", During::ListFill, "anna_a", 1, false},
        RequestCase{"SearchedMemberCarriedOutAsTheSearchDialogCloses", During::SearchStore,
                    "anna_a", 250, false, nullptr, 0, errors::Next, true},
        RequestCase{"AnotherMemberInTheSecondBatch", During::SearchStore, "bert_b", 250, false},
        RequestCase{"OpenThenAnotherMemberTheLastWins", During::SearchStore, "Open", 1, false,
                    "bert_b", 250},
        RequestCase{"AnotherMemberDuringTheWaitingRefresh", During::SearchStore, "anna_a", 250,
                    false, "bert_b", 0},
        RequestCase{"MemberWhileTheOwnStoreReportsLeave", During::OwnStoreReport, "anna_a", 0, true,
                    nullptr, 0, errors::Leave},
        RequestCase{"MemberWhileTheOwnStoreReportsEnd", During::OwnStoreReport, "anna_a", 0, true,
                    nullptr, 0, errors::End}),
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
