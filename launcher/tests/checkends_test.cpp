#include "launcher/tests/ChecksFixture.h"

#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/scheduler/CheckScheduler.h"

#include <QDir>
#include <QFile>
#include <QTimer>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;

namespace {

// The stores a run makes on its way to its end, and how the database refuses them.
enum class Store { OwnItems, SellerItems, AuctionRow };
enum class Cause { FullFile, Abort, Fail };

struct StoreCase
{
    Store store;
    Cause cause;
    short answer;
};

// What a store needs, and what the run leaves once it has ended.
struct StoreSetup
{
    const char* table;   // where the refusal sits
    const char* when;    // the trigger's event
    const char* filler;  // a small row of another member, to fill the file
    QString stored;      // the state written whole ...
    QString notStored;   // ... or not at all
    QStringList log;     // once the run has ended
    QString afterStore;  // the run's log line that follows the store, if any
    QStringList notices; // posted by the run
    QString procedure;   // under which the refusal is reported
    bool LauncherGlobals::*nextEnabled;
    QDateTime LauncherGlobals::*nextDue;
    QString nextStarted; // the log line of the check the next tick starts
};

class RunEnds : public ChecksFixture, public ::testing::WithParamInterface<StoreCase>
{
protected:
    void SetUp() override
    {
        ChecksFixture::SetUp();
        // The run's end switches the scheduler's own timer on.
        CheckWindow::Hooks hooks;
        hooks.timerOn = [this] {
            ++m_timerOn;
            m_scheduler->timermain()->start();
        };
        remakeWindow(hooks);
        m_scheduler = std::make_unique<CheckScheduler>(*m_window);
        m_scheduler->setOnlineTest([] { return true; });
    }
    void TearDown() override
    {
        m_scheduler.reset();
        ChecksFixture::TearDown();
    }

    void dueNow(bool LauncherGlobals::*enabled, QDateTime LauncherGlobals::*due)
    {
        launcherGlobals().*enabled = true;
        launcherGlobals().*due = m_clock.now();
    }

    StoreSetup prepare(Store store)
    {
        switch (store) {
        case Store::OwnItems:
            // The listing: 4711000011 bert_bieter, 4711000012 without bids, 4711000013 carla_c.
            run(QStringLiteral(
                "insert into TabMorbeku (Morbeku, StandardUser) values ('carla_c', 'hansi')"));
            m_fake.setReply(listingPath(QStringLiteral("hansi")), page("listing_items.html"));
            dueNow(&LauncherGlobals::bEnabledQM, &LauncherGlobals::dTimeQM);
            return {"TabMorbekuEigene",
                    "before insert",
                    "insert into TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) values "
                    "('1', '0', 'otto')",
                    QStringLiteral("4711000011,4711000012,4711000013"),
                    QString(),
                    {QStringLiteral("Morbekuüberprüfung gestartet"),
                     QStringLiteral("Morbekuüberprüfung beendet")},
                    QStringLiteral("Morbekuüberprüfung beendet"),
                    {QStringLiteral("1|4711000013|carla_c|")},
                    QStringLiteral("clsQuellinBewertungen_Finished"),
                    &LauncherGlobals::bEnabledQK,
                    &LauncherGlobals::dTimeQK,
                    QStringLiteral("Verkäuferüberprüfung gestartet")};
        case Store::SellerItems:
            // The stored list repeats an item: the evaluation deletes it.
            run(QStringLiteral("insert into TabSeller (Seller, StandardUser) values ('vera', "
                               "'hansi')"));
            for (int i = 0; i < 3; ++i)
                run(QStringLiteral("insert into TabSellerArtikel (Artikelnummer, Seller, "
                                   "StandardUser) values ('7001', 'vera', 'hansi')"));
            m_fake.setReply(listingPath(QStringLiteral("vera")),
                            velmora::test::FakeMarketplace::httpOk(
                                "<table><tr><td><a href=\"/ws/eBayISAPI.dll?ViewItem&amp;"
                                "item=7001\">a</a></td></tr></table>"));
            dueNow(&LauncherGlobals::bEnabledQK, &LauncherGlobals::dTimeQK);
            return {"TabSellerArtikel",
                    "before delete",
                    nullptr,
                    QStringLiteral("0"),
                    QStringLiteral("3"),
                    {QStringLiteral("Verkäuferüberprüfung beendet subcheckqk"),
                     QStringLiteral("Verkäuferüberprüfung gestartet")},
                    QString(),
                    {},
                    QStringLiteral("deleteSellerArtikel"),
                    &LauncherGlobals::bEnabledQR,
                    &LauncherGlobals::dTimeQR,
                    QStringLiteral("Bewertungsüberprüfung gestartet")};
        case Store::AuctionRow:
            addWatcherRow(QStringLiteral("301"), QStringLiteral("2005-11-21 10:00:00"));
            m_fake.setReply(itemPath(QStringLiteral("301")), page("item_bids.html"));
            dueNow(&LauncherGlobals::bEnabledQL, &LauncherGlobals::dTimeQL);
            return {"TabAuktionenWatcher",
                    "before update",
                    "insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung) "
                    "values ('otto', '1', '')",
                    QStringLiteral("2005-11-20 19:50:10"),
                    QString(),
                    {QStringLiteral("Auktionsüberprüfung gestartet")},
                    QString(),
                    {},
                    QStringLiteral("clsQuellinBewertungen_AktuelleAuktionsdaten"),
                    &LauncherGlobals::bEnabledQM,
                    &LauncherGlobals::dTimeQM,
                    QStringLiteral("Morbekuüberprüfung gestartet")};
        }
        return {};
    }

