/*
 * Copies watched auctions into the clock's table TabTikora and reads that table back as records.
 * On the copy path readFlagged collects the watcher rows marked bTikora that the clock lacks, and
 * save_Tikora stores each with three reminder times worked out from the defaults in globals(). The
 * two read_AuktionenTikora overloads deliver the due rows of one reminder or all rows, both filled
 * by readClockRow. The other methods change or delete a single item's row. The queries are bound
 * to the standard user in globals(), so other members' rows are neither read nor changed.
 */
#include "common/data/ReminderTable.h"

#include "common/data/Globals.h"
#include "common/data/RowValues.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "platform/Clock.h"

namespace velmora::data {

using records::cAuktion;
using records::cAuktionUhr;
namespace rv = rowvalues;

// Turns a lead index into minutes before the end; the default indexes 0, 1 and 2 give 60, 30 and
// 15. An unknown index gives 0, which puts the reminder on the end itself.
long setErinnerung(long flag)
{
    VELMORA_PROC("modini", "Public Function setErinnerung(flag As Long) As Long");
    switch (flag) {
    case 0:
        return 60;
    case 1:
        return 30;
    case 2:
        return 15;
    case 3:
        return 10;
    case 4:
        return 5;
    default:
        return 0;
    }
}

namespace {

// One row of the clock's table into a record: the end (ended once it has
// passed), the reminder marks and times, number and title. False when an
// unreadable value went to the reporter and the user left the read.
template <class Record>
bool readClockRow(const db::Statement& st, rv::Columns& col, rv::Dates& dates,
                  const QDateTime& now, Record& r)
{
    // The setter comes in as a member pointer, so the same code fills both record types used
    // below, cAuktionUhr and the countdown cAuktion.
    const auto date = [&](const char* column, void (Record::*set)(const QDateTime&)) {
        return rv::readValue("read_AuktionenTikora",
                             [&] { (r.*set)(dates.require(st, col(column))); });
    };
    const auto flag = [&](const char* column, void (Record::*set)(bool)) {
        return rv::readValue("read_AuktionenTikora",
                             [&] { (r.*set)(rv::requireFlag(st, col(column))); });
    };
    if (!date("Endet", &Record::setdEndet))
        return false;
    // Needs the end set just above. The caller passes one `now` for the whole read, so its rows
    // are judged by the same moment; an end equal to `now` does not count as passed.
    r.setbBeendet(r.dEndet() < now);
    // The chain stops at the first value where the user leaves, so the columns after it are not
    // read or reported.
    if (!flag("FlagE1", &Record::setbFlagE1) || !flag("FlagE2", &Record::setbFlagE2) ||
        !flag("FlagE3", &Record::setbFlagE3) || !flag("Popup", &Record::setbpopup) ||
        !flag("Message", &Record::setbMessage) || !date("Erinnerung1", &Record::setdErinnerung1) ||
        !date("Erinnerung2", &Record::setdErinnerung2) ||
        !date("Erinnerung3", &Record::setdErinnerung3))
        return false;
    r.setsArtikelnummer(st.text(col("Artikelnummer")));
    r.setsBezeichnung(st.text(col("Bezeichnung")));
    return true;
}

} // namespace

ReminderTable::ReminderTable() {}

// Only the address is kept, so the database must outlive this object.
ReminderTable::ReminderTable(db::Database& db) : m_db(&db) {}

void ReminderTable::checkTikoraData(DateSeconds endSeconds)
{
    copyFlagged(Rows::All, QString(), endSeconds);
}

void ReminderTable::checkTikoraItem(const QString& Artikelnummer, DateSeconds endSeconds)
{
    // An empty number names no item, so nothing is read or copied.
    if (!Artikelnummer.isEmpty())
        copyFlagged(Rows::Item, Artikelnummer, endSeconds);
}

void ReminderTable::checkTikoraOthers(const QString& Artikelnummer, DateSeconds endSeconds)
{
    copyFlagged(Rows::AllButItem, Artikelnummer, endSeconds);
}

void ReminderTable::copyFlagged(Rows rows, const QString& item, DateSeconds endSeconds)
{
    VELMORA_PROC("modData", "Public Sub checkTikoraData()");
    // The list is complete before the first insert. The select tests TabTikora, the very table
    // save_Tikora writes to, so reading and writing do not overlap.
    const AuctionList auctions = readFlagged(rows, item);
    // A failed copy is reported here; going on takes the next auction.
    for (const auto& a : auctions) {
        VELMORA_LINE;
        // Each copy commits for itself unless the caller already holds a transaction, so leaving
        // here does not undo the auctions copied before.
        if (errors::runHandled("modData", "checkTikoraData",
                               [&] { save_Tikora(*a, endSeconds); }) == errors::Handled::Leave)
            return;
    }
}

AuctionList ReminderTable::read_Auktionen_Tikora()
{
    return readFlagged(Rows::All);
}

AuctionList ReminderTable::readFlagged(Rows rows, const QString& item)
{
    VELMORA_PROC("modData", "Public Function read_Auktionen_Tikora() As Collection");
    AuctionList result;
    bool left = false;
    rv::readReporting("read_Auktionen_Tikora", result, [&] {
        // The "not exists" part makes repeated calls harmless: an auction already in the clock is
        // not picked again. ?1 stands in two places but is bound once, and the narrower forms add
        // their item number as ?2.
        const QString all = QStringLiteral(
            "select w.Artikelnummer, w.Bezeichnung, w.Endet, w.bBeendet "
            "from TabAuktionenWatcher w where not exists "
            "(select 1 from TabTikora t where t.StandardUser = ?1 and t.Artikelnummer = "
            "w.Artikelnummer) "
            "and w.StandardUser = ?1 and w.bRedlist = 0 and w.bTikora <> 0");
        VELMORA_LINE;
        db::Database& conn = connectionOf(m_db, false);
        db::Statement st = rows == Rows::Item
                               ? conn.cached(all + QStringLiteral(" and w.Artikelnummer = ?2"))
                           : rows == Rows::AllButItem
                               ? conn.cached(all + QStringLiteral(" and w.Artikelnummer <> ?2"))
                               : conn.cached(all);
        st.bind(1, globals().sStandardUser);
        // The plain form has no ?2, so the item is bound only for the two forms that carry it.
        if (rows != Rows::All)
            st.bind(2, item);

        // The IDs number the records of this one read in delivered order. They are not taken from
        // the table, so the same auction can get another ID next time.
        long id = 2;
        rv::Columns col(st);
        while (st.step()) {
            auto a = std::make_shared<cAuktion>();
            a->setID(id++);
            VELMORA_LINE;
            if (!rv::readValue("read_Auktionen_Tikora",
                               [&] { a->setdEndet(rv::requireDate(st, col("Endet"))); }) ||
                !rv::readValue("read_Auktionen_Tikora",
                               [&] { a->setbBeendet(rv::requireFlag(st, col("bBeendet"))); })) {
                left = true;
                return;
            }
            a->setsArtikelnummer(st.text(col("Artikelnummer")));
            a->setsBezeichnung(st.text(col("Bezeichnung")));
            result.append(std::move(a));
        }
    });
    // When the user left the read, the rows collected so far are dropped, so the caller gets an
    // empty list and not a partial one.
    if (left)
        return {};
    return result;
}

// True when a row was added, false when the member already has the item; that row then stays
// untouched, including reminder times changed since. Errors pass to the caller, and copyFlagged
// reports them for each auction.
bool ReminderTable::save_Tikora(cAuktion& tempauktion, DateSeconds endSeconds)
{
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function save_Tikora(tempauktion As cAuktion) As Boolean");
    const Globals& g = globals();
    const QDateTime end = tempauktion.dEndet();
    // For a local end the same as end.addSecs() (which steps in real time
    // across a change of summer time), with the end converted only once.
    const bool local = end.isValid() && end.timeSpec() == Qt::LocalTime;
    const qint64 endMs = local ? end.toMSecsSinceEpoch() : 0;
    // With an end at 18:00, index 0 goes back 60 * 60 = 3600 seconds to 17:00, and index 2 goes
    // back 900 seconds to 17:45.
    const auto reminder = [&](long lead) {
        const qint64 back = 60LL * setErinnerung(lead);
        if (local)
            return rv::minutesText(QDateTime::fromMSecsSinceEpoch(endMs - 1000 * back));
        return rv::minutesText(end.addSecs(-back));
    };
    // The test and the insert run under the write lock (a transaction of their
    // own, or the caller's), so a copy running at the same time in another
    // program cannot slip in between them. A plain insert after the test needs
    // no statement journal, which an insert from a select inside a transaction does.
    db::Database& conn = connectionOf(m_db, false);
    db::Transaction tx(conn, db::Transaction::Nesting::Join);
    {
        // The block ends this statement's life before the insert is prepared.
        db::Statement known = conn.cached(QStringLiteral(
            "select 1 from TabTikora where StandardUser = ? and Artikelnummer = ?"));
        known.bind(1, g.sStandardUser).bind(2, tempauktion.sArtikelnummer());
        if (known.step()) {
            // The select still stands on a row here; the reset ends that read before the commit.
            // Nothing was written, so the commit only closes this level of the transaction.
            known.reset();
            tx.commit();
            return false;
        }
    }
    db::Statement st = conn.cached(QStringLiteral(
        "insert into TabTikora (Artikelnummer, Bezeichnung, Endet, Erinnerung1, Erinnerung2, "
        "Erinnerung3, Popup, Message, FlagE1, FlagE2, FlagE3, StandardUser) "
        "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
    st.bind(1, tempauktion.sArtikelnummer());
    st.bind(2, support::HTMLDecode(tempauktion.sBezeichnung()));
    // endSeconds decides only how the end itself is written; the reminder times go through
    // minutesText in both cases.
    st.bind(3, endSeconds == DateSeconds::Drop ? rv::minutesText(end) : rv::secondsText(end));
    st.bind(4, reminder(g.StandardE1));
    st.bind(5, reminder(g.StandardE2));
    st.bind(6, reminder(g.StandardE3));
    st.bind(7, g.Popup);
    st.bind(8, g.Message);
    st.bind(9, g.FlagE1);
    st.bind(10, g.FlagE2);
    st.bind(11, g.FlagE3);
    st.bind(12, g.sStandardUser);
    const int inserted = st.exec();
    tx.commit();
    return inserted > 0;
}

// Delivers the rows whose reminder number FlagE (1 to 3) is due. readDue throws for errors, which
// readReporting handles, and returns false only when the user left at an unreadable value; the
// list is then emptied as in readFlagged.
ReminderList ReminderTable::read_AuktionenTikora(long FlagE)
{
    VELMORA_PROC("modData", "Public Function read_AuktionenTikora(FlagE As Long) As Collection");
    ReminderList result;
    bool left = false;
    rv::readReporting("read_AuktionenTikora", result, [&] { left = !readDue(FlagE, result); });
    if (left)
        return {};
    return result;
}

bool ReminderTable::readDue(long FlagE, ReminderList& result)
{
    db::Database& conn = connectionOf(m_db, true);
    // Cleared before the number is checked, so a rejected FlagE leaves it empty too.
    colAuktionenUhr.clear();
    // The number becomes part of two column names, which cannot be bound. The range check keeps
    // the text to existing pairs, such as FlagE2 with Erinnerung2.
    if (FlagE < 1 || FlagE > 3)
        throw errors::Error(3001,
                            QStringLiteral("Ungültige Erinnerungsliste ") + QString::number(FlagE));
    const QString n = QString::number(FlagE);
    // A row is due while its flag is on and its time lies before now. The end is not tested, so
    // auctions already over come as well, with bBeendet set.
    db::Statement st = conn.prepare(QStringLiteral("select * from TabTikora where FlagE") + n +
                                    QStringLiteral(" <> 0 and Erinnerung") + n +
                                    QStringLiteral(" < ?1 and StandardUser = ?2 order by Endet"));
    // Taken once, so the query and the ended mark of each record use the same moment.
    const QDateTime now = Clock::instance().now();
    st.bind(1, rv::secondsText(now)).bind(2, globals().sStandardUser);

    long id = 2;
    rv::Columns col(st);
    rv::Dates dates;
    while (st.step()) {
        auto r = std::make_shared<cAuktionUhr>();
        r->setID(id);
        if (!readClockRow(st, col, dates, now, *r))
            return false;
        // The key is the record's ID behind an "s": the first row has ID 2 and key "s2".
        result.append({QStringLiteral("s") + QString::number(id), std::move(r)});
        ++id;
    }
    return true;
}

// Switches off one of the three reminders, after which readDue no longer finds the item under that
// number. The stored reminder time stays.
bool ReminderTable::save_bFlag(const QString& Artikelnummer, long nummer)
{
    VELMORA_PROC_NO_HANDLER(
        "modData",
        "Public Function save_bFlag(Artikelnummer As String, nummer As Long) As Boolean");
    // As in readDue, the number goes into the column name, so only 1 to 3 may pass.
    if (nummer < 1 || nummer > 3)
        throw errors::Error(3001,
                            QStringLiteral("Ungültige Erinnerung ") + QString::number(nummer));
    const QString n = QString::number(nummer);
    db::Statement st =
        connectionOf(m_db, false)
            .prepare(QStringLiteral("update TabTikora set FlagE") + n +
                     QStringLiteral(" = 0 where StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    // Also true when no row matched; the count of changed rows is not looked at.
    return true;
}

// Unlike the overload with FlagE, this delivers all of the member's rows, whether their reminders
// are on, off or already past.
ClockList ReminderTable::read_AuktionenTikora()
{
    VELMORA_PROC("modData", "Public Sub read_AuktionenTikora()");
    ClockList result;
    bool left = false;
    rv::readReporting("read_AuktionenTikora", result, [&] {
        db::Statement st = connectionOf(m_db, true)
                               .cached(QStringLiteral("select * from TabTikora where "
                                                      "StandardUser = ? order by Endet"));
        st.bind(1, globals().sStandardUser);
        const QDateTime now = Clock::instance().now();
        long id = 2;
        using records::countdown::cAuktion;
        rv::Columns col(st);
        rv::Dates dates;
        while (st.step()) {
            // cAuktion means the countdown record here: the using declaration above hides
            // records::cAuktion inside this block.
            auto r = std::make_shared<cAuktion>();
            r->setID(id++);
            if (!readClockRow(st, col, dates, now, *r)) {
                left = true;
                return;
            }
            result.append(std::move(r));
        }
    });
    if (left)
        return {};
    return result;
}

// Stores the reminder settings edited for one item. Title, end and the Message switch are not part
// of the update and keep their values; an item without a row changes nothing and still gives true.
bool ReminderTable::save_bTikora_Auktion_change(const QString& Artikelnummer, bool bpopup,
                                                bool bFlagE1, bool bFlagE2, bool bFlagE3,
                                                const QString& Datum1, const QString& Datum2,
                                                const QString& Datum3)
{
    VELMORA_PROC_NO_HANDLER(
        "modData", "Public Function save_bTikora_Auktion_change(Artikelnummer As String, bpopup As "
                   "Boolean, bFlagE1 As Boolean, bFlagE2 As Boolean, bFlagE3 As Boolean, Datum1 As "
                   "String, Datum2 As String, Datum3 As String) As Boolean");
    // The texts are parsed and written again through minutesText, so edited times get the same
    // stored form as those from save_Tikora.
    const auto minutes = [](const QString& text) {
        return rv::minutesText(db::TextToDate(text));
    };
    db::Statement st = connectionOf(m_db, false)
                           .prepare(QStringLiteral(
                               "update TabTikora set Popup = ?, FlagE1 = ?, FlagE2 = ?, "
                               "FlagE3 = ?, Erinnerung1 = ?, Erinnerung2 = ?, Erinnerung3 = ? "
                               "where StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, bpopup).bind(2, bFlagE1).bind(3, bFlagE2).bind(4, bFlagE3);
    st.bind(5, minutes(Datum1)).bind(6, minutes(Datum2)).bind(7, minutes(Datum3));
    st.bind(8, globals().sStandardUser).bind(9, Artikelnummer);
    st.exec();
    return true;
}

// Takes an item out of the clock: first the mark in the watcher table, then the row in TabTikora.
bool ReminderTable::save_bTikora_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC_NO_HANDLER(
        "modData", "Public Function save_bTikora_Auktion(Artikelnummer As String) As Boolean");
    db::Database& conn = connectionOf(m_db, false);
    // The mark has to go first. The two statements share no transaction here, and a deleted clock
    // row whose mark was still set would be copied back by the next checkTikoraData.
    db::Statement flag = conn.prepare(QStringLiteral(
        "update TabAuktionenWatcher set bTikora = 0 where StandardUser = ? and Artikelnummer = ?"));
    flag.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    flag.exec();
    db::Statement del = conn.prepare(
        QStringLiteral("delete from TabTikora where StandardUser = ? and Artikelnummer = ?"));
    del.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    del.exec();
    return true;
}

} // namespace velmora::data
