/*
 * Reads and writes a member's own ratings, the downloaded ratings of other members and the
 * overview kept for each of these. Lists and counts come from one paged query and one count query,
 * varied by table and kind; single ratings are written by insertRow(), which brings dates to the
 * minute and decodes texts. Failures take different routes: many reads and the deletes of a whole
 * member handle them and go on with a fallback, the save functions return false, and the remaining
 * methods let the error reach the caller.
 */
#include "rating-analysis/core/RatingStore.h"

#include "common/basic/Conversions.h"
#include "common/db/modData.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "platform/Clock.h"

#include <cmath>
#include <utility>

namespace velmora::rating {

namespace {

constexpr const char* kModule = "modData";

// Delete a member's overview and downloaded ratings, the one parameter the member.
QString deleteOverviewSql()
{
    return QStringLiteral("DELETE FROM UebersichtBewertung WHERE Ebayuser = ?");
}
QString deleteTempSql()
{
    return QStringLiteral("DELETE FROM BewertungenTemp WHERE Usereigen = ?");
}

// SQL takes no table name as a bound parameter, so it becomes part of the statement text; the enum
// limits it to these two names.
QString tableName(RatingTable table)
{
    return table == RatingTable::Eigen ? QStringLiteral("Bewertungeneigen")
                                       : QStringLiteral("BewertungenTemp");
}

// The rating's time to the minute, in the stored form; throws 13 for no date.
QString storedMinute(const QString& Datum)
{
    // Seconds are cut off, not rounded: 14:07:59 becomes 14:07. A text without a readable date
    // ends in failTypeMismatch().
    const QDateTime when = errors::converted([&] {
        // Made at the minute at once: each local date costs a time zone look-up.
        const auto w = basic::wallClockFromText(Datum);
        const QDateTime d =
            w ? QDateTime(w->date, QTime(w->time.hour(), w->time.minute())) : QDateTime();
        if (!d.isValid())
            basic::failTypeMismatch();
        return d;
    });
    return db::dateText(when);
}

// Null gives a null string, and a text that cannot be read as a date is shown as it stands, so
// such a row still appears in the list.
QString shownDate(const db::Statement& row, int column)
{
    if (row.isNull(column))
        return QString();
    const QDateTime d = db::parseDate(row.text(column));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : row.text(column);
}

// When step fails, runHandled() deals with the error under the procedure's name and the assignment
// does not take place, so the fallback is returned. The fallback also fixes the result type: 0L
// makes it a long.
template <class T, class F> T reported(const char* procedure, T fallback, F&& step)
{
    T result = fallback;
    errors::runHandled(kModule, procedure, [&] { result = step(); });
    return result;
}

// Deletes a member's rows by sql, its one parameter the member; a failure is
// handled under procedure.
void deleteFor(db::Database& db, const char* procedure, const QString& sql, const QString& member)
{
    errors::runHandled(kModule, procedure, [&] { db.prepare(sql).bind(1, member).exec(); });
}

} // namespace

// Case is ignored, as SQL does for table names. An unknown name gives nullopt and leaves the
// reaction to the caller.
std::optional<RatingTable> ratingTable(const QString& name)
{
    if (name.compare(QLatin1String("Bewertungeneigen"), Qt::CaseInsensitive) == 0)
        return RatingTable::Eigen;
    if (name.compare(QLatin1String("BewertungenTemp"), Qt::CaseInsensitive) == 0)
        return RatingTable::Temp;
    return std::nullopt;
}

// Takes the way through the stored form, so the result names the same minute the database would
// hold. The month comes first: 5 March, 14:07:33, gives "03/05/", the year and "14:07".
QString toDate(const QString& Datum)
{
    VELMORA_PROC("modData", "Public Function toDate(Datum As String) As String");
    const QDateTime d = db::parseDate(storedMinute(Datum));
    return d.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

// insertOverview() passes the percent item through here: this one text is stored as "-", other
// texts stay as they are.
QString checknull(const QString& Text)
{
    return Text == QLatin1String("Alle erhaltenen Bewertungen") ? QStringLiteral("-") : Text;
}

RatingStore::RatingStore(db::Database& db) : m_db(db) {}

// A negative kind counts all kinds. The second placeholder exists only for a kind of 0 or more, so
// the two tests of kind must stay alike.
long RatingStore::count(RatingTable table, const QString& sUser, int kind)
{
    QString sql = QStringLiteral("SELECT count(*) AS Anzahl FROM ") + tableName(table) +
                  QStringLiteral(" WHERE Usereigen = ?");
    if (kind >= 0)
        sql += QStringLiteral(" AND Bewertungszahl = ?");
    db::Statement st = m_db.prepare(sql);
    st.bind(1, sUser);
    if (kind >= 0)
        st.bind(2, kind);
    const long n = st.step() ? static_cast<long>(st.number(0)) : 0L;
    // Only one row was fetched, so the query is still open; reset() ends the read.
    st.reset();
    return n;
}

long RatingStore::read_AnzahlTemp(const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function read_AnzahlTemp(sUser As String) As Long");
    return reported("read_AnzahlTemp", 0L, [&] { return count(RatingTable::Temp, sUser, -1); });
}

// A failed read also answers false, the same as for a member without downloaded rows.
bool RatingStore::read_UserTemp(const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function read_UserTemp(sUser As String) As Boolean");
    return reported("read_UserTemp", false,
                    [&] { return count(RatingTable::Temp, sUser, -1) != 0; });
}

long RatingStore::read_BewertungenPosZahl(const QString& sUser, long Bewertungszahl,
                                          const QString& Database)
{
    VELMORA_PROC("modData", "Public Function read_BewertungenPosZahl(sUser As String, "
                            "Bewertungszahl As Long, Database As String) As Long");
    // The error for an unknown table is thrown inside the step, so it is handled like a failed
    // query and the result is 0. A negative Bewertungszahl counts all kinds.
    return reported("read_BewertungenPosZahl", 0L, [&] {
        const auto table = ratingTable(Database);
        // A name that is no rating table fails as the engine would.
        if (!table)
            throw db::Error(1, QStringLiteral("no such table: ") + Database);
        return count(*table, sUser, static_cast<int>(Bewertungszahl));
    });
}

// Returns at most kPageRows rows from position lStartPos, which counts from 1: 201 becomes an
// offset of 200, and 0 or less is read as 1. A negative kind reads all kinds. After each row
// progress, if given, receives the number of rows read so far.
RatingPage RatingStore::readPage(RatingTable table, const QString& sUser, int kind, long lStartPos,
                                 const std::function<void(int)>& progress)
{
    // Dates are stored to the minute, so equal ones are common. Without rowid as the second sort
    // field their order would be open, and a row could show up on two pages or on none.
    QString sql = QStringLiteral("SELECT Bewertungszahl, Bewertungstext, KV, Datum, Ebayuser, "
                                 "Artikel FROM ") +
                  tableName(table) + QStringLiteral(" WHERE Usereigen = ?");
    if (kind >= 0)
        sql += QStringLiteral(" AND Bewertungszahl = ?");
    // Rows of one time keep the order they were stored in (newest first).
    sql += QStringLiteral(" ORDER BY Datum DESC, rowid ASC LIMIT ? OFFSET ?");
    db::Statement st = m_db.prepare(sql);
    // The numbers shift with the filter: LIMIT is parameter 3 when a kind is given and 2
    // otherwise.
    int i = 1;
    st.bind(i++, sUser);
    if (kind >= 0)
        st.bind(i++, kind);
    st.bind(i++, kPageRows);
    st.bind(i++, static_cast<long long>(qMax(1L, lStartPos) - 1));
    RatingPage page;
    page.reserve(kPageRows);
    while (st.step()) {
        page.append({st.text(0), st.text(1), st.text(2), shownDate(st, 3), st.text(4), st.text(5)});
        if (progress)
            progress(int(page.size()));
    }
    return page;
}

RatingPage RatingStore::read_Bewertungen(const QString& sUser, long lStartPos,
                                         const std::function<void(int)>& progress)
{
    // No handler of its own: the list command that asked reports a failure.
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function read_Bewertungen(sUser As String) As Collection");
    return readPage(RatingTable::Eigen, sUser, -1, lStartPos, progress);
}

// nullopt means the read failed, while an empty page means there are no rows at that position. The
// two filtered reads below keep the same distinction.
std::optional<RatingPage> RatingStore::read_BewertungenTemp(const QString& sUser, long lStartPos)
{
    VELMORA_PROC("modData", "Public Function read_BewertungenTemp(sUser As String) As Collection");
    return reported("read_BewertungenTemp", std::optional<RatingPage>(), [&] {
        return std::optional<RatingPage>(readPage(RatingTable::Temp, sUser, -1, lStartPos, {}));
    });
}

std::optional<RatingPage> RatingStore::read_BewertungenPos(const QString& sUser, int Bewertungszahl,
                                                           long lStartPos)
{
    VELMORA_PROC("modData", "Public Function read_BewertungenPos(sUser As String, "
                            "Bewertungszahl As Integer) As Collection");
    return reported("read_BewertungenPos", std::optional<RatingPage>(), [&] {
        return std::optional<RatingPage>(
            readPage(RatingTable::Eigen, sUser, Bewertungszahl, lStartPos, {}));
    });
}

std::optional<RatingPage> RatingStore::read_BewertungenPosTemp(const QString& sUser,
                                                               int Bewertungszahl, long lStartPos)
{
    VELMORA_PROC("modData", "Public Function read_BewertungenPosTemp(sUser As String, "
                            "Bewertungszahl As Integer) As Collection");
    return reported("read_BewertungenPosTemp", std::optional<RatingPage>(), [&] {
        return std::optional<RatingPage>(
            readPage(RatingTable::Temp, sUser, Bewertungszahl, lStartPos, {}));
    });
}

// A found overview gives fourteen items: nine counts, profile, percent, total, the date as shown
// and a closing "nix". A member without one gives "nix" alone, and a failed read an empty list, so
// the caller can tell the two apart.
QStringList RatingStore::read_UebersichtBewertungen(const QString& sUser)
{
    VELMORA_PROC("modData",
                 "Public Function read_UebersichtBewertungen(sUser As String) As Collection");
    return reported("read_UebersichtBewertungen", QStringList(), [&] {
        db::Statement st = m_db.prepare(QStringLiteral(
            "SELECT Pos1, Pos2, Pos3, Neu1, Neu2, Neu3, Neg1, Neg2, Neg3, Profil, Prozent, "
            "Gesamt, Datum FROM UebersichtBewertung WHERE Ebayuser = ? LIMIT 1"));
        st.bind(1, sUser);
        QStringList items;
        if (st.step()) {
            for (int c = 0; c < 12; ++c)
                items << db::funcCheckNull(st.value(c));
            items << shownDate(st, 12);
            st.reset();
        }
        items << QStringLiteral("nix");
        return items;
    });
}

// The names come from the overview table, so a member with an overview but no downloaded ratings
// is listed, and one with ratings alone is not.
QStringList RatingStore::read_AllUserTemp()
{
    VELMORA_PROC("modData", "Public Function read_AllUserTemp() As Collection");
    return reported("read_AllUserTemp", QStringList(), [&] {
        db::Statement st =
            m_db.prepare(QStringLiteral("SELECT DISTINCT Ebayuser FROM UebersichtBewertung"));
        QStringList names;
        while (st.step())
            names << st.text(0);
        return names;
    });
}

// Expects the nine counts at 0 to 8, the profile number at 9 and the percent text at 10. A shorter
// list fails before anything is written. Errors pass to the caller: save_UebersichtBewertungen()
// turns them into false, replaceOverview() leaves without its commit.
void RatingStore::insertOverview(const QStringList& Uebersicht, long Gesamt, const QString& sUser)
{
    if (Uebersicht.size() < 11)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    db::Statement st = m_db.prepare(QStringLiteral(
        "INSERT INTO UebersichtBewertung (Pos1, Pos2, Pos3, Neu1, Neu2, Neu3, Neg1, Neg2, "
        "Neg3, Gesamt, Profil, Prozent, Datum, Ebayuser) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The counts went in as numbers: one that is none fails the insert.
    const auto number = [](const QString& text) {
        const auto n = basic::toNumber(text);
        if (!n)
            basic::failTypeMismatch();
        return *n;
    };
    // List positions start at 0 and parameters at 1, so count 0 goes to parameter 1 and count 8 to
    // parameter 9.
    for (int i = 0; i < 9; ++i)
        st.bind(i + 1, static_cast<long long>(number(Uebersicht.at(i))));
    st.bind(10, static_cast<long long>(Gesamt));
    const double profil = number(Uebersicht.at(9));
    // A whole number such as 1234 is bound as an integer, so that it does not go in as 1234.0;
    // only a value like 12.5 is bound as a double.
    if (profil == std::floor(profil))
        st.bind(11, static_cast<long long>(profil));
    else
        st.bind(11, profil);
    st.bind(12, checknull(Uebersicht.at(10)));
    // The current time passes through the same function as the rating dates, so it too loses its
    // seconds.
    st.bind(13, db::parseDate(storedMinute(
                    Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))));
    st.bind(14, sUser);
    st.exec();
}

// Adds a row without deleting an earlier overview of the member, and turns every failure into
// false without keeping the error.
bool RatingStore::save_UebersichtBewertungen(const QStringList& Uebersicht, long Gesamt,
                                             const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function save_UebersichtBewertungen(Uebersicht As "
                            "Collection, Gesamt As Long, sUser As String) As Boolean");
    try {
        insertOverview(Uebersicht, Gesamt, sUser);
        return true;
    } catch (...) {
        return false;
    }
}

void RatingStore::replaceOverview(const QStringList& Uebersicht, long Gesamt, const QString& sUser)
{
    // Both deletes and the insert belong to one transaction with the commit last, so a list that
    // insertOverview() refuses does not cost the member the old overview and ratings.
    db::Transaction tx(m_db);
    m_db.prepare(deleteOverviewSql()).bind(1, sUser).exec();
    m_db.prepare(deleteTempSql()).bind(1, sUser).exec();
    insertOverview(Uebersicht, Gesamt, sUser);
    tx.commit();
}

// Writes one rating for both save functions. Every failure gives false; a database error is also
// kept for takeFailedWrite(), so a caller can tell it from, say, an unreadable date.
bool RatingStore::insertRow(RatingTable table, int kind, const QString& comment,
                            const QString& role, const QString& date, const QString& member,
                            const QString& item, const QString& owner)
{
    try {
        // The stored minute, without a local-time conversion per row where
        // the day has no change of offset (the conversion reads the zone rules).
        const auto wall = basic::wallClockFromText(date);
        // Both ways must give the same text, since rows are sorted and compared by it: 5 March,
        // 14:07:33, becomes the year followed by "-03-05 14:07:00". On days with a clock change
        // storedMinute() decides.
        const QString when =
            wall && regularDay(wall->date)
                ? QString::asprintf("%04d-%02d-%02d %02d:%02d:00", wall->date.year(),
                                    wall->date.month(), wall->date.day(), wall->time.hour(),
                                    wall->time.minute())
                : storedMinute(date);
        // Each table has its own statement, prepared at the first insert and kept, so a long
        // download does not prepare the same SQL for every row.
        db::Statement& st = m_insert[int(table)];
        if (!st.isValid())
            st = m_db.prepare(QStringLiteral("INSERT INTO ") + tableName(table) +
                              QStringLiteral(" (Bewertungszahl, Bewertungstext, KV, Datum, "
                                             "Ebayuser, Artikel, Usereigen) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Comment and member are stored decoded. OwnDownload::keyOf() decodes received lines the
        // same way to recognise stored ones, so the two must change together.
        st.bind(1, kind)
            .bind(2, support::HTMLDecode(comment))
            .bind(3, role)
            .bind(4, when)
            .bind(5, support::HTMLDecode(member))
            .bind(6, item)
            .bind(7, owner);
        st.exec();
        return true;
    } catch (const db::Error& e) {
        // A later database error replaces this one, but a later success does not clear it.
        m_failedWrite = e;
        return false;
    } catch (...) {
        return false;
    }
}

std::optional<db::Error> RatingStore::takeFailedWrite()
{
    // Hands the error over and empties the field in one step, so a second call returns nullopt
    // until another write fails.
    return std::exchange(m_failedWrite, std::nullopt);
}

// Tells whether a day lasts 24 hours under one UTC offset. The answer is kept by Julian day,
// because ratings often share a day and the zone look-up is slow.
bool RatingStore::regularDay(const QDate& day)
{
    const auto known = m_regularDays.constFind(day.toJulianDay());
    if (known != m_regularDays.cend())
        return *known;
    // Limits the memory used. Emptying the table costs only time, as the answers are worked out
    // again.
    if (m_regularDays.size() > 20000)
        m_regularDays.clear();
    const QDateTime start(day, QTime(0, 0));
    const QDateTime end(day.addDays(1), QTime(0, 0));
    // A start other than 00:00 means that midnight itself was skipped. A change of one hour makes
    // the offsets differ and the day 82800 or 90000 seconds long.
    const bool regular = start.isValid() && end.isValid() && start.time() == QTime(0, 0) &&
                         end.time() == QTime(0, 0) &&
                         start.offsetFromUtc() == end.offsetFromUtc() && start.secsTo(end) == 86400;
    m_regularDays.insert(day.toJulianDay(), regular);
    return regular;
}

bool RatingStore::save_Bewerungen(int Bewertungszahl, const QString& Bewertungstext,
                                  const QString& KV, const QString& Datum, const QString& EbayUser,
                                  const QString& Artikel, const QString& sUser, long /*sz*/)
{
    return insertRow(RatingTable::Eigen, Bewertungszahl, Bewertungstext, KV, Datum, EbayUser,
                     Artikel, sUser);
}

bool RatingStore::save_BewertungenTemp(int Bewertungszahl, const QString& Bewertungstext,
                                       const QString& KV, const QString& Datum,
                                       const QString& EbayUser, const QString& Artikel,
                                       const QString& sUser, long /*sz*/)
{
    return insertRow(RatingTable::Temp, Bewertungszahl, Bewertungstext, KV, Datum, EbayUser,
                     Artikel.isEmpty() ? QStringLiteral("???") : Artikel, sUser);
}

// Gives a mark between old and new rows: later inserts get higher rowids, so the two deletes below
// can remove a member's rows on either side of it.
qint64 RatingStore::lastTempRow()
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT max(rowid) FROM BewertungenTemp"));
    const qint64 row = st.step() ? st.number(0) : 0;
    st.reset();
    return row;
}

// With a mark of 500, rows up to 500 go and those added since stay. Other members' rows are
// untouched, and an error reaches the caller.
void RatingStore::deleteTempRowsUpTo(const QString& sUser, qint64 row)
{
    m_db.prepare(QStringLiteral("DELETE FROM BewertungenTemp WHERE Usereigen = ? AND rowid <= ?"))
        .bind(1, sUser)
        .bind(2, static_cast<long long>(row))
        .exec();
}

// The counterpart: with a mark of 500, rows from 501 on go, which takes back what was added for
// the member and keeps the earlier rows.
void RatingStore::deleteTempRowsAbove(const QString& sUser, qint64 row)
{
    m_db.prepare(QStringLiteral("DELETE FROM BewertungenTemp WHERE Usereigen = ? AND rowid > ?"))
        .bind(1, sUser)
        .bind(2, static_cast<long long>(row))
        .exec();
}

// Leaves the member's overview in place. A failure is handled here, so the caller does not learn
// of it.
void RatingStore::deleteTempUser(const QString& sUser)
{
    VELMORA_PROC("modData", "Public Sub deleteTempUser(sUser As String)");
    deleteFor(m_db, "deleteTempUser", deleteTempSql(), sUser);
}

void RatingStore::deleteUebersichtUser(const QString& sUser)
{
    VELMORA_PROC("modData", "Public Sub deleteUebersichtUser(sUser As String)");
    // Two separate deletes, each with its own handling: if the first fails the second still runs.
    // No transaction joins them, unlike in replaceOverview().
    deleteFor(m_db, "deleteUebersichtUser", deleteOverviewSql(), sUser);
    deleteFor(m_db, "deleteUebersichtUser", deleteTempSql(), sUser);
}

// Removes only the member's own ratings; downloaded ratings and overviews stay.
void RatingStore::delete_Eigene_Bewertungen(const QString& sStandardUser)
{
    VELMORA_PROC("modData", "Public Sub delete_Eigene_Bewertungen()");
    deleteFor(m_db, "delete_Eigene_Bewertungen",
              QStringLiteral("DELETE FROM Bewertungeneigen WHERE Usereigen = ?"), sStandardUser);
}

} // namespace velmora::rating
