/*
 * Builds and runs the SQL over the table TabAuktionenWatcher: page rows, row counts and seller
 * groups, all under the condition of one View. view() turns a flag and a sort text into that
 * condition, its numbered values and an order; the other functions take it from there. PageReader
 * reads pages too, but can carry on from the sort key of an earlier page's last row instead of
 * skipping from the start. Those keys sit in one shared store, which holds for one view and one
 * state of the database and is emptied when either differs.
 */
#include "watcher/core/WatcherSql.h"

#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSettings.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::watcher::sql {

namespace {

[[noreturn]] void invalidArgument()
{
    throw errors::Error(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
}

// Matches the PageColumn enum position for position: rows are read by those numbers, so a column
// added or moved here must be added or moved there too.
const QString kPageColumns = QStringLiteral(
    "tabid, Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", Sofortkaufen, Menge, Bild, "
    "FlagEigene, FlagGeboten, Gebote, Verkauf, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, "
    "lBewertungK, bneu, bBeendet, bRedlist, lIcon, bchecked, letzteAktu, bebaycancel, bKalender, "
    "bTikora");

// The sort columns of the sort texts, position for position, as column of
// the page row and name. The row id follows as the last key, in the last
// column's direction, so that every row has one place and the end index
// serves the orders by end.
struct SortColumn
{
    int pageColumn;
    const char* name;
    bool descending;
};
const QList<QList<SortColumn>>& sortColumns()
{
    static const QList<QList<SortColumn>> c = {
        {{cEndet, "Endet", false}},
        {{cEndet, "Endet", true}},
        {{cIcon, "lIcon", false}, {cEndet, "Endet", false}},
        {{cIcon, "lIcon", true}, {cEndet, "Endet", false}},
        {{cBezeichnung, "Bezeichnung", false}, {cEndet, "Endet", false}},
        {{cBezeichnung, "Bezeichnung", true}, {cEndet, "Endet", false}},
        {{cHoechstbieter, "\"Höchstbieter\"", false}, {cEndet, "Endet", false}},
        {{cHoechstbieter, "\"Höchstbieter\"", true}, {cEndet, "Endet", false}},
        {{cNeu, "bneu", false}, {cEndet, "Endet", false}},
    };
    return c;
}

// Asked by both orderClauses and afterKey: a key condition whose row id ran against the ORDER BY
// would skip or repeat rows with equal sort values.
bool tieDescending(int sort)
{
    return sortColumns()[sort].last().descending;
}

// The order clauses of the sort texts, position for position.
const QStringList& orderClauses()
{
    static const QStringList c = [] {
        QStringList out;
        for (qsizetype sort = 0; sort < sortColumns().size(); ++sort) {
            QString clause = QStringLiteral(" ORDER BY ");
            // Sort 3 gives "ORDER BY lIcon DESC, Endet ASC, tabid ASC"; sort 1, whose last column
            // descends, gives "ORDER BY Endet DESC, tabid DESC".
            for (const SortColumn& col : sortColumns()[sort])
                clause += QString::fromUtf8(col.name) +
                          (col.descending ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, "));
            clause += tieDescending(int(sort)) ? QStringLiteral("tabid DESC")
                                               : QStringLiteral("tabid ASC");
            out << clause;
        }
        return out;
    }();
    return c;
}

void bindAll(db::Statement& st, const QList<QVariant>& values)
{
    // Parameters count from 1, so the value at index 0 belongs to ?1. Code that adds a condition
    // must append its value in the same order as it numbers it.
    int i = 1;
    for (const QVariant& v : values)
        st.bind(i++, v);
}

} // namespace

db::Database& connection()
{
    db::Database* db = conDB();
    if (!db || !db->isOpen())
        throw errors::Error(
            91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *db;
}

db::Database& categories()
{
    db::Database* db = conDB2();
    if (!db || !db->isOpen())
        throw errors::Error(
            91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *db;
}

// Here the texts serve only as keys: view() looks one up letter for letter and uses its position,
// while the SQL comes from orderClauses. This list and sortColumns must therefore keep the same
// order and length.
const QStringList& sortTexts()
{
    static const QStringList t = {
        QStringLiteral(" order by Endet asc"),
        QStringLiteral(" order by Endet desc"),
        QStringLiteral(" order by lIcon asc, Endet asc"),
        QStringLiteral(" order by lIcon desc, Endet asc"),
        QStringLiteral(" order by Bezeichnung asc, Endet asc"),
        QStringLiteral(" order by Bezeichnung desc, Endet asc"),
        QStringLiteral(" order by Höchstbieter asc, Endet asc"),
        QStringLiteral(" order by Höchstbieter desc, Endet asc"),
        QStringLiteral(" order by bNeu asc, Endet asc"),
    };
    return t;
}

View view(qint32 flag, const QString& seller, const QString& sortText)
{
    const qsizetype sort = sortTexts().indexOf(sortText);
    if (sort < 0)
        invalidArgument();
    const QString& user = settings().sStandardUser;
    View v;
    v.where = QStringLiteral(" WHERE StandardUser = ?1");
    // The user's name is ?1 for every flag; what a flag adds starts at ?2.
    v.values = {user};
    v.sort = int(sort);
    v.order = orderClauses()[sort];
    // The ended views show the latest end first when the list runs by end.
    const int endedSort = sort == 0 ? 1 : int(sort);
    const auto redWindow = [&v] {
        // Strictly between the red-list limit and now, to the second.
        const QDateTime now = Clock::instance().now();
        // Numbered by the length of the value list, so it must run after the flag's own value is
        // appended: Ended holds one value and gets ?2 and ?3, SellerEnded holds two and gets ?3
        // and ?4.
        v.where += QStringLiteral(" AND Endet < ?") + QString::number(v.values.size() + 1) +
                   QStringLiteral(" AND Endet > ?") + QString::number(v.values.size() + 2);
        v.values.append(QVariant(QDateTime(now.date(), now.time().addMSecs(-now.time().msec()))));
        const QDateTime limit = rechneDatum();
        v.values.append(
            QVariant(QDateTime(limit.date(), limit.time().addMSecs(-limit.time().msec()))));
    };
    switch (flag) {
    case Own:
        v.where += QStringLiteral(" AND Verkauf = ?2 AND bRedlist = 0");
        v.values.append(user);
        break;
    case Others:
        v.where += QStringLiteral(" AND Verkauf <> ?2 AND bRedlist = 0");
        v.values.append(user);
        break;
    case All:
        v.where += QStringLiteral(" AND bRedlist = 0");
        break;
    case Ended:
        v.where += QStringLiteral(" AND bRedlist <> 0");
        redWindow();
        // sort and order change together: PageReader builds its key from sort but lists by order,
        // and both must describe the same sequence.
        v.sort = endedSort;
        v.order = orderClauses()[endedSort];
        break;
    case Seller:
        v.where += QStringLiteral(" AND bRedlist = 0 AND Verkauf = ?2");
        v.values.append(seller);
        break;
    case SellerEnded:
        v.where += QStringLiteral(" AND bRedlist <> 0 AND Verkauf = ?2");
        v.values.append(seller);
        redWindow();
        v.sort = endedSort;
        v.order = orderClauses()[endedSort];
        break;
    default:
        invalidArgument();
    }
    return v;
}

db::Statement pageStatement(const View& v, long offset, long limit)
{
    const int n = int(v.values.size());
    // Limit and offset take the two numbers after the view's values; with two values they are ?3
    // and ?4.
    db::Statement st = connection().prepare(
        QStringLiteral("SELECT ") + kPageColumns + QStringLiteral(" FROM TabAuktionenWatcher") +
        v.where + v.order + QStringLiteral(" LIMIT ?") + QString::number(n + 1) +
        QStringLiteral(" OFFSET ?") + QString::number(n + 2));
    bindAll(st, v.values);
    st.bind(n + 1, qint64(limit)).bind(n + 2, qint64(offset));
    return st;
}

namespace {

// The page boundaries known for the view last read: row number to the sort
// key of that row, valid while nothing in the database changed.
struct Boundaries
{
    QString view;
    qint64 dataVersion = -1;
    qint64 ownChanges = -1;
    // Ordered by row number, so the nearest known row at or before an offset can be looked up.
    // Each key holds the sort columns' values in order, then the row id.
    std::map<long, QList<QVariant>> keys;
};

Boundaries& boundaries()
{
    static Boundaries b;
    return b;
}

constexpr size_t kMaxBoundaries = 4096;

QString viewIdentity(const View& v)
{
    // The separators keep neighbouring parts from running together, and the type id tells apart
    // values that read the same as text. The time limits of an ended view count as well, so one
    // built in a later second has another identity.
    QString id = v.where + QChar(0x1F) + v.order;
    for (const QVariant& value : v.values)
        id += QChar(0x1F) + QString::number(value.typeId()) + QChar(0x1E) + value.toString();
    return id;
}

// Commits of other connections and changes made on this one.
std::pair<qint64, qint64> databaseVersion()
{
    // Both numbers are needed: SQLite's data_version does not move for commits made on this same
    // connection, and total_changes counts only this connection's changes.
    db::Database& db = connection();
    db::Statement other = db.prepare(QStringLiteral("PRAGMA data_version"));
    const qint64 version = other.step() ? other.number(0) : -1;
    db::Statement own = db.prepare(QStringLiteral("SELECT total_changes()"));
    const qint64 changes = own.step() ? own.number(0) : -1;
    return {version, changes};
}

// Rows after the one with `key`, the sort columns' values and its row id; a
// Null sorts before every value, so ascending it comes first, descending last.
QString afterKey(int sort, const QList<QVariant>& key, QList<QVariant>& values)
{
    const QList<SortColumn>& cols = sortColumns()[sort];
    const auto param = [&values](const QVariant& v) -> QString {
        values.append(v);
        return QStringLiteral("?") + QString::number(values.size());
    };
    QString tail = (tieDescending(sort) ? QStringLiteral("tabid < ") : QStringLiteral("tabid > ")) +
                   param(key.last());
    // Works from the last sort column outwards, wrapping the tail each time. For sort 2 after the
    // row (lIcon 4, Endet T, tabid 17), with one view value, it grows from "tabid > ?2" to "(Endet
    // > ?3 OR (Endet = ?3 AND tabid > ?2))" and then to the same form around lIcon with ?4.
    for (qsizetype i = cols.size() - 1; i >= 0; --i) {
        const QString c = QString::fromUtf8(cols[i].name);
        const QVariant& v = key[i];
        QString after;
        QString equal;
        // A comparison with Null is never true in SQL, so Null needs its own texts. Descending,
        // nothing follows Null, and "0" leaves only the equal branch.
        if (v.isNull()) {
            if (cols[i].descending)
                after = QStringLiteral("0");
            else
                after = c + QStringLiteral(" IS NOT NULL");
            equal = c + QStringLiteral(" IS NULL");
        } else {
            const QString p = param(v);
            if (cols[i].descending)
                after = QStringLiteral("(") + c + QStringLiteral(" < ") + p + QStringLiteral(" OR ") +
                        c + QStringLiteral(" IS NULL)");
            else
                after = c + QStringLiteral(" > ") + p;
            equal = c + QStringLiteral(" = ") + p;
        }
        tail = QStringLiteral("(") + after + QStringLiteral(" OR (") + equal +
               QStringLiteral(" AND ") + tail + QStringLiteral("))");
    }
    // A lower bound the end index can seek to.
    const QVariant& first = key.first();
    // Left out for a descending column, where an upper bound would also drop the Null rows that
    // still follow.
    if (!first.isNull() && !cols.first().descending)
        tail = QString::fromUtf8(cols.first().name) + QStringLiteral(" >= ") + param(first) +
               QStringLiteral(" AND ") + tail;
    return tail;
}

} // namespace

PageReader::PageReader(const View& v, long offset, long limit)
    : m_view(viewIdentity(v)), m_sort(v.sort), m_position(offset)
{
    Boundaries& b = boundaries();
    const auto [version, changes] = databaseVersion();
    // A row number holds only for the same rows in the same order, so any difference drops all the
    // keys. Reading another view in between has the same effect.
    if (b.view != m_view || b.dataVersion != version || b.ownChanges != changes) {
        b.keys.clear();
        b.view = m_view;
        b.dataVersion = version;
        b.ownChanges = changes;
    }
    // Finds the largest known row number not above the offset. With keys for rows 50 and 100,
    // offset 120 starts after row 100 and skips 20 rows, and offset 100 skips none; offset 30
    // finds no key and skips from the start.
    auto known = b.keys.upper_bound(offset);
    if (known == b.keys.begin()) {
        m_statement = pageStatement(v, offset, limit);
        return;
    }
    --known;
    m_fromKey = true;
    QList<QVariant> values = v.values;
    const QString after = afterKey(m_sort, known->second, values);
    const int n = int(values.size());
    m_statement = connection().prepare(
        QStringLiteral("SELECT ") + kPageColumns + QStringLiteral(" FROM TabAuktionenWatcher") +
        v.where + QStringLiteral(" AND ") + after + v.order + QStringLiteral(" LIMIT ?") +
        QString::number(n + 1) + QStringLiteral(" OFFSET ?") + QString::number(n + 2));
    bindAll(m_statement, values);
    m_statement.bind(n + 1, qint64(limit)).bind(n + 2, qint64(offset - known->first));
}

// Also keeps the place of a page that was left before step() returned false. Asking for the
// database version can throw, and an exception must not leave a destructor.
PageReader::~PageReader()
{
    try {
        remember();
    } catch (...) {
        // Only a shortcut is lost.
    }
}

bool PageReader::step()
{
    if (!m_statement.step()) {
        remember();
        return false;
    }
    ++m_position;
    m_lastKey.clear();
    // The layout afterKey expects: the sort columns' values in order, the row id last.
    for (const SortColumn& col : sortColumns()[m_sort])
        m_lastKey.append(m_statement.value(col.pageColumn));
    m_lastKey.append(m_statement.value(cTabid));
    return true;
}

void PageReader::remember()
{
    // Empty when no row was read or the key was already stored, so the destructor does not store
    // it a second time.
    if (m_lastKey.isEmpty())
        return;
    Boundaries& b = boundaries();
    const auto [version, changes] = databaseVersion();
    // Checked again because the rows may have changed, or another reader may have taken over the
    // store, since this one began; the row number would then be wrong for it.
    if (b.view == m_view && b.dataVersion == version && b.ownChanges == changes) {
        if (b.keys.size() >= kMaxBoundaries)
            b.keys.clear();
        b.keys[m_position] = m_lastKey;
    }
    m_lastKey.clear();
}

qint64 count(const View& v)
{
    db::Statement st =
        connection().prepare(QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher") + v.where);
    bindAll(st, v.values);
    const qint64 n = st.step() ? st.number(0) : 0;
    st.reset();
    return n;
}

db::Statement sellerStatement(const View& v)
{
    // The view's order is not used, so the sellers come in no promised order.
    db::Statement st = connection().prepare(
        QStringLiteral("SELECT Verkauf, max(lBewertungV), count(*) FROM TabAuktionenWatcher") +
        v.where + QStringLiteral(" GROUP BY Verkauf"));
    bindAll(st, v.values);
    return st;
}

QString categoryNameColumn(db::Database& db)
{
    const QString& column = settings().sKategorieSpalte;
    // An identifier cannot be bound and goes into the text itself. Only letters, digits, "_" and
    // "-" pass, which keeps a double quote out of the quoted name; an empty setting fails at once.
    bool plain = !column.isEmpty();
    for (const QChar c : column)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'));
    if (!plain || !db.columnExists(QStringLiteral("TabKategorien"), column))
        throw errors::Error(3265,
                            QStringLiteral("Das Element wurde nicht in der Auflistung gefunden, "
                                           "die dem angeforderten Namen oder Ordinalwert "
                                           "entspricht."));
    return QLatin1Char('"') + column + QLatin1Char('"');
}

} // namespace velmora::watcher::sql
