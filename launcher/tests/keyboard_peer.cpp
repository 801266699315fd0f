// The launcher's notices and reminder windows on a desk of a test's own: a
// temporary suite and database, a reminder row per request, the real windows.
#include "common/data/Globals.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/program/Program.h"
#include "launcher/messagecentre/frmQuorMessage.h"
#include "launcher/reminders/ReminderTimers.h"
#include "launcher/reminders/frmUhr.h"
#include "testsupport/FakeClock.h"
#include "testsupport/PeerMain.h"
#include "testsupport/TempSuite.h"

#include <QPixmap>

using namespace velmora;
using velmora::test::windowId;

namespace {

QString shown(const QWidget* w)
{
    return w && w->isVisible() ? windowId(w) : QStringLiteral("0");
}

} // namespace

int main(int argc, char** argv)
{
    program::Program program(
        argc, argv, {.name = QStringLiteral("Velmora"), .memberName = &data::globals().sStandardUser});
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    db::Database database;
    QString error;
    if (!db::openSharedDatabase(database, suite.binDir() + QStringLiteral("/velmora.mdb"),
                                QStringLiteral("geheim-test"), &error)) {
        qCritical("no database: %s", qUtf8Printable(error));
        return 1;
    }
    data::globals().sStandardUser = QStringLiteral("hansi");

    launcher::MessageCentre centre({});
    launcher::ReminderTimers timers(&database, {.tikoraInstalled = [] { return true; }});

    const std::map<QString, test::PeerCommand> commands{
        // A notice with its own tag: the number it has in the window.
        {QStringLiteral("notice"),
         [&](const QStringList& args) {
             return QString::number(centre.funAddMessage(
                 QStringLiteral("Neue Bewertung von mitglied_") + args.value(0), QPixmap(),
                 args.value(0), true));
         }},
        {QStringLiteral("noticewindow"), [&](const QStringList&) { return shown(centre.window()); }},
        // An auction whose first reminder is due and whose window switch is on;
        // its later reminders are not due yet.
        {QStringLiteral("reminder"),
         [&](const QStringList&) {
             db::Statement st = database.prepare(QStringLiteral(
                 "insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, "
                 "Erinnerung1, Erinnerung2, Erinnerung3, FlagE1, FlagE2, FlagE3, Popup, Message) "
                 "values ('hansi', 'a', 'Bild', ?, ?, ?, ?, -1, -1, -1, -1, -1)"));
             st.bind(1, QStringLiteral("2005-11-20 21:00:00"))
                 .bind(2, QStringLiteral("2005-11-20 19:40:00"))
                 .bind(3, QStringLiteral("2005-11-20 20:30:00"))
                 .bind(4, QStringLiteral("2005-11-20 20:50:00"));
             st.exec();
             timers.tmrUhr2_Timer();
             return QString::number(timers.windows().size());
         }},
        // The next reminder of the same auction comes due: the open window comes forward.
        {QStringLiteral("later"),
         [&](const QStringList&) {
             clock.set(QDateTime(QDate(2005, 11, 20), QTime(20, 31)));
             timers.tmrUhr2_Timer();
             return QString::number(timers.windows().size());
         }},
        {QStringLiteral("reminderwindow"),
         [&](const QStringList&) {
             return shown(timers.windows().isEmpty() ? nullptr : timers.windows().first());
         }},
    };
    return test::runPeer(commands);
}