    QString storedState(Store store)
    {
        switch (store) {
        case Store::OwnItems:
            return scalar(QStringLiteral("select group_concat(Artikelnummer) from "
                                         "TabMorbekuEigene where StandardUser = 'hansi'"))
                .toString();
        case Store::SellerItems:
            return scalar(QStringLiteral("select count(*) from TabSellerArtikel")).toString();
        case Store::AuctionRow:
            return scalar(QStringLiteral("select ifnull(letzteAktu, '') from TabAuktionenWatcher "
                                         "where Artikelnummer = '301'"))
                .toString();
        }
        return {};
    }

    // Fills the file up to a limit with rows smaller than the store's.
    void fillFile(const char* filler)
    {
        const qint64 pages = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        // PRAGMA takes no parameters; the number is our own.
        m_db.exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
        for (int i = 0; i < 100000; ++i) {
            try {
                run(QString::fromLatin1(filler));
            } catch (const db::Error& e) {
                ASSERT_EQ(e.message(), QStringLiteral("database or disk is full"));
                return;
            }
        }
        FAIL() << "the file did not fill";
    }

    void refuse(const StoreSetup& s, Cause cause)
    {
        if (cause == Cause::FullFile) {
            fillFile(s.filler);
            return;
        }
        m_db.exec(QStringLiteral("create trigger refuse ") + QLatin1String(s.when) +
                  QStringLiteral(" on ") + QLatin1String(s.table) +
                  QStringLiteral(" begin select raise(") +
                  (cause == Cause::Abort ? QStringLiteral("abort") : QStringLiteral("fail")) +
                  QStringLiteral(", 'verweigert'); end"));
    }

    void cure(Cause cause)
    {
        m_db.exec(cause == Cause::FullFile ? QStringLiteral("PRAGMA max_page_count = 1073741823")
                                           : QStringLiteral("drop trigger refuse"));
    }

    std::unique_ptr<CheckScheduler> m_scheduler;
};

TEST_P(RunEnds, ARefusedStoreIsReportedOnceAndTheRunEndsAllTheSame)
{
    const StoreCase c = GetParam();
    const StoreSetup s = prepare(c.store);
    refuse(s, c.cause);
    m_answer = c.answer;
    // Retry is the answer once the cause is gone.
    if (c.answer == errors::Retry)
        m_whileReported = [this, &c] { cure(c.cause); };

    QTimer& timer = *m_scheduler->timermain();
    timer.start();
    m_scheduler->timermain_Timer();
    ASSERT_TRUE(launcherGlobals().bAktion);
    ASSERT_TRUE(waitUntil([&] {
        return !m_reported.isEmpty() &&
               (c.answer == errors::End ? m_ended > 0 : runOver() && timer.isActive());
    }));

    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].procedure, s.procedure);
    EXPECT_TRUE(m_reported[0].description.contains(
        c.cause == Cause::FullFile ? QStringLiteral("full") : QStringLiteral("verweigert")))
        << m_reported[0].description.toStdString();
    if (c.answer == errors::End) {
        // The program ends at once: nothing further of the run.
        EXPECT_EQ(m_ended, 1);
        EXPECT_EQ(storedState(c.store), s.notStored);
        if (!s.afterStore.isEmpty()) {
            EXPECT_FALSE(logLines().contains(s.afterStore));
        }
        return;
    }
    EXPECT_EQ(m_ended, 0);
    EXPECT_EQ(storedState(c.store), c.answer == errors::Retry ? s.stored : s.notStored);
    EXPECT_EQ(logLines(), s.log);
    EXPECT_EQ(m_poster.lines(), s.notices);
    EXPECT_TRUE(runOver());
    EXPECT_TRUE(timer.isActive());

    // The next check runs at its time.
    launcherGlobals().*s.nextEnabled = true;
    launcherGlobals().*s.nextDue = m_clock.now();
    m_scheduler->timermain_Timer();
    EXPECT_TRUE(launcherGlobals().bAktion);
    EXPECT_TRUE(logLines().contains(s.nextStarted));
}

