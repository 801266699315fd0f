/*
 * Runs one prepared SQLite statement for its owner: values are bound by 1-based index, step()
 * fetches rows, and the column readers convert the current row. A failed bind or step is thrown as
 * Error. m_active marks a run that has delivered a row and not ended; the binders, exec() and
 * reset() use it to rewind before the statement is used again. When the owner lets go, the handle
 * returns to its connection's StatementCache if that still exists and is finalized otherwise, so
 * it has exactly one owner at a time.
 */
#include "common/db/Database.h"

#include "common/db/EngineError.h"
#include "common/db/StatementCache.h"

// Must precede the include, because the SQLCipher header declares its key functions only when this
// macro is set.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace velmora::db {

namespace {

// The engine keeps only the message of the latest call on the connection, so this must be read
// before another call replaces it.
QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}

} // namespace

Statement::Statement(sqlite3_stmt* stmt, sqlite3* db) : m_stmt(stmt), m_db(db) {}

Statement::~Statement()
{
    release();
}

// Hands the statement back or destroys it, then clears the members so that a second call does
// nothing. The destructor and the move assignment rely on it not throwing, so a failing put() is
// caught and the handle is finalized here.
void Statement::release() noexcept
{
    if (!m_stmt)
        return;
    // m_home does not keep the cache alive; the locked pointer does so until put() has finished.
    if (const std::shared_ptr<StatementCache> home = m_home.lock()) {
        try {
            home->put(m_key, m_stmt);
        } catch (...) {
            sqlite3_finalize(m_stmt);
        }
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_active = false;
    m_home.reset();
}

// Takes over the handle and empties the source, whose destructor would otherwise release the same
// statement a second time.
Statement::Statement(Statement&& other) noexcept
    : m_stmt(other.m_stmt), m_db(other.m_db), m_active(other.m_active),
      m_home(std::move(other.m_home)), m_key(std::move(other.m_key))
{
    other.m_stmt = nullptr;
    other.m_active = false;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this test a self-move would release the very handle it is about to keep.
    if (this != &other) {
        release();
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        m_active = other.m_active;
        m_home = std::move(other.m_home);
        m_key = std::move(other.m_key);
        other.m_stmt = nullptr;
        other.m_active = false;
    }
    return *this;
}

// Suits calls that answer SQLITE_OK on success. The result of sqlite3_step must not pass through
// here, since SQLITE_ROW and SQLITE_DONE would be thrown as errors.
void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw Error(rc, lastError(m_db));
}

// SQLite refuses to bind on a statement that is in the middle of its rows, so a pending run is
// ended first. The reset keeps the other bindings: a caller may change one parameter and run
// again.
void Statement::prepareBind()
{
    if (!m_stmt)
        throw Error(SQLITE_MISUSE, QStringLiteral("statement not prepared"));
    if (m_active) {
        sqlite3_reset(m_stmt);
        m_active = false;
    }
}

