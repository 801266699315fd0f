#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII wrapper over SQLCipher. Every value from outside goes in through
// bind(); statement text is never built from values.
//
// Stored forms the programs rely on: True is -1 and False 0; a date is ISO text
// "yyyy-MM-dd HH:mm:ss" so that it sorts; reading Null gives "", 0, false or
// the missing date 19.11.1970 00:00.
namespace velmora::db {

// The date that stands for "no date".
QDateTime missingDate();
// "yyyy-MM-dd HH:mm:ss" for a valid date/time; a null QString otherwise.
QString dateText(const QDateTime& value);
// Parses the stored date forms (with or without seconds or time); invalid when none fits.
QDateTime parseDate(const QString& text);

class Error : public std::runtime_error
{
public:
    Error(int code, const QString& message);
    // SQLite's (extended) result code; 0 when the error is our own.
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

class Database;
class StatementCache;

// Whether this process holds a write transaction of ours open, on any
// connection. The file is shared with the other programs, whose writes wait
// meanwhile: the error reporter and the boxes ask this before they open.
bool writeTransactionOpen() noexcept;

class Statement
{
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // Parameters are 1-based (?1, ?, :name). Binding after a step starts the
    // statement anew with the earlier values kept.
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* utf8);
    Statement& bind(int index, int value);
    Statement& bind(int index, long value);
    Statement& bind(int index, long long value);
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value); // -1 / 0
    Statement& bind(int index, const QDateTime& value); // invalid date binds Null
    Statement& bind(int index, const QVariant& value);  // null QVariant binds Null
    Statement& bindNull(int index);

    // By name, with or without the leading ':' / '@' / '$'. Unknown names throw.
    template <typename T>
    Statement& bind(const char* name, const T& value)
    {
        return bind(parameterIndex(name), value);
    }
    Statement& bindNull(const char* name) { return bindNull(parameterIndex(name)); }
    int parameterIndex(const char* name) const;

    // True while a result row is ready. At the end the statement is reset, so
    // it holds no read lock, and it may be stepped again from the start.
    bool step();
    // Runs to the end and returns the number of rows changed.
    int exec();
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int column) const;
    // Column of that name, without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;

    // Column getters, 0-based. Null reads as "", 0, false, the missing date.
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 number(int column) const;
    double real(int column) const;
    bool flag(int column) const; // any non-zero value is True
    QDateTime date(int column) const;
    // The value as stored; Null gives an invalid QVariant.
    QVariant value(int column) const;

    // The same by column name (unknown names throw).
    bool isNull(const char* name) const { return isNull(columnOf(name)); }
    QString text(const char* name) const { return text(columnOf(name)); }
    qint64 number(const char* name) const { return number(columnOf(name)); }
    double real(const char* name) const { return real(columnOf(name)); }
    bool flag(const char* name) const { return flag(columnOf(name)); }
    QDateTime date(const char* name) const { return date(columnOf(name)); }
    QVariant value(const char* name) const { return value(columnOf(name)); }

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, sqlite3* db);
    void check(int rc) const;
    void prepareBind();
    int columnOf(const char* name) const;
    // Back into its connection's cache when it came from there, else finalized.
    void release() noexcept;

    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    bool m_active = false;
    // Set for a statement lent by Database::cached().
    std::weak_ptr<StatementCache> m_home;
    QString m_key;
};

struct OpenOptions
{
    // Create the file when it is missing (or empty). The creation, and
    // `initialise` with it, runs under an exclusive lock so that programs
    // started at once do not trip over each other.
    bool create = false;
    std::function<void(class Database&)> initialise;
    // How long a locked file is waited for, here and in every statement.
    int busyTimeoutMs = 10000;
    // Off only for the compaction, which holds the exclusive lock itself.
    bool useLockFile = true;
};

class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `path` with the password `key`, in WAL mode with a busy time-out.
    // While open, the connection holds a shared lock on "<path>.lock", by which
    // compaction sees that the file is in use. False with `error` set when the
    // file is missing, locked too long, or the key does not open it; a failed
    // open changes nothing in the file.
    bool open(const QString& path, const QString& key, const OpenOptions& options = {},
              QString* error = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs statement text without values (schema, pragmas); may hold several statements.
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    // The same as prepare(), but the statement is kept prepared for this
    // connection under its text: going out of scope hands it back, reset and
    // with its bindings cleared. While it is out, the same text gets a
    // statement of its own, so nested use is safe. The cache goes with close()
    // and with any change of the schema made here; a schema changed by another
    // connection makes SQLite prepare the statement anew on its next step.
    // Like the connection, the cache belongs to one thread.
    Statement cached(const QString& sql);
    // Statements waiting in the cache (for tests).
    int cachedCount() const;

    qint64 lastInsertId() const;
    int changes() const;
    // Whether a transaction is open on the connection.
    bool inTransaction() const;

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    sqlite3* handle() const { return m_db; }

private:
    void closeHandle();
    sqlite3_stmt* compile(const QString& sql);

    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    QString m_path;
    std::shared_ptr<StatementCache> m_cache;
    // Set by the authorizer when a statement that changes the schema is compiled.
    bool m_schemaChanged = false;
    // Transactions and savepoints of ours begun and not yet ended.
    int m_openTransactions = 0;
    // Set while our own COMMIT runs: the one commit allowed while ours are open.
    bool m_committing = false;
    static int commitGate(void* database);
    friend class Transaction;
};

// A write transaction (BEGIN IMMEDIATE, so the write lock is taken at once and
// the busy time-out applies). Rolled back unless committed. Opened while the
// connection already has one, it is a savepoint inside it: its commit keeps
// the changes for the outer one to commit, its rollback undoes only its own.
// With Nesting::Join it takes part in the outer one without a savepoint: for
// work whose only write is a single statement, which SQLite undoes by itself
// when it fails, so that commit and rollback are left to the outer transaction.
// Once SQLite has rolled one of ours back by itself (a full disk, an I/O
// error, no memory, busy on commit) while it is still open, work meant for it
// must not be stored alone: a new transaction throws instead of beginning one
// of its own, every statement that writes on the connection fails and is
// undone, and commit() throws, all with SQLITE_ABORT_ROLLBACK. Reads still run.
class Transaction
{
public:
    enum class Nesting { Savepoint, Join };
    explicit Transaction(Database& db, Nesting nesting = Nesting::Savepoint);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    void run(const QString& sql);
    void end();

    Database& m_db;
    bool m_open = true;
    bool m_nested = false;
};

} // namespace velmora::db
