/*
 * Checks the database wrapper on real encrypted files: opening with a key, binding and reading
 * values, nested transactions, the statement cache, and what happens to work after SQLite has
 * rolled a transaction back by itself. Each test gets a fixture with its own directory and creates
 * the table t there through openNew. Scopes matter throughout, since leaving a block is what rolls
 * back an uncommitted Transaction or hands a cached Statement back. SQLite's own header supplies
 * the error codes and the raw statement type whose address shows whether a statement was reused.
 */
#include "common/db/Database.h"

// SQLCipher's header declares its key functions under this macro, so it has to be defined before
// the include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace velmora::db;

namespace {

// googletest builds a new fixture for each test, so no file is shared between them. The Database
// objects are locals of the test bodies and close before the directory is removed.
class DbWrapperTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("test.db")); }

    // A failed ASSERT leaves just this helper and the test runs on, with the failure recorded.
    void openNew(Database& db, const QString& key = QStringLiteral("geheim"))
    {
        OpenOptions o;
        o.create = true;
        o.initialise = [](Database& d) {
            // NOCASE on name carries over to comparisons and to an index on the column; several
            // tests rely on 'a' and 'A' being equal.
            d.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "name TEXT COLLATE NOCASE, n INTEGER, b INTEGER, d DATETIME)"));
        };
        QString error;
        ASSERT_TRUE(db.open(path(), key, o, &error)) << error.toStdString();
    }

    // The one number a query gives.
    static qint64 number(Database& db, const QString& sql)
    {
        Statement s = db.prepare(sql);
        s.step();
        return s.number(0);
    }
    static qint64 rows(Database& db)
    {
        return number(db, QStringLiteral("SELECT count(*) FROM t"));
    }

    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(DbWrapperTest, NewFileIsEncryptedAndOnlyTheKeyOpensIt)
{
    {
        Database db;
        openNew(db);
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
    }
    const QByteArray bytes = readAll(path());
    // An empty result from readAll would pass the next check unnoticed. The header of a plain
    // SQLite file is 16 bytes long, the text below and a closing zero byte.
    ASSERT_GE(bytes.size(), 16);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));

    Database wrong;
    QString error;
    // SQLCipher accepts any key at first and notices a wrong one when it reads a page, so open()
    // itself must read something to be able to fail here.
    EXPECT_FALSE(wrong.open(path(), QStringLiteral("falsch"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(wrong.isOpen());
    // The failed attempt must leave the file byte for byte as it was, and no side files next to
    // it.
    EXPECT_EQ(readAll(path()), bytes);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-shm")));

    Database right;
    ASSERT_TRUE(right.open(path(), QStringLiteral("geheim")));
    Statement s = right.prepare(QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("x"));
}

TEST_F(DbWrapperTest, MissingFileOpensOnlyWithCreate)
{
    Database db;
    EXPECT_FALSE(db.open(path(), QStringLiteral("geheim")));
    EXPECT_FALSE(QFile::exists(path()));
    OpenOptions create;
    create.create = true;
    // SQLite takes an empty file name as a request for a temporary database, so without a check of
    // its own the wrapper would succeed here and lose the data at close.
    EXPECT_FALSE(db.open(QString(), QStringLiteral("geheim"), create));

    // A file whose creation stopped before its tables is set up at the next open.
    ASSERT_TRUE(db.open(path(), QStringLiteral("geheim"), create));
    // The open above had no initialise callback, so the file now exists without t. openNew passes
    // the callback for the same path and key.
    db.close();
    openNew(db);
    EXPECT_TRUE(db.tableExists(QStringLiteral("t")));
}

TEST_F(DbWrapperTest, ValuesRoundTripByIndexAndName)
{
    Database db;
    openNew(db);
    const QString hostile[] = {QStringLiteral("O'Brien"), QStringLiteral("x'; DROP TABLE t; --"),
                               QStringLiteral("Höchstbieter \"€\"")};
    // Named and numbered parameters share one numbering: :name is 1, ?2 is 2, :b is 3 and :d is 4.
    Statement ins = db.prepare(
        QStringLiteral("INSERT INTO t (name, n, b, d) VALUES (:name, ?2, :b, :d)"));
    const QDateTime when(QDate(2005, 12, 24), QTime(18, 5, 9));
    for (const QString& name : hostile) {
        // A name may be given with its colon, without a prefix, or with another one, as @d for :d.
        // The statement runs three times with no reset in between.
        ins.bind(":name", name).bind(2, 42).bind("b", true).bind("@d", when);
        EXPECT_EQ(ins.exec(), 1);
    }
    EXPECT_EQ(db.lastInsertId(), 3);

    Statement sel = db.prepare(QStringLiteral("SELECT name, n, b, d FROM t ORDER BY id"));
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(sel.step());
        EXPECT_EQ(sel.text("NAME"), name);
        EXPECT_EQ(sel.number(1), 42);
        EXPECT_EQ(sel.number(2), -1); // True is stored as -1
        EXPECT_TRUE(sel.flag("b"));
        EXPECT_EQ(sel.text(3), QStringLiteral("2005-12-24 18:05:09"));
        EXPECT_EQ(sel.date(3), when);
    }
    EXPECT_FALSE(sel.step());
    // Text compares without regard to case.
    Statement q = db.prepare(QStringLiteral("SELECT count(*) FROM t WHERE name = ?"));
    q.bind(1, QStringLiteral("o'brien"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.number(0), 1);

    // An unknown parameter name must throw; passed over, it would store NULL without a word.
    EXPECT_THROW(ins.bind("nosuch", 1), Error);
    EXPECT_THROW(db.prepare(QStringLiteral("SELEC nonsense")), Error);

    // Column names without regard to case, beyond ASCII too.
    Statement named = db.prepare(
        QStringLiteral("SELECT name AS \"Höchstbieter\", n AS Gebote, b AS \"Ärger\" FROM t"));
    // SQLite's own NOCASE folds ASCII letters alone and would not match Ö with ö, so the lookup
    // needs Unicode folding.
    EXPECT_EQ(named.columnIndex(QStringLiteral("HÖCHSTBIETER")), 0);
    EXPECT_EQ(named.columnIndex(QStringLiteral("höchstbieter")), 0);
    EXPECT_EQ(named.columnIndex(QStringLiteral("gebote")), 1);
    EXPECT_EQ(named.columnIndex(QStringLiteral("ärger")), 2);
    // Folding case must not strip the umlaut, and the beginning of a name is no match either. A
    // missing column gives -1 and does not throw.
    EXPECT_EQ(named.columnIndex(QStringLiteral("Hochstbieter")), -1);
    EXPECT_EQ(named.columnIndex(QStringLiteral("Gebot")), -1);
}

TEST_F(DbWrapperTest, NullReadsAsEmptyZeroFalseAndMissingDate)
{
    Database db;
    openNew(db);
    Statement ins = db.prepare(QStringLiteral("INSERT INTO t (name, n, b, d) VALUES (?, ?, ?, ?)"));
    // An invalid QVariant and a null QDateTime must be stored as NULL, the same as bindNull.
    ins.bindNull(1).bind(2, QVariant()).bindNull(3).bind(4, QDateTime());
    ins.exec();
    Statement sel = db.prepare(QStringLiteral("SELECT name, n, b, d FROM t"));
    ASSERT_TRUE(sel.step());
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(sel.isNull(c)) << c;
    EXPECT_EQ(sel.text(0), QString());
    EXPECT_TRUE(sel.text(0).isEmpty());
    EXPECT_EQ(sel.number(1), 0);
    EXPECT_FALSE(sel.flag(2));
    // A missing date reads as this fixed day and not as an invalid QDateTime, so a caller that
    // must tell the two apart has to ask isNull(). value() keeps the difference by giving an
    // invalid QVariant.
    EXPECT_EQ(sel.date(3), QDateTime(QDate(1970, 11, 19), QTime(0, 0)));
    EXPECT_FALSE(sel.value(0).isValid());
}

TEST_F(DbWrapperTest, TransactionRollsBackUnlessCommitted)
{
    Database db;
    openNew(db);
    auto count = [&] { return rows(db); };
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
        EXPECT_EQ(db.changes(), 1);
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    {
        // Inside an open one: the inner rollback undoes only its own rows, the
        // inner commit waits for the outer one, and the outer rollback takes all.
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('b')"));
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('c')"));
        }
        // 'a' from before and 'b' of the outer transaction; 'c' went with the inner one.
        EXPECT_EQ(count(), 2);
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('d')"));
            inner.commit();
        }
        // 'a', 'b' and 'd'. The committed 'd' is visible on this connection but still depends on
        // the outer transaction.
        EXPECT_EQ(count(), 3);
    }
    EXPECT_EQ(count(), 1);
    {
        Transaction outer(db);
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('e')"));
            inner.commit();
        }
        outer.commit();
    }
    // 'a' and 'e': here both levels committed, so the inner row is stored.
    EXPECT_EQ(count(), 2);
    {
        // A transaction begun afterwards is a real one again.
        Transaction tx(db);
        // Had the nesting above not been fully unwound, this would be taken for an inner
        // transaction and its end would not undo the row.
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('f')"));
    }
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(db.tableExists(QStringLiteral("T")));
    EXPECT_TRUE(db.columnExists(QStringLiteral("t"), QStringLiteral("NAME")));
    EXPECT_FALSE(db.columnExists(QStringLiteral("t"), QStringLiteral("nope")));
}

