/*
 * Reads the calendar's auctions of the user in settings().StandardUser from TabAuktionenWatcher
 * and writes changes back. read_AuktionenKalender fills m_col with one Auction per row, while the
 * counting queries return numbers per day or hour and leave m_col alone. Their time ranges include
 * the start and exclude the end, so two ranges that meet count no auction twice. While m_col is
 * being filled, window events may run between the rows, and bBeenden set meanwhile ends the fill.
 * connection() supplies the database and opens the shared one when it is first needed.
 */
#include "calendar/core/CalendarStore.h"

#include "calendar/core/DorvimoSettings.h"

#include "common/data/MorbekuData.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace velmora::calendar {

namespace {

// Rows of the calendar query: every column the records need, in this order.
const QString kSelectRows = QStringLiteral(
    "SELECT Endet, Verkauf, Artikelnummer, Bezeichnung, Sofortkaufen, bebaycancel, letzteAktu "
    "FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 AND Endet < ?3 "
    "AND bKalender <> 0 ORDER BY Endet");

// Endet is compared and cut as text that begins "yyyy-MM-dd", so its first ten characters are the
// day the rows are grouped by.
const QString kCountDays = QStringLiteral(
    "SELECT substr(Endet, 1, 10) AS d, count(*) FROM TabAuktionenWatcher "
    "WHERE StandardUser = ?1 AND Endet >= ?2 AND Endet < ?3 AND bKalender <> 0 GROUP BY d");

// The seller compares with the member exactly, letter case counted.
const QString kCountHours = QStringLiteral(
    "SELECT substr(Endet, 1, 13) AS h, "
    "sum(CASE WHEN Verkauf = ?1 COLLATE BINARY THEN 1 ELSE 0 END), count(*) "
    "FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Endet >= ?2 AND Endet < ?3 "
    "AND bKalender <> 0 GROUP BY h");

// The two CASE parts can switch a mark on but not off: with :kal at 0 bKalender keeps its value,
// so an update does not take an auction out of the calendar. The -1 counts as set because the
// queries test for <> 0.
const QString kUpdate = QStringLiteral(
    "UPDATE TabAuktionenWatcher SET Bezeichnung = :bez, Preis = :preis, Endet = :endet, "
    "\"Höchstbieter\" = :hb, Sofortkaufen = :sofort, Menge = :menge, Bild = :bild, "
    "FlagEigene = :eigene, FlagGeboten = :geboten, Gebote = :gebote, Verkauf = :verkauf, "
    "cat0 = :c0, Cat1 = :c1, cat2 = :c2, Cat3 = :c3, Cat4 = :c4, lBewertungV = :bv, "
    "lBewertungK = :bk, bBeendet = :beendet, lIcon = :icon, letzteAktu = :aktu, "
    "bKalender = CASE WHEN :kal <> 0 THEN -1 ELSE bKalender END, "
    "bTikora = CASE WHEN :tik <> 0 THEN -1 ELSE bTikora END "
    "WHERE StandardUser = :user AND Artikelnummer = :nr");

QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// The first moment after the text's second: the exclusive upper bound.
QDateTime afterSecond(const QString& text)
{
    // "23:59:59" becomes 00:00:00 of the next day. Dropping the milliseconds first keeps the bound
    // on a whole second, and a time within the last second still lies below it.
    const QDateTime t = db::TextToDate(text);
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()))
        .addSecs(1);
}

// The day of a "yyyy-MM-dd" text; QDate::fromString would read the format
// anew for every group.
QDate isoDay(const QString& text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    const QStringView v(text);
    // toInt gives 0 for a part that is no number, and a month or day of 0 makes an invalid date,
    // which the caller has to check for.
    return QDate(v.left(4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt());
}

void yieldNowAndThen()
{
    static QElapsedTimer since;
    // The first call runs the waiting events at once, later ones when 15 ms have passed since the
    // last run ended, so a long result does not pay for a pass through the event loop with each
    // row.
    if (!since.isValid() || since.elapsed() >= 15) {
        QCoreApplication::processEvents();
        since.start();
    }
}

} // namespace

QString funcBoolText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString funcCheckNull(const QVariant& value)
{
    return db::funcCheckNull(value);
}

QDateTime funcCheckNullDate(const QVariant& value)
{
    if (value.isNull())
        return db::missingDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return db::TextToDate(value.toString());
}

