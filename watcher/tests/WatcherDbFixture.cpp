/*
 * Gives a watcher test a database of its own: a config file names it, the connections are opened
 * on it, and rows go in and come back through plain SQL rather than through the code being tested.
 * Errors that reach the prompt are collected and answered with Leave, so a test can look at them
 * afterwards. The row helpers need the open connections and therefore work only between SetUp and
 * TearDown.
 */
#include "watcher/tests/WatcherDbFixture.h"

#include "common/db/tests/SqlHelpers.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherDb.h"

#include "common/db/modData.h"

namespace velmora::watcher::fakes {

const QDateTime WatcherDbFixture::kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

void WatcherDbFixture::SetUp()
{
    m_suite.writeFile(QStringLiteral("bin/config.ini"),
                      "[Main]\nDatabase=auktion.mdb\n[User]\nUsername=hansi\n");
    // Set before InitDB, so that an error while opening is recorded too; the former prompt is kept
    // for TearDown.
    m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& e) {
        m_reported.append(e);
        return short(errors::Leave);
    });
    // A failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(InitDB());
}

void WatcherDbFixture::TearDown()
{
    colAuktionen().clear();
    CloseDB2();
    db::CloseDB();
    // Put back last, so errors from closing are still recorded; the lambda holds `this` and must
    // not outlive the fixture.
    errors::setPrompt(m_oldPrompt);
}

db::Database& WatcherDbFixture::shared()
{
    return *conDB();
}

db::Database& WatcherDbFixture::categories()
{
    return *conDB2();
}

void WatcherDbFixture::run(db::Database& db, const QString& sql,
                           std::initializer_list<QVariant> values)
{
    ::velmora::test::runSql(db, sql, values);
}

QVariant WatcherDbFixture::scalar(db::Database& db, const QString& sql,
                                  std::initializer_list<QVariant> values)
{
    return ::velmora::test::scalarSql(db, sql, values);
}

void WatcherDbFixture::addRow(const Row& r)
{
    // True is stored as -1, as Visual Basic and Access do it; addCategory writes its main flag as
    // 1 instead.
    const auto flag = [](bool b) { return QVariant(qint64(b ? -1 : 0)); };
    run(shared(),
        QStringLiteral("INSERT INTO TabAuktionenWatcher (StandardUser, Artikelnummer, Verkauf, "
                       "Bezeichnung, Endet, bRedlist, bBeendet, bchecked, bneu, lBewertungV) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.user, r.item, r.seller, QString(QStringLiteral("Artikel ") + r.item),
         r.end.isValid() ? QVariant(db::dateText(r.end)) : QVariant(), flag(r.redlist),
         flag(r.ended), flag(r.checked), flag(r.neu), qint64(r.ratingV)});
}

void WatcherDbFixture::queue(const QString& user, const QString& item, const QString& eigene)
{
    run(shared(),
        QStringLiteral("INSERT INTO TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) "
                       "VALUES (?, ?, ?)"),
        {item, eigene, user});
}

void WatcherDbFixture::addCategory(qint64 number, bool main, const QString& name,
                                   const QString& austrian)
{
    run(categories(),
        QStringLiteral("INSERT INTO TabKategorien (Kategorie, Haupt, bezeichnung, ebayat) "
                       "VALUES (?, ?, ?, ?)"),
        {number, qint64(main ? 1 : 0), name, austrian.isEmpty() ? QVariant() : QVariant(austrian)});
}

QString WatcherDbFixture::stored(const QString& item, const QString& columns, const QString& user)
{
    // The columns are pasted into the SQL text, only the two values are bound. For item 4711 added
    // without an end, "Bezeichnung, Endet" gives "Artikel 4711|Null".
    db::Statement st = shared().prepare(QStringLiteral("SELECT ") + columns +
                                        QStringLiteral(" FROM TabAuktionenWatcher WHERE "
                                                       "Artikelnummer = ?1 AND StandardUser = ?2"));
    st.bind(1, item).bind(2, user);
    if (!st.step())
        return QStringLiteral("<none>");
    QStringList parts;
    for (int i = 0; i < st.columnCount(); ++i)
        parts.append(st.isNull(i) ? QStringLiteral("Null") : st.text(i));
    st.reset();
    return parts.join(QLatin1Char('|'));
}

} // namespace velmora::watcher::fakes
