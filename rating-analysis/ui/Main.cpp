/*
 * Takes the program from the splash notice through set-up to the event loop and its exit code.
 * Store, main window and user dialogs are locals built in that order, each handed the ones before
 * it, and they live until the loop has ended. A failed step before the loop returns 1.
 */
#include "rating-analysis/ui/Main.h"

#include "rating-analysis/core/RatingStore.h"
#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/ui/UserDialogs.h"
#include "rating-analysis/ui/frmuser.h"
#include "rating-analysis/ui/frmAnzeige.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QLabel>

namespace velmora::rating::ui {

std::unique_ptr<QLabel> makeSplash()
{
    auto splash = std::make_unique<QLabel>(QStringLiteral("Rezumo wird gestartet.........."));
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setAlignment(Qt::AlignCenter);
    splash->setStyleSheet(QStringLiteral("background:#E0E0E0; border:1px solid #808080; font-size:14pt"));
    splash->resize(360, 120);
    return splash;
}

int Main()
{
    VELMORA_PROC("modGlobal", "Sub Main()");
    const std::unique_ptr<QLabel> splashOwner = makeSplash();
    QLabel& splash = *splashOwner;
    splash.show();
    // The event loop is not running yet. Without this call the notice might stay unpainted while
    // the set-up blocks.
    QCoreApplication::processEvents();

    if (!errors::guard([] { fnGetPfadeFaktorFromINI(); }))
        return 1;
    if (!db::InitDB())
        return 1;
    // Must follow InitDB, as the shared connection is dereferenced here.
    RatingStore store(*db::sharedConnection());
    frmAnzeige window(store);
    UserDialogs users(store, window);
    window.setUserDialog([&users](const QString& member) { users.show(member); });
    if (!errors::guard([&] { window.Form_Load(); }))
        return 1;
    window.makeconnection();
    splash.close();
    window.showMaximized();
    widgets::startUpIsOver();
    const int rc = QApplication::exec();
    db::CloseDB();
    return rc;
}

} // namespace velmora::rating::ui