TEST_F(DbWrapperTest, CachedStatementIsReusedWithItsBindingsCleared)
{
    Database db;
    openNew(db);
    const QString insert = QStringLiteral("INSERT INTO t (name, n) VALUES (?1, ?2)");
    sqlite3_stmt* first = nullptr;
    {
        Statement st = db.cached(insert);
        // The raw handle is kept just to be compared by address after the wrapper has gone back to
        // the cache.
        first = st.handle();
        st.bind(1, QStringLiteral("a")).bind(2, 1).exec();
    }
    EXPECT_EQ(db.cachedCount(), 1);
    {
        // The same statement comes back, with no value left from its last use.
        Statement st = db.cached(insert);
        EXPECT_EQ(st.handle(), first);
        // Parameter 2 is left unbound on purpose: it has to arrive as NULL and not as the 1 of the
        // last use, which isNull(1) checks below.
        st.bind(1, QStringLiteral("b")).exec();
    }
    const QString select = QStringLiteral("SELECT name, n FROM t ORDER BY id");
    // The second round gets the statement the first one ran to its end, so it must have been reset
    // on the way back.
    for (int round = 0; round < 2; ++round) {
        Statement st = db.cached(select);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), QStringLiteral("a"));
        EXPECT_EQ(st.number(1), 1);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), QStringLiteral("b"));
        EXPECT_TRUE(st.isNull(1));
        EXPECT_FALSE(st.step());
    }
    // A statement left in the middle of its rows starts from the first one.
    {
        Statement st = db.cached(select);
        ASSERT_TRUE(st.step());
    }
    Statement again = db.cached(select);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.text(0), QStringLiteral("a"));
}

