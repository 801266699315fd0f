/*
 * Starts the user interface and supplies the look its windows share. Main shows a splash,
 * registers how the main window opens the mail and options dialogs, loads the settings and then
 * shows the main window. It returns without running an event loop, so the caller has to do that.
 */
#include "mail-manager/ui/Postelo.h"

#include "mail-manager/core/Settings.h"
#include "mail-manager/ui/UiPrompter.h"
#include "mail-manager/ui/frmMail.h"
#include "mail-manager/ui/frmMain.h"
#include "mail-manager/ui/frmOptionen.h"

#include "common/widgets/FormLook.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace velmora::postelo::ui {

void dialogLooks(QDialog& dialog, QWidget* parent, const QString& title)
{
    dialog.setWindowTitle(title);
    // Without a parent the dialog keeps its default icon.
    if (parent)
        dialog.setWindowIcon(parent->window()->windowIcon());
    dialog.setModal(true);
    dialog.setFont(widgets::arial(8));
}

QIcon programIcon()
{
    QPixmap pm(32, 32);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 240, 200));
    p.setPen(QPen(QColor(120, 90, 30), 2));
    p.drawRect(QRectF(3, 7, 26, 18));
    // The two lines meet at (16, 18) and form the flap of an envelope.
    p.drawLine(QPointF(3, 7), QPointF(16, 18));
    p.drawLine(QPointF(29, 7), QPointF(16, 18));
    return QIcon(pm);
}

std::unique_ptr<QLabel> makeSplash()
{
    auto splash = std::make_unique<QLabel>(QStringLiteral("eMailverwaltung wird gestartet......."));
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setFont(widgets::arial(12, true));
    splash->setAlignment(Qt::AlignCenter);
    splash->setMargin(30);
    return splash;
}

void Main()
{
    // Ownership passes from the unique_ptr to Qt: closing the splash deletes it.
    QLabel* splash = makeSplash().release();
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // Lets the splash be painted before the start-up work below blocks the event loop.
    QApplication::processEvents();

    installDesktopServices();
    frmMain::setMailWindowOpener([](frmMain& main, const MailFields& fields) {
        // The callback lets the mail window refresh the list. Capturing main by reference works
        // because exec() blocks and mail is destroyed before the opener returns.
        frmMail mail(fields, &main, [&main] { main.subRefreshListe(); });
        mail.exec();
    });
    frmMain::setOptionsOpener([](QWidget* parent) {
        frmOptionen options(parent);
        options.exec();
    });
    subInitApp();
    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->setWindowIcon(programIcon());
    splash->close();
    main->show();
}

} // namespace velmora::postelo::ui
