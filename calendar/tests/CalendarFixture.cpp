/*
 * Gives each test its own program folder, database, fixed clock and store, and takes them down
 * afterwards. The settings are one object for the whole process, so they are reset both before the
 * ini file is read and after the test. run and scalar go through bound, which numbers the
 * placeholders from 1, and addRow builds on run.
 */
#include "calendar/tests/CalendarFixture.h"

#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/db/modData.h"

namespace velmora::calendar::test {

void CalendarFixture::SetUp()
{
    m_suite = std::make_unique<velmora::test::TempSuite>();
    m_clock = std::make_unique<velmora::test::FakeClock>(
        QDateTime(QDate(2026, 12, 13), QTime(9, 15)));
    m_suite->writeFile(QStringLiteral("bin/config.ini"),
                       "[Main]\r\nDatabase=shared.db\r\n[User]\r\nUsername=hansi\r\n");
    const QString path = m_suite->programDir() + QStringLiteral("/shared.db");
    ASSERT_TRUE(db::openSharedDatabase(m_db, path, db::databasePassword()));
    settings() = Settings{};
    fnGetPfadeFaktorFromINI();
    m_store = std::make_unique<CalendarStore>(m_db);
    // An empty yield keeps the event loop from running between the rows of a calendar read.
    m_store->setYield([] {});
}

void CalendarFixture::TearDown()
{
    // Taken down from user to used: the store works on m_db, and the folder holding the database
    // file goes last.
    m_store.reset();
    db::CloseDB();
    m_db.close();
    settings() = Settings{};
    m_clock.reset();
    m_suite.reset();
}

db::Statement CalendarFixture::bound(const QString& sql, std::initializer_list<QVariant> values)
{
    db::Statement st = m_db.prepare(sql);
    int i = 1;
    for (const QVariant& v : values)
        st.bind(i++, v);
    return st;
}

void CalendarFixture::run(const QString& sql, std::initializer_list<QVariant> values)
{
    bound(sql, values).exec();
}

QVariant CalendarFixture::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    db::Statement st = bound(sql, values);
    // A query without a row gives an invalid QVariant; the value is fetched before the reset ends
    // the row.
    const QVariant out = st.step() ? st.value(0) : QVariant();
    st.reset();
    return out;
}

void CalendarFixture::addRow(const Row& r)
{
    // Flags go in as -1 for true and 0 for false, and the title follows from the number: item 123
    // is called "Titel 123".
    run(QStringLiteral("INSERT INTO TabAuktionenWatcher (Artikelnummer, Bezeichnung, Endet, "
                       "Verkauf, StandardUser, bKalender, bebaycancel, letzteAktu, Sofortkaufen, "
                       "bTikora, bBeendet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
        {r.item, QString(QStringLiteral("Titel ") + r.item), r.end, r.seller, r.user, r.kalender ? -1 : 0,
         r.cancelled ? -1 : 0, r.lastUpdate, QStringLiteral("5,00")});
}

} // namespace velmora::calendar::test