TEST_F(DbWrapperTest, CachedTextInUseTwiceGetsTwoStatements)
{
    Database db;
    openNew(db);
    // Each temporary goes back to the cache at the end of its full expression, so the three rounds
    // can share one statement.
    for (const char* name : {"a", "b", "c"})
        db.cached(QStringLiteral("INSERT INTO t (name) VALUES (?)")).bind(1, name).exec();
    const QString byId = QStringLiteral("SELECT name FROM t WHERE id >= ? ORDER BY id");
    QStringList pairs;
    {
        Statement outer = db.cached(byId);
        outer.bind(1, 1);
        while (outer.step()) {
            // The text is already lent to outer. Sharing its statement would overwrite the bound 1
            // with 3 and move its position; with one of its own, outer walks a, b, c while inner
            // finds c each time.
            Statement inner = db.cached(byId);
            EXPECT_NE(inner.handle(), outer.handle());
            inner.bind(1, 3);
            ASSERT_TRUE(inner.step());
            pairs << outer.text(0) + inner.text(0);
        }
    }
    EXPECT_EQ(pairs, QStringList({QStringLiteral("ac"), QStringLiteral("bc"),
                                  QStringLiteral("cc")}));
    // One statement per text waits afterwards; the second one was finalized.
    EXPECT_EQ(db.cachedCount(), 2);
}

TEST_F(DbWrapperTest, CacheGoesWithTheConnection)
{
    Database db;
    openNew(db);
    const QString count = QStringLiteral("SELECT count(*) FROM t");
    db.cached(count).step();
    // A lent statement does not count as cached, so the next line sees just the count query. This
    // one is still out when the connection closes.
    Statement lent = db.cached(QStringLiteral("SELECT name FROM t"));
    EXPECT_EQ(db.cachedCount(), 1);
    db.close();
    EXPECT_EQ(db.cachedCount(), 0);
    EXPECT_THROW(db.cached(count), Error);
    // Coming back after the close, the lent statement is finalized, not kept.
    lent = Statement();

    ASSERT_TRUE(db.open(path(), QStringLiteral("geheim")));
    db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
    // The same text must be compiled anew for the new connection, as a statement kept from before
    // would belong to the closed one.
    Statement st = db.cached(count);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.number(0), 1);
}

