/*
 * Wraps one SQLCipher connection: opening it under a lock file, reusing compiled statements,
 * converting dates to and from text, and running nested transactions. open() must succeed before
 * SQL can run; cached() then lends statements out of a StatementCache, which is emptied once a
 * schema change has been noticed. Transaction objects count themselves in m_openTransactions, and
 * commitGate reads that count to refuse a commit that is not the transaction's own. Work that
 * SQLite has undone by itself thus ends in the rolledBack() error and is not followed by stray
 * single commits.
 */
#include "common/db/Database.h"

#include "common/db/EngineError.h"
#include "common/db/FileLock.h"
#include "common/db/StatementCache.h"
#include "common/errors/WriteLock.h"

// Has to stand before the include, because the header declares sqlite3_key only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace velmora::db {

namespace {


QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}

} // namespace

// A valid date, so isValid() does not tell it from a real one; only comparing with this value
// does.
QDateTime missingDate()
{
    return QDateTime(QDate(1970, 11, 19), QTime(0, 0));
}

// An invalid date gives a null string. Otherwise the result has the 19-character form, such as
// "2005-11-20 20:15:37", which parseDate reads back and which sorts by time when compared as text.
QString dateText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    // Built by hand: this runs for every stored date, and the general
    // formatter is many times slower.
    const QDate d = value.date();
    const QTime t = value.time();
    char buf[20];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                d.month(), d.day(), t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buf, n);
}

