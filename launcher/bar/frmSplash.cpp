/*
 * Builds the start-up window from a logo and one line of text, centres it on the primary screen
 * and closes it at the first key press or mouse click.
 */
#include "launcher/bar/frmSplash.h"

#include "common/widgets/FormLook.h"

#include "launcher/bar/BarPictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace velmora::launcher {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Closing also deletes the window, so whoever opened it must expect it to vanish after a
    // click; frmmain holds it in a QPointer, which then reads as null.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border: no window manager may resize or maximise it.
    setFixedSize(widgets::px(7380), widgets::px(1965));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    auto* picture = new QLabel(this);
    picture->setPixmap(BarPictures::logo());
    picture->setGeometry(16, 30, 80, 70);
    auto* name = new QLabel(QStringLiteral("Quor Velmora 2005 wird gestartet......."), this);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    name->setFont(font);
    name->setGeometry(110, 50, width() - 120, 30);
    // Both centres are points, so their difference is the top left corner that puts the window's
    // middle on the screen's.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent*)
{
    close();
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

} // namespace velmora::launcher
