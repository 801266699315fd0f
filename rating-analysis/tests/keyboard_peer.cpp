// Rezumo's main window on a desk of a test's own: a temporary suite and
// database, the marketplace on loopback holding back the end of its answer
// until the test lets the download end.
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/program/Program.h"
#include "marketplace-access/clsEbay.h"
#include "rating-analysis/core/RatingStore.h"
#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/tests/RatingFixture.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmLade.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/PeerMain.h"
#include "testsupport/TempSuite.h"

#include <QMessageBox>
#include <QTimer>

using namespace velmora;
using velmora::test::windowId;

namespace {

QMessageBox* shownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    program::Program program(argc, argv, {.name = QStringLiteral("Rezumo")});
    test::TempSuite suite;
    test::FakeMarketplace market;
    market.serveAllRoles();
    quellin::clsEbay::setIdleTimeoutMs(60000);
    const QString member = QStringLiteral("hansi");
    // The marketplace names no rating beyond those stored: nothing new.
    market.setReply(rating::test::countPath(member), rating::test::ratingPage(member, 0, {}));
    market.setPiecesOnDemand(2);
    db::Database database;
    QString error;
    if (!db::openSharedDatabase(database, suite.binDir() + QStringLiteral("/velmora.mdb"),
                                QStringLiteral("testpass"), &error)) {
        qCritical("no database: %s", qUtf8Printable(error));
        return 1;
    }
    rating::settings().sStandardUser = member;
    rating::RatingStore store(database);
    rating::ui::frmAnzeige window(store);
    window.Form_Load();
    window.logic().setPing([] { return true; });

    const std::map<QString, test::PeerCommand> commands{
        {QStringLiteral("main"),
         [&](const QStringList&) {
             window.showMaximized();
             window.activateWindow();
             return windowId(&window);
         }},
        // "Jetzt prüfen": the download dialog opens and waits for the marketplace.
        {QStringLiteral("check"),
         [&](const QStringList&) {
             QTimer::singleShot(0, &window, [&] { window.logic().Zuvaro1_Click(); });
             return QStringLiteral("checking");
         }},
        {QStringLiteral("dialog"),
         [&](const QStringList&) {
             const auto* d = window.findChild<rating::ui::frmLade*>();
             return d && d->isVisible() ? windowId(d) : QStringLiteral("0");
         }},
        // The rest of the marketplace's answer: the download ends.
        {QStringLiteral("finish"),
         [&](const QStringList&) {
             return market.sendNextPiece() ? QStringLiteral("finished") : QStringLiteral("waiting");
         }},
        {QStringLiteral("boxshown"),
         [&](const QStringList&) {
             const QMessageBox* box = shownBox();
             return box ? windowId(box) : QStringLiteral("0");
         }},
        {QStringLiteral("boxtext"),
         [&](const QStringList&) {
             const QMessageBox* box = shownBox();
             return box ? box->text() : QStringLiteral("-");
         }},
        // Where the user clicks into the main window: inside the rating list,
        // near its lower left corner.
        {QStringLiteral("listat"),
         [&](const QStringList&) {
             QWidget* list = window.list();
             const QPoint at = list->mapTo(&window, QPoint(20, list->height() - 20));
             return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
         }},
        {QStringLiteral("focus"),
         [&](const QStringList&) {
             const QWidget* f = QApplication::focusWidget();
             return f ? QString::fromLatin1(f->window()->metaObject()->className())
                      : QStringLiteral("-");
         }},
        {QStringLiteral("running"),
         [&](const QStringList&) {
             return window.logic().checkRunning() ? QStringLiteral("yes") : QStringLiteral("no");
         }},
    };
    return test::runPeer(commands);
}
