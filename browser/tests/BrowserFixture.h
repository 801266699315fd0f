#pragma once

#include "testsupport/FakeClock.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::browser::test {

// One item page as the marketplace writes it.
struct ItemPage
{
    QString nr = QStringLiteral("4711000001");
    QString title = QStringLiteral("Alte Taschenuhr aus Silber");
    QString price = QStringLiteral("EUR") + QChar(0xA0) + QStringLiteral("12,50");
    QString end = QStringLiteral("20.11.05 18:30:00 MESZ");
    QString seller = QStringLiteral("vera_verkauf");
    QString bidder = QStringLiteral("hans_bieter");
    bool ended = false;
};
QByteArray itemPage(const ItemPage& page);

// One article of a result page; the title may hold commas.
struct ResultItem
{
    QString nr;
    QString title;
    QString priceHead = QStringLiteral("<b>EUR</b>12"); // before the decimal comma
    QString priceTail = QStringLiteral("50 ");           // after it
    QString bids = QStringLiteral("3");
    QString time = QStringLiteral("2T 05:30");
};
QString dsiCall(const ResultItem& item);
// A result page: title, the page counter and the calls in a script of the body.
QByteArray resultPage(const QList<ResultItem>& items, const QString& title = QStringLiteral(
                                                          "Finden Sie Uhren bei eBay"));
QList<ResultItem> numberedItems(int count);

// The whole answer for a page body (Windows-1252).
QByteArray answer(const QString& html);

// A program folder with config.ini, the marketplace servers on the fake, and
// the shared encrypted database opened through the program's own start.
class BrowserFixture : public ::testing::Test
{
public:
    // Runs the event loop until `done` holds or the bound passes; the web
    // engine's first page in a process may take long on a busy machine.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

protected:
    void SetUp() override;
    void TearDown() override;

    void writeConfig(const QString& extra = QString());
    // The rows of a statement as lists of column values.
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});

    std::unique_ptr<velmora::test::TempSuite> suite;
    std::unique_ptr<velmora::test::FakeMarketplace> market;
    std::unique_ptr<velmora::test::FakeClock> clock;
};

} // namespace velmora::browser::test
