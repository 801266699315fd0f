#include "watcher/tests/WatcherDbFixture.h"

#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSql.h"

#include "common/db/DbSettings.h"
#include "common/db/modData.h"

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class PagingTest : public WatcherDbFixture
{
protected:
    // Rows that tie in every sort column, with Nulls, letters of both cases,
    // red-listed rows inside the ended window and another member's rows.
    void addTiedRows()
    {
        const QVariant none;
        const QVariant names[] = {none, QStringLiteral("apfel"), QStringLiteral("Apfel"),
                                  QStringLiteral("birne"), QStringLiteral("BIRNE")};
        const QVariant bidders[] = {none, QStringLiteral("anna"), QStringLiteral("Otto")};
        const QVariant icons[] = {none, qint64(0), qint64(1), qint64(2)};
        for (int i = 0; i < 70; ++i) {
            const bool red = i % 9 == 4;
            const QVariant end =
                i % 11 == 3 ? none
                            : QVariant(db::dateText(kNow.addSecs((red ? -3600 : 3600) * (i % 4))));
            run(shared(),
                QStringLiteral("INSERT INTO TabAuktionenWatcher (StandardUser, Artikelnummer, "
                               "Verkauf, Bezeichnung, Endet, \"Höchstbieter\", lIcon, bneu, "
                               "bRedlist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {i % 10 == 7 ? QStringLiteral("grete") : QStringLiteral("hansi"),
                 QString::number(5000 + i), i % 3 == 0 ? QStringLiteral("hansi") : QStringLiteral("otto"),
                 names[i % 5], end, bidders[i % 3], icons[i % 4], qint64(i % 2 ? -1 : 0),
                 qint64(red ? -1 : 0)});
        }
    }

    static QStringList items(db::Statement& st)
    {
        QStringList out;
        while (st.step())
            out << st.text(sql::cArtikelnummer);
        return out;
    }

    // The page from the reader, and whether it read on from a known row.
    static std::pair<QStringList, bool> readerPage(const sql::View& v, long offset, long limit)
    {
        sql::PageReader reader(v, offset, limit);
        QStringList out;
        while (reader.step())
            out << reader.row().text(sql::cArtikelnummer);
        return {out, reader.fromKey()};
    }
};

// Forward, back and by jumps, every page read on from a known row holds the
// rows the skipping query gives, in its order, for every view and sort order.
TEST_F(PagingTest, PagesFromKnownRowsMatchTheSkippingQuery)
{
    addTiedRows();
    constexpr long kPage = 6;
    for (const QString& sort : sql::sortTexts()) {
        for (const qint32 flag : {All, Own, Others, Ended, Seller, SellerEnded}) {
            SCOPED_TRACE(QString(sort + QStringLiteral(" / ") + QString::number(flag)).toStdString());
            const sql::View v = sql::view(flag, QStringLiteral("otto"), sort);
            db::Statement whole = sql::pageStatement(v, 0, -1);
            const QStringList all = items(whole);
            ASSERT_FALSE(all.isEmpty());
            const long size = long(all.size());
            std::vector<long> offsets;
            for (long o = 0; o < size + kPage; o += kPage)
                offsets.push_back(o); // on to past the end
            for (long o = (size / kPage) * kPage; o >= 0; o -= kPage)
                offsets.push_back(o); // and back
            offsets.insert(offsets.end(), {3, size - 2, 1, kPage + 1});
            for (const long offset : offsets) {
                SCOPED_TRACE(offset);
                db::Statement skipping = sql::pageStatement(v, offset, kPage);
                const auto [page, fromKey] = readerPage(v, offset, kPage);
                EXPECT_EQ(page, items(skipping));
                EXPECT_EQ(page, all.mid(offset, kPage));
                EXPECT_EQ(fromKey, offset >= kPage);
            }
        }
    }
}

// A change by this program or another one leaves no row read on from an old key.
TEST_F(PagingTest, AChangeForgetsTheKnownRows)
{
    addTiedRows();
    const sql::View v = sql::view(All, QString(), sql::sortTexts().first());
    const auto expectPage = [&](long offset, bool fromKey) {
        db::Statement skipping = sql::pageStatement(v, offset, 5);
        const auto [page, usedKey] = readerPage(v, offset, 5);
        EXPECT_EQ(page, items(skipping));
        EXPECT_EQ(usedKey, fromKey);
    };
    expectPage(0, false);
    expectPage(5, true);
    // The first row moves to the end through the watcher's own connection.
    run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET Endet = '2099-01-01 00:00:00' "
                                 "WHERE Artikelnummer = '5000'"));
    expectPage(5, false);
    expectPage(10, true);
    // Another program's connection takes a row away.
    db::Database other;
    ASSERT_TRUE(other.open(db::databasePath(), db::databasePassword()));
    db::Statement del = other.prepare(
        QStringLiteral("DELETE FROM TabAuktionenWatcher WHERE Artikelnummer = ?1"));
    del.bind(1, QStringLiteral("5002"));
    del.exec();
    expectPage(10, false);
    // A different view knows none of them.
    const sql::View own = sql::view(Own, QString(), sql::sortTexts().first());
    sql::PageReader reader(own, 10, 5);
    EXPECT_FALSE(reader.fromKey());
}

} // namespace