namespace {

// Digits at [pos, pos + len) as a number; -1 when any is no digit.
int digits(const QString& s, qsizetype pos, int len)
{
    int v = 0;
    // The range must lie inside the string; parseDate makes sure of that by testing the length
    // first.
    for (qsizetype i = pos; i < pos + len; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

QDateTime parseDate(const QString& text)
{
    // "yyyy-MM-dd", optionally followed by " HH:mm" or " HH:mm:ss" (or 'T').
    const qsizetype n = text.size();
    // The three lengths are those of "2005-11-20", "2005-11-20 20:15" and "2005-11-20 20:15:37".
    // With the length settled, the fixed positions below can be read without further checks.
    if (n != 10 && n != 16 && n != 19)
        return QDateTime();
    if (text.at(4) != u'-' || text.at(7) != u'-')
        return QDateTime();
    const QDate day(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!day.isValid())
        return QDateTime();
    if (n == 10)
        return QDateTime(day, QTime(0, 0));
    if ((text.at(10) != u' ' && text.at(10) != u'T') || text.at(13) != u':')
        return QDateTime();
    int sec = 0;
    if (n == 19) {
        if (text.at(16) != u':')
            return QDateTime();
        sec = digits(text, 17, 2);
    }
    // A -1 from digits() lies outside the range QTime accepts, so "20:1x" ends as an invalid date
    // instead of a wrong time.
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), sec);
    return time.isValid() ? QDateTime(day, time) : QDateTime();
}

Error::Error(int code, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

Error rolledBack()
{
    return Error(SQLITE_ABORT_ROLLBACK, QString::fromUtf8(sqlite3_errstr(SQLITE_ABORT_ROLLBACK)));
}

// Reads the code of the latest failed call, so it must run before anything else uses the handle. A
// commit refused by commitGate arrives as a commit hook constraint and is turned into the same
// error as any other lost transaction.
Error engineError(sqlite3* db, const QString& text)
{
    const int code = sqlite3_extended_errcode(db);
    return code == SQLITE_CONSTRAINT_COMMITHOOK ? rolledBack() : Error(code, text);
}

// ----------------------------------------------------------- StatementCache

StatementCache::~StatementCache()
{
    clear();
}

// Removes the statement from the map, so two users never step the same one. A second request for
// the same text in the meantime finds nothing and compiles its own.
sqlite3_stmt* StatementCache::take(const QString& sql)
{
    const auto it = m_idle.find(sql);
    if (it == m_idle.end())
        return nullptr;
    sqlite3_stmt* stmt = it.value();
    m_idle.erase(it);
    return stmt;
}

void StatementCache::put(const QString& sql, sqlite3_stmt* stmt)
{
    // The reset ends a read that may still be running, and clearing keeps old values from leaking
    // into the next use. When two copies of one text come back, the second is finalized because
    // the place is taken.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idle.size() >= kLimit || m_idle.contains(sql)) {
        sqlite3_finalize(stmt);
        return;
    }
    m_idle.insert(sql, stmt);
}

void StatementCache::clear()
{
    for (sqlite3_stmt* stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    m_idle.clear();
}

// ----------------------------------------------------------------- Database

namespace {

// SQLite calls this while a statement is being compiled, not when it runs. It only raises the flag
// behind seen and permits everything.
int schemaWatch(void* seen, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        *static_cast<bool*>(seen) = true;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::closeHandle()
{
    // Statements still lent out finalize themselves when they come back.
    m_cache.reset();
    if (m_db) {
        // Unlike sqlite3_close, this accepts statements that are still alive and frees the
        // connection after the last one is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::close()
{
    closeHandle();
    // The lock is given up only after the handle is closed, so no other program gets the file to
    // itself while this one still uses it.
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    m_path.clear();
}

namespace {

// An empty file counts as missing, so open() treats it as one still to be created.
bool fileHasContent(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.size() > 0;
}

} // namespace

bool Database::open(const QString& path, const QString& key, const OpenOptions& options,
                    QString* error)
{
    close();
    // The message is built before closeHandle() runs, which matters for lastError(m_db): it reads
    // from the handle about to be closed.
    auto fail = [&](const QString& why) {
        closeHandle();
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no database path"));
    if (!options.create && !fileHasContent(path))
        return fail(QStringLiteral("database file not found: ") + path);

    FileLock lock;
    if (options.useLockFile && !lock.openFor(path))
        return fail(QStringLiteral("cannot create the lock file for ") + path);

    // Creation needs the file to itself; an existing file is shared.
    const QDeadlineTimer deadline(options.busyTimeoutMs);
    bool creating = false;
    // The file is looked at again in every round, because the program holding the exclusive lock
    // may be creating it. Once it has content, the waiting side asks for the shared lock instead.
    // At least one attempt is made even with a timeout of 0.
    for (;;) {
        if (!fileHasContent(path)) {
            if (!options.create)
                return fail(QStringLiteral("database file not found: ") + path);
            if (!options.useLockFile || lock.tryExclusive()) {
                creating = true;
                break;
            }
        } else if (!options.useLockFile || lock.tryShared()) {
            break;
        }
        if (deadline.hasExpired())
            return fail(QStringLiteral("database is locked: ") + path);
        QThread::msleep(10);
    }

    const QByteArray name = path.toUtf8();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (creating)
        flags |= SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK)
        return fail(lastError(m_db));
    sqlite3_extended_result_codes(m_db, 1);
    // Set once: setting an authorizer expires every prepared statement.
    sqlite3_set_authorizer(m_db, schemaWatch, &m_schemaChanged);
    // The hook and the authorizer keep raw pointers into this object, so it must stay at the same
    // address while the handle is open.
    sqlite3_commit_hook(m_db, &Database::commitGate, this);
    const QByteArray pw = key.toUtf8();
    // Must come before the first access to the file. A wrong key is not noticed here but by the
    // read below.
    if (!pw.isEmpty() && sqlite3_key(m_db, pw.constData(), int(pw.size())) != SQLITE_OK)
        return fail(lastError(m_db));
    sqlite3_busy_timeout(m_db, options.busyTimeoutMs);

    // The first read shows whether the key fits; nothing is written before it.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail(lastError(m_db));

    m_path = path;
    try {
        if (!creating && options.create && options.initialise && options.useLockFile) {
            // A file left without tables by a creation that was cut short is
            // set up now, unless another program has it open.
            Statement tables = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            const bool empty = tables.step() && tables.number(0) == 0;
            // Ends the read, which would otherwise still be open while the file is set up.
            tables.reset();
            // If the exclusive lock is not to be had, the file is opened as it is, without
            // initialise.
            if (empty && lock.tryExclusive())
                creating = true;
        }
        Statement mode = prepare(QStringLiteral("PRAGMA journal_mode"));
        const QString current = mode.step() ? mode.text(0) : QString();
        // The mode cannot be switched to WAL while this statement is still reading.
        mode.reset();
        if (current.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // In WAL mode this loses no consistency, only the last commits on power loss.
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        if (creating && options.initialise)
            options.initialise(*this);
    } catch (const Error& e) {
        // The statements of the try block are already destroyed at this point, so closing the
        // handle really frees the file before it is removed.
        m_path.clear();
        if (creating) {
            // Leave no half-made file behind for the next start to trust.
            closeHandle();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        return fail(e.message());
    }
    if (creating && options.useLockFile && !lock.tryShared()) // atomic downgrade
        return fail(QStringLiteral("cannot share the lock of ") + path);
    // Hands the descriptor over to this object; close() gives it back.
    m_lockFd = lock.release();
    return true;
}

int Database::commitGate(void* database)
{
    // SQLite asks only when a write transaction commits. While one of ours is
    // open, its own COMMIT is the only one: any other is a statement running
    // alone in autocommit after SQLite undid ours, and is undone in turn.
    const auto* db = static_cast<const Database*>(database);
    // A non-zero result makes SQLite turn the commit into a rollback. With one transaction open
    // and m_committing false the result is 1.
    return db->m_openTransactions > 0 && !db->m_committing;
}

void Database::exec(const QString& sql)
{
    if (!m_db)
        throw Error(SQLITE_MISUSE, QStringLiteral("database not open"));
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const QString text = msg ? QString::fromUtf8(msg) : lastError(m_db);
        sqlite3_free(msg);
        throw engineError(m_db, text);
    }
}

sqlite3_stmt* Database::compile(const QString& sql)
{
    if (!m_db)
        throw Error(SQLITE_MISUSE, QStringLiteral("database not open"));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // The length includes the closing null, which spares SQLite a copy of the text.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()) + 1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The error is captured first, as finalizing may change what the handle reports.
        const Error e(sqlite3_extended_errcode(m_db), lastError(m_db));
        sqlite3_finalize(stmt);
        throw e;
    }
    return stmt;
}

Statement Database::prepare(const QString& sql)
{
    return Statement(compile(sql), m_db);
}

Statement Database::cached(const QString& sql)
{
    if (!m_db)
        throw Error(SQLITE_MISUSE, QStringLiteral("database not open"));
    if (!m_cache)
        m_cache = std::make_shared<StatementCache>();
    // The cache is emptied here and not in schemaWatch, which runs in the middle of a compile,
    // when the connection must not be touched. Only idle statements go; those lent out are not in
    // the map.
    if (m_schemaChanged) {
        m_schemaChanged = false;
        m_cache->clear();
    }
    sqlite3_stmt* stmt = m_cache->take(sql);
    if (!stmt)
        stmt = compile(sql);
    Statement st(stmt, m_db);
    st.m_home = m_cache;
    st.m_key = sql;
    return st;
}

int Database::cachedCount() const
{
    return m_cache ? m_cache->size() : 0;
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

// Asks SQLite itself, so it turns false when the engine rolls back on its own, while
// m_openTransactions still counts the transaction.
bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool Database::tableExists(const QString& table)
{
    Statement s = prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    s.bind(1, table);
    const bool found = s.step();
    s.reset();
    return found;
}

bool Database::columnExists(const QString& table, const QString& column)
{
    if (!tableExists(table))
        return false;
    // PRAGMA takes no parameters; the name is checked against the catalogue
    // above and quoted here.
    QString quoted = table;
    // Doubling keeps a quote inside the quoted name: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Statement s = prepare(QStringLiteral("PRAGMA table_info(\"") + quoted + QStringLiteral("\")"));
    while (s.step())
        if (s.text(1).compare(column, Qt::CaseInsensitive) == 0) {
            s.reset();
            return true;
        }
    return false;
}

// -------------------------------------------------------------- Transaction

namespace {

// Outermost transactions of ours begun and not yet ended, over all connections.
std::atomic<int> g_openWrites{0};

void countWrite(int delta)
{
    // The static makes the registration happen once, at the first transaction counted, even with
    // several threads.
    static const bool told = (errors::setWriteLockQuery(&writeTransactionOpen), true);
    Q_UNUSED(told);
    g_openWrites.fetch_add(delta, std::memory_order_relaxed);
}

} // namespace

// Answers for the whole process, so a transaction on another connection makes it true as well.
bool writeTransactionOpen() noexcept
{
    return g_openWrites.load(std::memory_order_relaxed) > 0;
}

Transaction::Transaction(Database& db, Nesting nesting)
    : m_db(db), m_nested(db.inTransaction())
{
    // SQLite reports no transaction although one of ours still counts as open, so its work has
    // been undone. Beginning a new one here would hide that loss from the outer code.
    if (!m_nested && db.m_openTransactions > 0)
        throw rolledBack();
    if (m_nested && nesting == Nesting::Join) {
        // A joining transaction owns nothing: its commit, rollback and destructor all do nothing,
        // and the outer one decides.
        m_open = false;
        return;
    }
    // IMMEDIATE takes the write lock at once, so a busy database fails here and not halfway
    // through the work. The savepoint name may repeat at deeper levels, since SQLite picks the
    // innermost one.
    run(m_nested ? QStringLiteral("SAVEPOINT velmora_nested") : QStringLiteral("BEGIN IMMEDIATE"));
    // Counted only after the statement succeeded; if it throws, no destructor runs that could
    // count down again.
    ++db.m_openTransactions;
    if (!m_nested)
        countWrite(1);
}

void Transaction::run(const QString& sql)
{
    // Kept prepared: exec() would compile the text anew each time, and drop the cache.
    m_db.cached(sql).exec();
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    // After this throw m_open is still true, so the destructor calls rollback(), which corrects
    // the counters.
    if (!m_db.inTransaction())
        throw rolledBack();
    if (m_nested) {
        run(QStringLiteral("RELEASE velmora_nested"));
    } else {
        // Opens commitGate for this one COMMIT. It is closed again on failure too, or later stray
        // commits would pass.
        m_db.m_committing = true;
        try {
            run(QStringLiteral("COMMIT"));
        } catch (...) {
            m_db.m_committing = false;
            throw;
        }
        m_db.m_committing = false;
    }
    end();
}

void Transaction::end()
{
    m_open = false;
    --m_db.m_openTransactions;
    if (!m_nested)
        countWrite(-1);
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    // Comes first so that the counters are right even when the ROLLBACK throws, as it does when
    // SQLite has already undone the transaction.
    end();
    if (m_nested) {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; the RELEASE then
        // removes it.
        run(QStringLiteral("ROLLBACK TO velmora_nested"));
        run(QStringLiteral("RELEASE velmora_nested"));
    } else {
        run(QStringLiteral("ROLLBACK"));
    }
}

} // namespace velmora::db
