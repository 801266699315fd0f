/*
 * Test fixture with a new database in the suite's program folder, holding the empty list tables,
 * and the user name "ich" in the globals. The constructor sets all of this up and the destructor
 * undoes the shared part. The helpers count, column and run send their SQL through prepared, so
 * tests pass values as parameters in the order of the placeholders.
 */
#include "ListDb.h"

#include "Globals.h"

#include <gtest/gtest.h>

namespace velmora::test {

ListDb::ListDb()
{
    db::OpenOptions options;
    options.create = true;
    QString error;
    const bool opened = m_db.open(m_suite.programDir() + QStringLiteral("/velmora.db"),
                                  QStringLiteral("durmelka"), options, &error);
    // ASSERT_TRUE returns from its function and cannot stand in a constructor, so the failure is
    // recorded here with the error text.
    EXPECT_TRUE(opened) << error.toStdString();
    m_db.exec(QStringLiteral(
        "CREATE TABLE TabSeller (Seller TEXT COLLATE NOCASE, StandardUser TEXT COLLATE NOCASE);"
        "CREATE TABLE TabSellerArtikel (Artikelnummer TEXT COLLATE NOCASE, "
        "  Seller TEXT COLLATE NOCASE, StandardUser TEXT COLLATE NOCASE);"
        "CREATE TABLE TabMorbeku (Morbeku TEXT COLLATE NOCASE, StandardUser TEXT COLLATE NOCASE);"
        "CREATE TABLE TabMorbekuEigene (Artikelnummer TEXT COLLATE NOCASE, "
        "  StandardUser TEXT COLLATE NOCASE, Eigene TEXT COLLATE NOCASE);"
        "CREATE TABLE tabUser (Usernamen TEXT COLLATE NOCASE);"
        "CREATE TABLE Bewertungeneigen (Bewertungszahl INTEGER, Bewertungstext TEXT, KV TEXT,"
        "  Datum TEXT, Ebayuser TEXT, Artikel TEXT, Usereigen TEXT COLLATE NOCASE);"
        "CREATE TABLE TabAuktionenWatcher (tabid INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  Artikelnummer TEXT COLLATE NOCASE, StandardUser TEXT COLLATE NOCASE);"
        "CREATE TABLE TabKategorien (Kategorie INTEGER, Haupt INTEGER,"
        "  bezeichnung TEXT COLLATE NOCASE, ebayat TEXT(50) COLLATE NOCASE);"));
    launcher::globals().sStandardUser = QStringLiteral("ich");
}

ListDb::~ListDb()
{
    m_db.close();
    // The globals outlive the fixture; without this reset the user name would reach the next test.
    launcher::globals() = launcher::Globals();
}

namespace {
db::Statement prepared(db::Database& db, const QString& sql, const QStringList& values)
{
    auto st = db.prepare(sql);
    // Parameters count from 1, the list from 0: values.at(0) goes to parameter 1.
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values.at(i));
    return st;
}
} // namespace

qint64 ListDb::count(const QString& sql, const QStringList& values)
{
    auto st = prepared(m_db, sql, values);
    // No row gives -1, which a test can tell from a real count of 0.
    const qint64 n = st.step() ? st.number(0) : -1;
    st.reset();
    return n;
}

QStringList ListDb::column(const QString& sql, const QStringList& values)
{
    auto st = prepared(m_db, sql, values);
    QStringList out;
    while (st.step())
        out.append(st.text(0));
    return out;
}

void ListDb::run(const QString& sql, const QStringList& values)
{
    prepared(m_db, sql, values).exec();
}

} // namespace velmora::test