TEST_F(DbWrapperTest, SchemaChangesReachCachedStatements)
{
    Database db;
    openNew(db);
    const QString all = QStringLiteral("SELECT * FROM t");
    db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
    {
        Statement st = db.cached(all);
        EXPECT_EQ(st.columnCount(), 5);
    }
    // Our own schema change drops the cache; other text keeps it.
    db.exec(QStringLiteral("UPDATE t SET n = 1; PRAGMA synchronous=NORMAL"));
    db.cached(QStringLiteral("SELECT n FROM t")).step();
    EXPECT_EQ(db.cachedCount(), 2);
    // The schema change stands second in the text, so looking at the first word alone would miss
    // it. The cache is emptied and the next line puts one statement back; kept, it would still
    // hold 2.
    db.exec(QStringLiteral("UPDATE t SET n = 2; ALTER TABLE t ADD COLUMN e INTEGER"));
    db.cached(QStringLiteral("SELECT n FROM t")).step();
    EXPECT_EQ(db.cachedCount(), 1);
    {
        Statement st = db.cached(all);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.columnCount(), 6);
    }
    // Another connection's change is found by SQLite at the next step.
    Database other;
    // This change does not pass through db, so its cache keeps the statement compiled for 6
    // columns.
    ASSERT_TRUE(other.open(path(), QStringLiteral("geheim")));
    other.exec(QStringLiteral("ALTER TABLE t ADD COLUMN f TEXT DEFAULT 'neu'"));
    Statement st = db.cached(all);
    // SQLite compiles the statement again during the step, so the column count is right only
    // afterwards. Column names have to be looked up afresh then too, or "f" would not be found.
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnCount(), 7);
    EXPECT_EQ(st.text("f"), QStringLiteral("neu"));
}

TEST_F(DbWrapperTest, FailedCachedStatementLeavesTheCacheUsable)
{
    Database db;
    openNew(db);
    db.exec(QStringLiteral("CREATE UNIQUE INDEX ixName ON t (name)"));
    const QString insert = QStringLiteral("INSERT INTO t (name) VALUES (?)");
    db.cached(insert).bind(1, "a").exec();
    // 'A' equals 'a' in the NOCASE index and breaks its uniqueness. The exception destroys the
    // lent statement, which must come back reset for the insert of "b" to work.
    EXPECT_THROW(db.cached(insert).bind(1, "A").exec(), Error);
    EXPECT_EQ(db.cachedCount(), 1);
    db.cached(insert).bind(1, "b").exec();
    // Text that does not compile throws and leaves nothing behind.
    EXPECT_THROW(db.cached(QStringLiteral("SELECT nope FROM t")), Error);
    EXPECT_EQ(db.cachedCount(), 1);
    Statement st = db.cached(QStringLiteral("SELECT group_concat(name) FROM t"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("a,b"));
}

TEST_F(DbWrapperTest, JoinedTransactionLeavesTheOuterOneInCharge)
{
    Database db;
    openNew(db);
    auto count = [&] { return rows(db); };
    {
        // Alone it is a transaction of its own.
        Transaction tx(db, Transaction::Nesting::Join);
        db.cached(QStringLiteral("INSERT INTO t (name) VALUES ('a')")).exec();
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction outer(db);
        db.cached(QStringLiteral("INSERT INTO t (name) VALUES ('b')")).exec();
        {
            Transaction joined(db, Transaction::Nesting::Join);
            db.cached(QStringLiteral("INSERT INTO t (name) VALUES ('c')")).exec();
            joined.commit();
        }
        {
            // Left without its commit, it undoes nothing of the outer one's work.
            Transaction joined(db, Transaction::Nesting::Join);
        }
        // 'b' and 'c'. A savepoint in place of the join would look the same here; the difference
        // is that a joined transaction has no rollback point of its own.
        EXPECT_EQ(count(), 2);
        outer.commit();
    }
    EXPECT_EQ(count(), 2);
    {
        Transaction outer(db);
        {
            Transaction joined(db, Transaction::Nesting::Join);
            db.cached(QStringLiteral("INSERT INTO t (name) VALUES ('d')")).exec();
            joined.commit();
        }
    }
    // 'd' is gone although the joined transaction committed it, because the outer one ended
    // without a commit.
    EXPECT_EQ(count(), 2);
}

// After SQLite undid a transaction of ours by itself, a plain statement of the
// work that went on would run in autocommit and be stored alone; every way of
// writing fails instead and leaves nothing, reads still run, and the work of
// the transaction is gone whole.
TEST_F(DbWrapperTest, WritesAfterSqliteUndidOurTransactionFailAndStoreNothing)
{
    Database db;
    openNew(db);
    db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('alt')"));
    const auto insert = QStringLiteral("INSERT INTO t (name) VALUES ('neu')");
    // Each entry writes by another route. The lambdas refer to db and insert, and run later inside
    // the broken transaction.
    const struct
    {
        const char* name;
        std::function<void()> write;
    } writers[] = {
        {"Database::exec", [&] { db.exec(insert); }},
        {"several statements",
         [&] { db.exec(QStringLiteral("SELECT 1; DELETE FROM t; ") + insert); }},
        {"Statement::exec", [&] { db.prepare(insert).exec(); }},
        {"Statement::step",
         [&] {
             Statement st = db.prepare(QStringLiteral("UPDATE t SET n = ?"));
             st.bind(1, 7);
             st.step();
         }},
        {"cached", [&] { db.cached(QStringLiteral("DELETE FROM t")).exec(); }},
        {"a savepoint of its own",
         [&] {
             // Outside a transaction SQLite lets SAVEPOINT start one and RELEASE commit it, so
             // this text would store its row if it were let through.
             db.exec(QStringLiteral("SAVEPOINT x; ") + insert + QStringLiteral("; RELEASE x"));
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        {
            Transaction tx(db);
            db.cached(insert).exec();
            const qint64 pages = number(db, QStringLiteral("PRAGMA page_count"));
            // Capped at its present size, the file has no room for the 100,000 byte blob. The
            // insert fails with SQLITE_FULL, on which SQLite rolls back the whole transaction, the
            // row 'neu' included.
            db.exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
            EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO t (name) VALUES (zeroblob(100000))")),
                         Error);
            // The limit is lifted again so that a write failing below does so because of the lost
            // transaction and not for want of space.
            db.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            ASSERT_FALSE(db.inTransaction());
            try {
                w.write();
                ADD_FAILURE() << "written alone";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), SQLITE_ABORT_ROLLBACK);
                EXPECT_EQ(e.message(), QString::fromUtf8(sqlite3_errstr(SQLITE_ABORT_ROLLBACK)));
            }
            EXPECT_FALSE(db.inTransaction());
            EXPECT_EQ(rows(db), 1);
            // The row is still 'alt' with n NULL, so neither the DELETE nor the UPDATE to 7 from
            // the table took effect.
            Statement st = db.cached(QStringLiteral("SELECT name, n FROM t"));
            ASSERT_TRUE(st.step());
            EXPECT_EQ(st.text(0), QStringLiteral("alt"));
            EXPECT_TRUE(st.isNull(1));
            st.reset();
            try {
                // A commit that passed quietly would tell the caller that 'neu' had been stored.
                tx.commit();
                ADD_FAILURE() << "committed";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), SQLITE_ABORT_ROLLBACK);
            }
        }
        EXPECT_EQ(rows(db), 1);
    }
    // With the transaction ended, statements commit on their own again.
    db.prepare(insert).exec();
    EXPECT_EQ(rows(db), 2);
}

