/*
 * Opens the shared database in the temporary program folder for a test and runs the test's SQL on
 * it, with prepared() binding the values for count, column and run.
 */
#include "common/data/tests/ListDb.h"

#include "common/data/Globals.h"
#include "common/db/Schema.h"

#include <gtest/gtest.h>

namespace velmora::test {

ListDb::ListDb()
{
    QString error;
    const bool opened =
        db::openSharedDatabase(m_db, m_suite.programDir() + QStringLiteral("/velmora.db"),
                               QStringLiteral("durmelka"), &error);
    EXPECT_TRUE(opened) << error.toStdString();
    data::globals().sStandardUser = QStringLiteral("ich");
}

ListDb::~ListDb()
{
    m_db.close();
    // The globals outlive the test, so they go back to their defaults for the next one.
    data::globals() = data::Globals();
}

namespace {
db::Statement prepared(db::Database& db, const QString& sql, const QStringList& values)
{
    auto st = db.prepare(sql);
    // The list counts from 0, the statement's parameters from 1.
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values.at(i));
    return st;
}
} // namespace

qint64 ListDb::count(const QString& sql, const QStringList& values)
{
    auto st = prepared(m_db, sql, values);
    // A query that yields no row gives -1, which a count(*) cannot return.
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
