// Windows of the suite that have a least or a fixed size, on a desk of a
// test's own: the calendar's main window and the launcher's options, over a
// temporary suite.
#include "calendar/ui/frmmain.h"
#include "common/data/Globals.h"
#include "common/db/Database.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/program/Program.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/options/frmOptions.h"
#include "launcher/settings/modini.h"
#include "testsupport/FakeClock.h"
#include "testsupport/PeerMain.h"
#include "testsupport/TempSuite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <memory>

using namespace velmora;
using velmora::test::windowId;

namespace {

// The part of `widget` that shows, in pixels of the X server from its
// window's inner corner: "x y width height", or "-" where nothing shows.
QString shownPlace(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return QStringLiteral("-");
    const QRect seen = widget->visibleRegion().boundingRect();
    if (seen.isEmpty())
        return QStringLiteral("-");
    const QRect inWindow(widget->mapTo(widget->window(), seen.topLeft()), seen.size());
    const qreal ratio = widget->window()->windowHandle()
                            ? widget->window()->windowHandle()->devicePixelRatio()
                            : 1.0;
    const QRect device(QPoint(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio)),
                       QPoint(qRound((inWindow.right() + 1) * ratio) - 1,
                              qRound((inWindow.bottom() + 1) * ratio) - 1));
    return QStringLiteral("%1 %2 %3 %4")
        .arg(device.x())
        .arg(device.y())
        .arg(device.width())
        .arg(device.height());
}

// A button of `window` by its caption: a styled one's or a plain one's.
QWidget* buttonCaptioned(QWidget* window, const QString& caption)
{
    if (!window)
        return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto* plain = qobject_cast<QAbstractButton*>(w);
        if ((plain && plain->text() == caption) || w->property("Caption").toString() == caption)
            return w;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    program::Program program(
        argc, argv,
        {.name = QStringLiteral("Velmora"), .memberName = &data::globals().sStandardUser});
    test::TempSuite suite;
    test::FakeClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 15))};
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    "[Main]\r\nDatabase=shared.db\r\n[User]\r\nUsername=hansi\r\n");
    db::Database database;
    QString error;
    if (!db::openSharedDatabase(database, suite.programDir() + QStringLiteral("/shared.db"),
                                db::databasePassword(), &error)) {
        qCritical("no database: %s", qUtf8Printable(error));
        return 1;
    }
    data::globals().sStandardUser = QStringLiteral("hansi");

    std::unique_ptr<calendar::ui::frmmain> calendarWindow;
    std::unique_ptr<launcher::frmOptions> options;
    QPointer<QWidget> shown;

    const std::map<QString, test::PeerCommand> commands{
        {QStringLiteral("calendar"),
         [&](const QStringList&) {
             calendarWindow = std::make_unique<calendar::ui::frmmain>();
             if (!calendarWindow->Form_Load())
                 return QStringLiteral("0");
             calendarWindow->show();
             shown = calendarWindow.get();
             return windowId(shown);
         }},
        {QStringLiteral("options"),
         [&](const QStringList&) {
             // The settings as the launcher reads them before it opens its options.
             launcher::fnGetPfadeFaktorFromINI();
             launcher::frmOptions::Hooks hooks;
             hooks.askYesNo = [](const QString&) { return false; };
             hooks.database = [&] { return &database; };
             options = std::make_unique<launcher::frmOptions>(hooks);
             options->show();
             shown = options.get();
             return windowId(shown);
         }},
        // Where a button of the window shown last shows, by its caption.
        {QStringLiteral("button"),
         [&](const QStringList& args) {
             return shownPlace(buttonCaptioned(shown, args.join(QLatin1Char(' '))));
         }},
        // Where a part of it shows, by its name.
        {QStringLiteral("part"),
         [&](const QStringList& args) {
             return shownPlace(shown ? shown->findChild<QWidget*>(args.value(0)) : nullptr);
         }},
    };
    return test::runPeer(commands);
}
