/*
 * Works through the three reminder lists in turn, reading each from the table only when its turn
 * comes. Switches written for one list are therefore in the table before the next is read. An
 * ended auction yields a notice of kind 8; one still running goes to its window or, without the
 * window switch, a notice of kind 7.
 */
#include "common/data/ReminderTick.h"

#include "common/data/CenterMessages.h"
#include "platform/Clock.h"

namespace velmora::data {

namespace {

QDateTime toMinute(const QDateTime& t)
{
    QDateTime m = t;
    m.setTime(QTime(t.time().hour(), t.time().minute()));
    return m;
}

void post(const QString& text, long kind, const QString& text2, const QString& text3)
{
    if (CenterMessages* poster = centerMessages())
        poster->AddCenterMessage(text, kind, text2, text3);
}

} // namespace

// Both times are cut to their minute first: 10:00:50 to 10:02:10 gives 2, although only 80 seconds
// lie between.
long minutesBetween(const QDateTime& from, const QDateTime& to)
{
    return static_cast<long>(toMinute(from).secsTo(toMinute(to)) / 60);
}

void fireDueReminders(ReminderTable& table, ReminderWindows* windows)
{
    for (long list = 1; list <= 3; ++list) {
        table.colAuktionenUhr = table.read_AuktionenTikora(list);
        for (const KeyedReminder& due : std::as_const(table.colAuktionenUhr)) {
            const auto& r = *due.record;
            const QString item = r.sArtikelnummer();
            // The notices name the auction as " - " and its title.
            const QString title = QStringLiteral(" - ") + r.sBezeichnung();
            const QDateTime now = Clock::instance().now();
            if (r.dEndet() <= now) {
                // All three go off at once, so that a later list does not bring up the ended
                // auction again.
                for (long n = 1; n <= 3; ++n)
                    table.save_bFlag(item, n);
                post(item, 8, QString(), title);
                continue;
            }
            if (r.bpopup()) {
                if (windows)
                    windows->showReminder(item, r.sBezeichnung(), r.dEndet());
            } else {
                post(item, 7, QString::number(minutesBetween(now, r.dEndet())), title);
            }
            table.save_bFlag(item, list);
        }
    }
}

} // namespace velmora::data