void PrintTo(const StoreCase& c, std::ostream* os);

std::vector<StoreCase> storeCases()
{
    std::vector<StoreCase> cases;
    const struct
    {
        Store store;
        std::vector<Cause> causes;
    } stores[] = {
        {Store::OwnItems, {Cause::FullFile, Cause::Abort, Cause::Fail}},
        // A delete takes no room: a full file does not refuse it.
        {Store::SellerItems, {Cause::Abort, Cause::Fail}},
        {Store::AuctionRow, {Cause::FullFile, Cause::Abort, Cause::Fail}},
    };
    for (const auto& s : stores)
        for (const Cause cause : s.causes)
            for (const short answer : {errors::Retry, errors::Next, errors::Leave, errors::End})
                cases.push_back({s.store, cause, answer});
    return cases;
}

std::string storeCaseName(const ::testing::TestParamInfo<StoreCase>& info)
{
    static const char* const stores[] = {"OwnItems", "SellerItems", "AuctionRow"};
    static const char* const causes[] = {"FullFile", "Abort", "Fail"};
    static const char* const answers[] = {"Retry", "Next", "Leave", "End"};
    return std::string(stores[int(info.param.store)]) + causes[int(info.param.cause)] +
           answers[info.param.answer];
}

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << storeCaseName(::testing::TestParamInfo<StoreCase>(c, 0));
}

INSTANTIATE_TEST_SUITE_P(Stores, RunEnds, ::testing::ValuesIn(storeCases()), storeCaseName);

} // namespace

namespace {

// Runs driven event by event, for the steps that log or store while a report
// window may open.
class DrivenEnds : public ChecksFixture
{
protected:
    void SetUp() override
    {
        ChecksFixture::SetUp();
        driveMarketplace();
        for (const char* seller : {"vera", "olga"})
            run(QStringLiteral("insert into TabSeller (Seller, StandardUser) values (?, 'hansi')"),
                {QString::fromLatin1(seller)});
    }