// A full database makes SQLite undo the whole transaction by itself; work
// begun afterwards within it must fail, not commit on its own.
TEST_F(DbWrapperTest, WorkInsideATransactionThatSqliteUndidFails)
{
    Database db;
    openNew(db);
    auto count = [&] { return rows(db); };
    // Both kinds of nesting are tried, as a savepoint or a join begun now would have no outer
    // transaction left to depend on.
    for (const Transaction::Nesting nesting :
         {Transaction::Nesting::Savepoint, Transaction::Nesting::Join}) {
        SCOPED_TRACE(nesting == Transaction::Nesting::Join ? "joined" : "savepoint");
        {
            Transaction outer(db);
            db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
            const qint64 pages = number(db, QStringLiteral("PRAGMA page_count"));
            db.exec(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
            try {
                db.exec(QStringLiteral("INSERT INTO t (name) VALUES (zeroblob(100000))"));
                ADD_FAILURE() << "the database did not fill";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), SQLITE_FULL);
            }
            db.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            ASSERT_FALSE(db.inTransaction());
            try {
                // The error may come from the constructor, the insert or the commit; whichever is
                // first, 'b' must not be stored.
                Transaction inner(db, nesting);
                db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('b')"));
                inner.commit();
                ADD_FAILURE() << "begun on its own";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), SQLITE_ABORT_ROLLBACK);
            }
            EXPECT_THROW(outer.commit(), Error);
        }
        // Zero in both rounds: 'a' was undone by SQLite and 'b' was refused.
        EXPECT_EQ(count(), 0);
    }
    // Once the outer one has ended, a transaction is a real one again.
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t (name) VALUES ('c')"));
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
}
