/*
 * Builds a small frameless start-up window holding a box frame with a picture and a caption, and
 * closes it on a key press that yields text or on a mouse release over the frame. Both routes run
 * their handler inside errors::guard and end in close(), which also deletes the window.
 */
#include "watcher/ui/frmSplash.h"

#include "watcher/ui/AuctionIcons.h"
#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace velmora::watcher::ui {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // close() deletes the object, so it has to live on the heap, and a pointer kept to it goes
    // stale once the window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(widgets::px(7200), widgets::px(2520));
    widgets::lightGreyFace(this);
    setFocusPolicy(Qt::StrongFocus);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::Box);
    m_frame1->setGeometry(widgets::twipsRect(120, 60, 6960, 2340));
    m_frame1->installEventFilter(this);

    m_picture1 = new QLabel(m_frame1);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(widgets::twipsRect(360, 600, 720, 720));
    m_picture1->setPixmap(auctionIcon(4, widgets::px(720)));
    // Mouse events pass through the picture to the frame below, so the frame is the direct
    // receiver that the event filter watches; the caption does the same.
    m_picture1->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblProductName =
        new QLabel(QStringLiteral("Auktionsbeobachtung wird gestartet.........."), m_frame1);
    m_lblProductName->setObjectName(QStringLiteral("lblProductName"));
    m_lblProductName->setFont(widgets::arial(12, true));
    m_lblProductName->setGeometry(widgets::twipsRect(1320, 780, 5400, 360));
    m_lblProductName->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // A key without text, such as Shift alone, goes to the base class and leaves the window open.
    if (!event->text().isEmpty())
        errors::guard([this] { Form_KeyPress(); });
    else
        QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame1 && event->type() == QEvent::MouseButtonRelease)
        errors::guard([this] { Frame1_Click(); });
    // The click is not swallowed: the base class lets the frame handle the event as well.
    return QWidget::eventFilter(watched, event);
}

void frmSplash::Form_KeyPress()
{
    VELMORA_PROC("frmSplash", "Private Sub Form_KeyPress(KeyAscii As Integer)");
    close();
}

void frmSplash::Frame1_Click()
{
    VELMORA_PROC("frmSplash", "Private Sub Frame1_Click()");
    close();
}

} // namespace velmora::watcher::ui