    // A folder in the log's place: no line can be written.
    void blockLog()
    {
        QFile::remove(checkLogFile());
        ASSERT_TRUE(QDir().mkpath(checkLogFile() + QStringLiteral("/belegt")));
    }
    void unblockLog() { QDir(checkLogFile()).removeRecursively(); }
    void refuse(const char* when, const char* table)
    {
        m_db.exec(QStringLiteral("create trigger refuse ") + QLatin1String(when) +
                  QStringLiteral(" on ") + QLatin1String(table) +
                  QStringLiteral(" begin select raise(abort, 'verweigert'); end"));
    }
    void reply301()
    {
        emit current().AktuelleAuktionsdaten(QStringLiteral("2,00"), 2, QStringLiteral("bieter"), 5,
                                             QString(), QString(), false);
    }
};

using StopStep = DrivenEnds;

// The stop step writes its line first; a line that cannot be written is
// reported and the run stops all the same.
TEST_F(StopStep, ALogLineThatCannotBeWrittenStopsTheRunAllTheSame)
{
    const struct
    {
        const char* name;
        bool closing; // the reply arrives while a close waits for the run
        short answer;
        int reports;
    } cases[] = {
        {"abort, retry", false, errors::Retry, 1},
        {"abort, next", false, errors::Next, 1},
        {"abort, leave", false, errors::Leave, 1},
        {"abort, end", false, errors::End, 1},
        // The close writes the line twice: once itself, once by the abort it makes.
        {"close, retry", true, errors::Retry, 1},
        {"close, next", true, errors::Next, 2},
        {"close, leave", true, errors::Leave, 2},
        {"close, end", true, errors::End, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unblockLog();
        m_reported.clear();
        m_ended = 0;
        launcherGlobals().bBeenden = false;
        m_window->CheckQM();
        ASSERT_TRUE(m_window->morbekuproof());
        blockLog();
        m_answer = c.answer;
        m_whileReported = [&] {
            if (c.answer == errors::Retry)
                unblockLog();
        };
        const int timerBefore = m_timerOn;
        if (c.closing) {
            launcherGlobals().bBeenden = true;
            emit current().Finished(false);
        } else {
            m_window->abortAktion();
        }
        EXPECT_EQ(m_reported.size(), c.reports);
        for (const errors::ErrorInfo& e : std::as_const(m_reported))
            EXPECT_EQ(e.number, 75);
        if (c.answer == errors::End) {
            EXPECT_EQ(m_ended, 1);
            continue;
        }
        EXPECT_EQ(m_ended, 0);
        EXPECT_TRUE(runOver());
        EXPECT_GT(m_timerOn, timerBefore);
        if (c.answer == errors::Retry) {
            EXPECT_TRUE(
                logLines().startsWith(QStringLiteral("Aktuelle Überprüfung wurde gestoppt")));
        }
    }
}

// A report window or box lets events run. The user may stop the checks while
// it is open, and the next run begin; the step that asked for the report then
// leaves that run alone.
class ReportOpen : public DrivenEnds, public ::testing::WithParamInterface<int>
{
protected:
    // What the user and the scheduler do while the window is open: stop the
    // checks (or not: a tick after a run's last request), begin the next run.
    std::function<void()> nextRun(void (CheckWindow::*entry)(), bool stop = true,
                                  std::function<void()> before = {})
    {
        return [this, entry, stop, before] {
            if (before)
                before();
            if (stop)
                m_window->abortAktion();
            (m_window.get()->*entry)();
            m_madeAtNext = m_made.size();
            m_timerAtNext = m_timerOn;
        };
    }
    void nextRunWhileReported(void (CheckWindow::*entry)(), bool unblock = false)
    {
        m_whileReported = nextRun(entry, true, [this, unblock] {
            if (unblock)
                unblockLog();
        });
    }
    // Takes a table away, so that reading it fails, and gives it back.
    void hide(const char* table)
    {
        m_db.exec(QStringLiteral("alter table ") + QLatin1String(table) +
                  QStringLiteral(" rename to Versteckt"));
    }
    std::function<void()> restore(const char* table)
    {
        return [this, table] {
            m_db.exec(QStringLiteral("alter table Versteckt rename to ") + QLatin1String(table));
        };
    }
    void watch301And302(const QString& price = {})
    {
        for (const char* item : {"301", "302"})
            addWatcherRow(QLatin1String(item), QStringLiteral("2005-11-21 10:00:00"), price);
    }
    QString stored301()
    {
        return scalar(QStringLiteral("select Preis || '|' || letzteAktu from "
                                     "TabAuktionenWatcher where Artikelnummer = '301'"))
            .toString();
    }
    void replyItems(std::initializer_list<const char*> items)
    {
        for (const char* item : items)
            emit current().SellerWant(QString::fromUtf8(item));
        emit current().Finished(false);
    }
    qsizetype m_madeAtNext = -1;
    int m_timerAtNext = -1;
};

const char* const kOpenReportCases[] = {"OwnItems",
                                        "SellerItems",
                                        "AuctionRow",
                                        "Withdrawn",
                                        "StopLogLine",
                                        "CloseLogLine",
                                        "AuctionRowRetry",
                                        "SellerErrorBox",
                                        "BidderErrorBox",
                                        "SellerCompareRead",
                                        "SellerCompareNested",
                                        "WatchedAuctionsRead",
                                        "SellersRead",
                                        "BiddersRead",
                                        "RatingsRead",
                                        "EndLogLineRetry",
                                        "AuctionRowRetryAfterTwoRuns"};

TEST_P(ReportOpen, TheRunBegunWhileTheReportIsOpenIsLeftAlone)
{
    // Each case: drive a run to a step whose report or box opens; the run that
    // begins meanwhile, and whether it still runs as it began.
    std::function<bool()> nextRuns;
    std::function<void()> thenDrive; // drives the next run one reply on, if need be
    qsizetype requestsAfterDrive = 0;
    // What the case itself shows, before and after the next run's reply.
    std::function<void()> expectNow;
    std::function<void()> expectations;
    const auto watchedAuctionsGoOn = [&] {
        nextRuns = [this] { return m_window->qlproof(); };
        // The next run's first reply asks for its second auction.
        thenDrive = [this] {
            m_db.exec(QStringLiteral("drop trigger if exists refuse"));
            reply301();
            emit current().Finished(false);
        };
        requestsAfterDrive = 1;
    };
    switch (GetParam()) {
    case 0:
        refuse("before insert", "TabMorbekuEigene");
        nextRunWhileReported(&CheckWindow::CheckQM);
        nextRuns = [this] { return m_window->morbekuproof(); };
        m_window->CheckQM();
        emit current().MorbekuWant(QStringLiteral("boese"), QStringLiteral("8001"));
        emit current().Finished(false);
        break;
    case 1:
        for (int i = 0; i < 3; ++i)
            run(QStringLiteral("insert into TabSellerArtikel (Artikelnummer, Seller, "
                               "StandardUser) values ('7001', 'vera', 'hansi')"));
        refuse("before delete", "TabSellerArtikel");
        nextRunWhileReported(&CheckWindow::CheckQK);
        nextRuns = [this] { return m_window->qkproof(); };
        m_window->CheckQK();
        emit current().SellerWant(QStringLiteral("7001"));
        emit current().Finished(false);
        break;
    case 2:
    case 3:
    case 6:
    case 16:
        // Case 16: the row stored holds a price of its own, and the run begins
        // twice over, so that the records the first failed row was read into are
        // long replaced: a retry still writes the refreshed values.
        watch301And302(GetParam() == 16 ? QStringLiteral("1,00") : QString());
        refuse("before update", "TabAuktionenWatcher");
        nextRunWhileReported(&CheckWindow::CheckQL);
        if (GetParam() == 6 || GetParam() == 16) {
            // The row is written again, once its refusal is gone.
            m_answer = errors::Retry;
            m_whileReported = [this, next = m_whileReported] {
                m_db.exec(QStringLiteral("drop trigger refuse"));
                if (GetParam() == 16)
                    next();
                next();
            };
            expectNow = [this] {
                EXPECT_EQ(stored301(), QStringLiteral("2,00|2005-11-20 19:50:10"));
            };
        }
        watchedAuctionsGoOn();
        m_window->CheckQL();
        if (GetParam() != 3)
            reply301();
        else
            emit current().Fehler(199, QStringLiteral("Ungültiger Artikel"));
        break;
    case 4:
    case 5:
        nextRunWhileReported(&CheckWindow::CheckQK, true);
        nextRuns = [this] { return m_window->qkproof(); };
        m_window->CheckQM();
        blockLog();
        if (GetParam() == 4) {
            m_window->abortAktion();
        } else {
            launcherGlobals().bBeenden = true;
            emit current().Finished(false);
        }
        break;
    case 7:
        // The seller run's last request is out and the timer on: a tick starts
        // the watched-auction check while the connection error's box stands.
        watch301And302();
        m_whileBox = nextRun(&CheckWindow::CheckQL, false);
        watchedAuctionsGoOn();
        m_window->CheckQK();
        replyItems({});
        ASSERT_FALSE(m_window->qkproof());
        emit current().Fehler(10061, QStringLiteral("Verbindung verweigert"));
        expectations = [this] {
            EXPECT_EQ(logLines(), QStringList({QStringLiteral("Verkäuferüberprüfung gestartet"),
                                               QStringLiteral("Verkäuferüberprüfung beendet "
                                                              "subcheckqk"),
                                               QStringLiteral("Auktionsüberprüfung gestartet"),
                                               QStringLiteral("Fehler beim lesen der Daten!")}));
        };
        break;
    case 8:
        // The user stops the checks while the box stands, and they begin again.
        watch301And302();
        m_whileBox = nextRun(&CheckWindow::CheckQL);
        watchedAuctionsGoOn();
        m_window->CheckQM();
        emit current().Fehler(10061, QStringLiteral("Verbindung verweigert"));
        expectations = [this] {
            EXPECT_EQ(logLines().count(QStringLiteral("Aktuelle Überprüfung wurde gestoppt")), 1);
        };
        break;
    case 9:
    case 10:
        // The last seller's stored items cannot be read; meanwhile the next
        // seller run begins with the first seller (case 10: and its reply, that
        // the marketplace does not know her, is evaluated too). The comparison
        // that waited for the read is still olga's.
        m_answer = errors::Retry;
        m_whileReported = nextRun(&CheckWindow::CheckQK, false, restore("TabSellerArtikel"));
        if (GetParam() == 10) {
            m_whileReported = [this, next = m_whileReported] {
                next();
                replyItems({"Ungültig"});
                m_madeAtNext = m_made.size();
                m_timerAtNext = m_timerOn;
            };
        }
        nextRuns = [this] { return m_window->clsQuellinBewertungen() == m_made.last(); };
        m_window->CheckQK();
        replyItems({});
        hide("TabSellerArtikel");
        replyItems({"8001", "8002"});
        expectations = [this] {
            QStringList notices;
            if (GetParam() == 10)
                notices << QStringLiteral("99| vera ist kein registriertes Mitglied bei Ebay||");
            notices << QStringLiteral("6| olga hat 2 neue Auktion(en)|olga|");
            EXPECT_EQ(m_poster.lines(), notices);
            const std::optional<SellerItems> olga = m_sellers->keptList(QStringLiteral("olga"));
            ASSERT_TRUE(olga.has_value());
            EXPECT_EQ(olga->items(), QStringList({QStringLiteral("8001"), QStringLiteral("8002")}));
            EXPECT_FALSE(m_sellers->keptList(QStringLiteral("vera")).has_value());
        };
        break;
    case 11:
        // A run's own list cannot be read at its start.
        watch301And302();
        hide("TabAuktionenWatcher");
        m_whileReported = nextRun(&CheckWindow::CheckQL, true, restore("TabAuktionenWatcher"));
        watchedAuctionsGoOn();
        m_window->CheckQL();
        break;
    case 12:
        hide("TabSeller");
        m_whileReported = nextRun(&CheckWindow::CheckQK, true, restore("TabSeller"));
        nextRuns = [this] { return m_window->qkproof(); };
        m_window->CheckQK();
        break;
    case 13:
        run(QStringLiteral("insert into TabMorbeku (Morbeku, StandardUser) values ('boese', "
                           "'hansi')"));
        hide("TabMorbeku");
        m_whileReported = nextRun(&CheckWindow::CheckQM, true, restore("TabMorbeku"));
        nextRuns = [this] { return m_window->morbekuproof(); };
        m_window->CheckQM();
        // The next run compares with the list it read.
        thenDrive = [this] {
            emit current().MorbekuWant(QStringLiteral("boese"), QStringLiteral("8001"));
            emit current().Finished(false);
        };
        expectations = [this] {
            EXPECT_EQ(m_poster.lines(), QStringList({QStringLiteral("1|8001|boese|")}));
            EXPECT_EQ(logLines().count(QStringLiteral("Morbekuüberprüfung gestartet")), 1);
        };
        break;
    case 14:
        for (int i = 0; i < 2; ++i)
            run(QStringLiteral("insert into Bewertungeneigen (Usereigen) values ('hansi')"));
        hide("Bewertungeneigen");
        m_whileReported = nextRun(&CheckWindow::CheckQR, true, restore("Bewertungeneigen"));
        nextRuns = [this] { return m_window->clsQuellinBewertungen() == m_made.last(); };
        m_window->CheckQR();
        // The next run counts from the number it read.
        thenDrive = [this] {
            emit current().AnzahlseitenBewertungen(5, 1);
            emit current().Finished(false);
        };
        expectations = [this] {
            EXPECT_EQ(m_poster.lines(), QStringList({QStringLiteral("2|3||")}));
            EXPECT_EQ(logLines().count(QStringLiteral("Bewertungsüberprüfung gestartet")), 1);
        };
        break;
    case 15:
        // The end's last log line fails, the report is answered with retry once
        // the next run has begun: the retried end is no longer that run's.
        watch301And302();
        m_answer = errors::Retry;
        nextRunWhileReported(&CheckWindow::CheckQL, true);
        watchedAuctionsGoOn();
        m_window->CheckQM();
        blockLog();
        emit current().Finished(false);
        break;
    }
    ASSERT_EQ(m_reported.size() + m_boxes.size(), 1);
    ASSERT_GE(m_madeAtNext, 0) << "no run began";
    EXPECT_TRUE(nextRuns());
    EXPECT_EQ(m_made.size(), m_madeAtNext);
    EXPECT_EQ(m_timerOn, m_timerAtNext);
    if (expectNow)
        expectNow();
    if (thenDrive) {
        thenDrive();
        EXPECT_EQ(m_made.size(), m_madeAtNext + requestsAfterDrive);
        if (requestsAfterDrive > 0) {
            EXPECT_TRUE(nextRuns());
        }
    }
    if (expectations)
        expectations();
}

INSTANTIATE_TEST_SUITE_P(Steps, ReportOpen, ::testing::Range(0, int(std::size(kOpenReportCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kOpenReportCases[info.param]);
                         });

} // namespace