QString toDate(const QString& Datum)
{
    return db::toDate(Datum);
}

CalendarStore::CalendarStore() = default;

CalendarStore::CalendarStore(db::Database& db) : m_given(&db) {}

bool CalendarStore::InitDB()
{
    db::setSettingsReader([] { fnGetPfadeFaktorFromINI(); });
    return db::InitDB();
}

db::Database& CalendarStore::connection()
{
    // A database given to the constructor wins, and the shared one is then not opened from here.
    // Otherwise the first call opens it, and a failure ends in error 3704 instead of a null
    // pointer.
    if (m_given)
        return *m_given;
    if (!db::sharedConnection() && !InitDB())
        throw errors::Error(3704, QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *db::sharedConnection();
}

void CalendarStore::read_AuktionenKalender(const QString& start, const QString& end)
{
    // This has to be a reference: bBeenden may be set by code that runs during the yield below,
    // and a copy would not show the change.
    Settings& s = settings();
    // A close refused during an earlier fill must not cut this query short.
    s.bBeenden = false;
    m_col.clear();
    const QDateTime from = db::TextToDate(start);
    const QDateTime to = afterSecond(end);
    db::Statement st = connection().prepare(kSelectRows);
    st.bind(1, s.StandardUser).bind(2, from).bind(3, to);
    long id = 1;
    while (st.step()) {
        auto a = std::make_shared<Auction>();
        // The numbers start at 2 and begin again with each fill, in the order of the end times.
        a->setID(++id);
        a->setdEndet(st.date(0));
        a->setsverkauf(st.text(1));
        a->setbEigene(st.text(1) == s.StandardUser);
        a->setsArtikelnummer(st.text(2));
        a->setsBezeichnung(st.text(3));
        a->setsSofortkaufen(st.text(4));
        a->setbEbaycancel(st.flag(5));
        a->setdLetzteAktu(a->bEbaycancel() ? st.date(0) : st.date(6));
        m_col.push_back(std::move(a));
        if (m_yield)
            m_yield();
        else
            yieldNowAndThen();
        // The rows read so far stay in m_col, so after an early end the list is a valid but
        // shorter one.
        if (s.bBeenden) {
            st.reset();
            break;
        }
    }
}

long CalendarStore::read_AnzahlKalender(const QString& day)
{
    return read_AnzahlTage(db::TextToDate(day).date(), 1).value(0);
}

QList<long> CalendarStore::read_AnzahlTage(const QDate& first, int days)
{
    // Days without auctions have no group in the result, so the list starts as zeros. With 31
    // August 2026 as first, the group "2026-09-02" lands in counts[2]. For zero or negative days
    // the empty list goes back before a query is made.
    QList<long> counts(std::max(days, 0), 0);
    if (counts.isEmpty())
        return counts;
    db::Statement st = connection().cached(kCountDays);
    st.bind(1, settings().StandardUser)
        .bind(2, dayStart(first))
        .bind(3, dayStart(first.addDays(days)));
    while (st.step()) {
        const QDate d = isoDay(st.text(0));
        const qint64 k = d.isValid() ? first.daysTo(d) : -1;
        if (k >= 0 && k < days)
            counts[k] = long(st.number(1));
    }
    st.reset();
    return counts;
}

HourGrid CalendarStore::read_AnzahlStunden(const QDate& first, int days)
{
    HourGrid grid{};
    // The clamp keeps the day index into grid between 0 and 6. With 0 days the time range is empty
    // and the grid comes back all zero.
    days = std::clamp(days, 0, 7);
    db::Statement st = connection().prepare(kCountHours);
    st.bind(1, settings().StandardUser)
        .bind(2, dayStart(first))
        .bind(3, dayStart(first.addDays(days)));
    while (st.step()) {
        const QString h = st.text(0); // "yyyy-MM-dd HH"
        const QDate d = QDate::fromString(h.left(10), QStringLiteral("yyyy-MM-dd"));
        const qint64 day = first.daysTo(d);
        const int hour = h.mid(11, 2).toInt();
        if (!d.isValid() || day < 0 || day >= days || hour < 0 || hour > 23)
            continue;
        HourCount& c = grid[size_t(day)][size_t(hour)];
        c.own = int(st.number(1));
        // The query counts the user's own sales and all rows, so 5 rows with 2 of them own give 3
        // others.
        c.others = int(st.number(2)) - c.own;
    }
    return grid;
}

bool CalendarStore::exists(const QString& Artikelnummer)
{
    db::Statement st = connection().prepare(QStringLiteral(
        "SELECT 1 FROM TabAuktionenWatcher WHERE StandardUser = ?1 AND Artikelnummer = ?2"));
    st.bind(1, settings().StandardUser).bind(2, Artikelnummer);
    const bool found = st.step();
    st.reset();
    return found;
}

bool CalendarStore::save_Auktion(Auction& a, bool Update)
{
    if (m_progress)
        m_progress(3);
    const Settings& s = settings();
    // Neither branch looks whether the row is there: the caller decides through Update, and
    // exists() can answer the question. An update that matches no row changes nothing and still
    // returns true.
    if (!Update) {
        data::WatcherRowInsert row = data::watcherRowInsert(a);
        row.marks = data::WatcherRowInsert::ToolMarks{s.lQNFremde == 1, s.lQTTikora == 1};
        row.bBeendet = a.bBeendet();
        data::insertWatcherRow(connection(), s.StandardUser, row);
        return true;
    }
    db::Statement st = connection().prepare(kUpdate);
    st.bind("nr", a.sArtikelnummer())
        .bind("bez", support::HTMLDecode(a.sBezeichnung()))
        .bind("preis", a.sPreis())
        .bind("endet", a.dEndet())
        .bind("hb", support::HTMLDecode(a.sHöchstbieter()))
        .bind("sofort", a.sSofortkaufen())
        .bind("menge", a.sMenge())
        .bind("bild", a.sBild())
        .bind("eigene", a.bEigene())
        .bind("geboten", a.bGeboten())
        .bind("gebote", a.lGebote())
        .bind("verkauf", support::HTMLDecode(a.sverkauf()))
        .bind("user", s.StandardUser)
        .bind("c0", a.lCat0())
        .bind("c1", a.lCat1())
        .bind("c2", a.lCat2())
        .bind("c3", a.lCat3())
        .bind("c4", a.lCat4())
        .bind("bv", a.lBewertungV())
        .bind("bk", a.lBewertungK())
        .bind("beendet", a.bBeendet())
        .bind("icon", a.lIcon())
        .bind("aktu", a.dLetzteAktu())
        .bind("kal", s.lQNFremde == 1)
        .bind("tik", s.lQTTikora == 1);
    st.exec();
    return true;
}

// A column name cannot be bound as a parameter, so it becomes part of the SQL text. Pass fixed
// names from the code, as the callers below do.
bool CalendarStore::setFlag(const char* column, bool on, const QString& Artikelnummer)
{
    db::Statement st = connection().prepare(
        QStringLiteral("UPDATE TabAuktionenWatcher SET ") + QLatin1String(column) +
        QStringLiteral(" = ?1 WHERE StandardUser = ?2 AND Artikelnummer = ?3"));
    st.bind(1, on).bind(2, settings().StandardUser).bind(3, Artikelnummer);
    st.exec();
    return true;
}

bool CalendarStore::save_bKalenderVerkauf(bool flag)
{
    // ?2 serves as both user and seller, so this sets or clears the mark on all the auctions the
    // user sells, in one statement.
    db::Statement st = connection().prepare(QStringLiteral(
        "UPDATE TabAuktionenWatcher SET bKalender = ?1 WHERE StandardUser = ?2 AND Verkauf = ?2"));
    st.bind(1, flag).bind(2, settings().StandardUser);
    st.exec();
    return true;
}

// Clears the mark, which takes the auction off the calendar; the row itself stays in the table.
bool CalendarStore::save_bKalender(const QString& Artikelnummer)
{
    return setFlag("bKalender", false, Artikelnummer);
}

bool CalendarStore::save_bBeendet(const QString& Artikelnummer)
{
    return setFlag("bBeendet", true, Artikelnummer);
}

bool CalendarStore::save_bTikora_Auktion(const QString& Artikelnummer)
{
    return setFlag("bTikora", true, Artikelnummer);
}

void CalendarStore::deleteArtikelnummerMorbeku(const QString& Artikelnummer)
{
    data::deleteArtikelnummerMorbeku(connection(), Artikelnummer);
}

} // namespace velmora::calendar
