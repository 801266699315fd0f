// The parsers behind a real socket: the fake marketplace serves the
// hand-made pages and clsEbay raises what the parsers found.

#include "RecordingSink.h"

#include "FakeMarketplace.h"
#include "TempSuite.h"
#include "clsEbay.h"
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::quellin;
using velmora::test::FakeMarketplace;

namespace {

// Points the marketplace settings at a local fake server, so that clsEbay runs its request, the
// parsing and its signals as one chain. The fake is a member and so exists before SetUp runs,
// which needs its host and port.
class PagesThroughSocket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The four roles share one server, so a page set as the default reply answers whichever
        // role a request goes to; the value names come out as ItemHost, ItemPort and so on.
        for (const char* role : {"Item", "Rating", "Listing", "Refresh"}) {
            const QString key = QStringLiteral("SOFTWARE\\QUOR GMBH\\Server");
            registry::write(registry::Hive::LocalMachine, key,
                            QLatin1String(role) + QLatin1String("Host"), fake.host());
            registry::write(registry::Hive::LocalMachine, key,
                            QLatin1String(role) + QLatin1String("Port"),
                            QString::number(fake.port()));
        }
    }

    // ASSERT_TRUE leaves this helper, not the calling test: with a missing page the failure is
    // recorded and the test goes on without a reply set.
    void serve(const char* name)
    {
        QFile f(QStringLiteral(VELMORA_PARSER_FIXTURES "/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fake.setDefaultReply(f.readAll());
    }

    // Keeps the event loop turning for up to 5000 ms, as a blocking wait would hold back the
    // events the awaited signals depend on. The condition is asked once more at the end, so one
    // met in the last pass still counts.
    static bool waitUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    velmora::test::TempSuite suite;
    FakeMarketplace fake;
};

} // namespace

TEST_F(PagesThroughSocket, ItemPageBecomesAuktionsdaten)
{
    serve("item_onebid.html");
    clsEbay e;
    QStringList log;
    QObject::connect(&e, &clsEbay::Auktionsdaten,
                     [&](const QString& title, const QString& preis, const QString&, qint32 gebote,
                         const QString& verk, qint32, const QString& hb, qint32, const QString&,
                         const QString& sofort, const QString&, const Kategorien& k, bool beendet) {
                         // Each arg call fills the lowest markers still open, so the calls must
                         // follow the order %1 to %8. Of the categories just the first is logged.
                         log << QStringLiteral("Auktionsdaten %1|%2|%3|%4|%5|%6|%7|%8")
                                    .arg(title, preis)
                                    .arg(gebote)
                                    .arg(verk, hb, sofort)
                                    .arg(k[0])
                                    .arg(beendet);
                     });
    QObject::connect(&e, &clsEbay::Fehler,
                     [&](qint16 n, const QString&) { log << QStringLiteral("Fehler %1").arg(n); });
    QObject::connect(&e, &clsEbay::Finished,
                     [&](bool a) { log << QStringLiteral("Finished %1").arg(a); });
    e.GetAuktionsdaten(QStringLiteral("4711000003"));
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (QStringList{QString::fromUtf8("Auktionsdaten Modelleisenbahn Spur H0|5,00|1|"
                                                  "otto_bahn|paul_privat|25,00|180250|0"),
                                QStringLiteral("Finished 0")}));
    EXPECT_TRUE(e.bgeladen());
}

TEST_F(PagesThroughSocket, AbortFromARowHandlerStopsTheWalk)
{
    serve("ratings_member.html");
    clsEbay e;
    QStringList log;
    QObject::connect(&e, &clsEbay::BewertungenText, [&](const QString& row) {
        // Field 4, counted from 0, tells the rows apart. The size test can hold once at most,
        // because the Finished raised by the abort makes the log longer than 2.
        log << row.section(QStringLiteral("#//#"), 4, 4);
        if (log.size() == 2)
            e.AbortDownload();
    });
    QObject::connect(&e, &clsEbay::Finished,
                     [&](bool a) { log << QStringLiteral("Finished %1").arg(a); });
    qint32 anzahl = 25;
    e.GetBewertungenNeu(QStringLiteral("anna_a"), 1, anzahl);
    // Waits for the second Finished, so that a row delivered after the abort would already be in
    // the log when it is compared.
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("Finished 1")) == 2; }));
    // The abort raises Finished at once; the walk ends after the row it was
    // raised from and the transport's Finished follows.
    EXPECT_EQ(log, (QStringList{QStringLiteral("kai_kauf"), QStringLiteral("max_mueller"),
                                QStringLiteral("Finished 1"), QStringLiteral("Finished 1")}));
}