Statement& Statement::bind(int index, const QString& value)
{
    prepareBind();
    if (value.isNull()) {
        // An empty text stays text; only a null QString from nowhere would be
        // Null, and the programs never mean that.
        check(sqlite3_bind_text(m_stmt, index, "", 0, SQLITE_STATIC));
        return *this;
    }
    const QByteArray utf8 = value.toUtf8();
    // The length counts UTF-8 bytes, not characters ("ä" is 2). SQLITE_TRANSIENT makes the engine
    // copy them, which is needed because the buffer dies on return.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const char* utf8)
{
    prepareBind();
    check(sqlite3_bind_text(m_stmt, index, utf8 ? utf8 : "", -1, SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, int value)
{
    return bind(index, static_cast<long long>(value));
}

Statement& Statement::bind(int index, long value)
{
    return bind(index, static_cast<long long>(value));
}

Statement& Statement::bind(int index, long long value)
{
    prepareBind();
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    prepareBind();
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

// True is stored as -1, not 1, so SQL that compares such a column with 1 misses these rows. flag()
// accepts every nonzero value as true.
Statement& Statement::bind(int index, bool value)
{
    return bind(index, value ? -1LL : 0LL);
}

// An invalid date becomes NULL, which date() reads back as missingDate().
Statement& Statement::bind(int index, const QDateTime& value)
{
    if (!value.isValid())
        return bindNull(index);
    return bind(index, dateText(value));
}

// Picks the binder from the type the variant holds. A variant without a value becomes NULL, but in
// Qt 6 one that holds a null QString is not null itself: it reaches the default case and is bound
// as empty text.
Statement& Statement::bind(int index, const QVariant& value)
{
    if (value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QDateTime:
        return bind(index, value.toDateTime());
    case QMetaType::QDate:
        // A bare date is stored as midnight of that day, so it has the same text form as a full
        // date and time.
        return bind(index, QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return bind(index, value.toString());
    }
}

Statement& Statement::bindNull(int index)
{
    prepareBind();
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

// Accepts the name with or without its mark and tries all three marks: "id", ":id" and "@id" each
// find a parameter written as :id, @id or $id. The engine numbers parameters from 1 and answers 0
// for an unknown name.
int Statement::parameterIndex(const char* name) const
{
    if (!m_stmt || !name)
        throw Error(SQLITE_MISUSE, QStringLiteral("statement not prepared"));
    const char* bare = (name[0] == ':' || name[0] == '@' || name[0] == '$') ? name + 1 : name;
    for (const char* prefix : {":", "@", "$"}) {
        const QByteArray full = QByteArray(prefix) + bare;
        const int i = sqlite3_bind_parameter_index(m_stmt, full.constData());
        if (i > 0)
            return i;
    }
    throw Error(SQLITE_RANGE, QStringLiteral("no parameter named ") + QString::fromUtf8(name));
}

// True while a row is ready to be read. The column readers are meant for the time between such a
// call and the next step, reset or bind.
bool Statement::step()
{
    if (!m_stmt)
        throw Error(SQLITE_MISUSE, QStringLiteral("statement not prepared"));
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_active = true;
        return true;
    }
    // Reset at the end (and after a failure) so no lock stays behind.
    sqlite3_reset(m_stmt);
    m_active = false;
    if (rc == SQLITE_DONE)
        return false;
    // The reset above reports the failure of the step again, so the connection's error state still
    // describes it here.
    throw engineError(m_db, lastError(m_db));
}

// Runs the statement from its start to its end and discards the rows. The count is that of the
// connection's latest INSERT, UPDATE or DELETE, so after another kind of statement it says nothing
// about this one.
int Statement::exec()
{
    if (m_active)
        reset();
    while (step()) {
    }
    return sqlite3_changes(m_db);
}

// Ends the run and its read lock but keeps the bound values; clearBindings() drops those too.
void Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_active = false;
}

void Statement::clearBindings()
{
    if (m_stmt) {
        reset();
        sqlite3_clear_bindings(m_stmt);
    }
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

namespace {

bool hasNonAscii(const char* s)
{
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80)
            return true;
    return false;
}

} // namespace

// Gives the first column whose name matches without regard to case, or -1. "NAME" finds "Name" in
// the byte comparison; "Ä" and "ä" differ in their UTF-8 bytes and meet only in the second one.
int Statement::columnIndex(const QString& name) const
{
    // Compared on the engine's own bytes; only names beyond ASCII need the
    // full case rules, and only they pay for the conversion.
    const QByteArray wanted = name.toUtf8();
    const bool wide = hasNonAscii(wanted.constData());
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* column = sqlite3_column_name(m_stmt, i);
        if (!column)
            continue;
        if (qstricmp(column, wanted.constData()) == 0)
            return i;
        if ((wide || hasNonAscii(column)) &&
            QString::fromUtf8(column).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Statement::columnOf(const char* name) const
{
    const int i = columnIndex(QString::fromUtf8(name));
    if (i < 0)
        throw Error(SQLITE_RANGE, QStringLiteral("no column named ") + QString::fromUtf8(name));
    return i;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// The text must be fetched before its length, because fetching may convert the value and the
// length is that of the converted bytes. NULL gives a null QString, an empty text an empty one
// that is not null.
QString Statement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

// The engine converts what is stored: NULL gives 0 and the text "12abc" gives 12, without an
// error.
qint64 Statement::number(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

bool Statement::flag(int column) const
{
    return sqlite3_column_int64(m_stmt, column) != 0;
}

QDateTime Statement::date(int column) const
{
    if (isNull(column))
        return missingDate();
    const QDateTime d = parseDate(text(column));
    return d.isValid() ? d : missingDate();
}

// Follows the type of the stored value, not the declared column type: a flag bound as true comes
// back as the integer -1, a bound date as its text.
QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB:
        // QByteArray copies the bytes, since the engine's pointer is good only until the statement
        // moves on.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

} // namespace velmora::db
