/*
 * Stands between a Qt widget and FormAlign, giving the bar logic Win32-style rectangles, style
 * bits and hit codes. Once hook installs the event filter, eventFilter passes the widget's events
 * to route, which sends activation, timer and geometry events to the bar and runs drags itself:
 * mousePress opens one and records the start, mouseMove lets the bar adjust each rectangle before
 * applying it, mouseRelease closes it. QtAppBarSystem supplies the screen, cursor and button state
 * the bar asks for. The bar must be unhooked before it goes away, since the filter calls it by
 * pointer.
 */
#include "controls/deskbar/WidgetBarWindow.h"

#include "common/errors/ErrorReporter.h"
#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/modAlign.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>

namespace velmora::appbar {

namespace {

quint32 pack(QPoint p)
{
    // Each coordinate keeps its low 16 bits, with negatives in two's complement: (-5, 10) packs to
    // 0x000AFFFB.
    return quint32(quint16(p.x())) | (quint32(quint16(p.y())) << 16);
}

// A corner counts for both of its sides, so sizing can treat the two directions apart.
bool hasLeft(qint32 code)
{
    return code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT;
}
bool hasRight(qint32 code)
{
    return code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT;
}
bool hasTop(qint32 code)
{
    return code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT;
}
bool hasBottom(qint32 code)
{
    return code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT;
}

Qt::CursorShape cursorFor(qint32 code)
{
    switch (code) {
    case HTLEFT:
    case HTRIGHT:
        return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM:
        return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

WidgetBarWindow::WidgetBarWindow(QWidget* widget, const AppBarSystem& system)
    : m_widget(widget), m_system(system)
{
}

WidgetBarWindow::~WidgetBarWindow()
{
    modAlign::forget(this);
    unhook();
}

// The widget itself names the bar: its native window may be made anew when
// its flags change, and the shell looks up the current one when it needs it.
quintptr WidgetBarWindow::handle() const
{
    return quintptr(m_widget.data());
}

// The bar's rectangle is the widget's own geometry: a window manager's frame
// around a floating bar lies outside it and is the manager's to place.
Rect WidgetBarWindow::windowRect() const
{
    return m_widget ? Rect::fromQRect(m_widget->geometry()) : Rect{};
}

Rect WidgetBarWindow::clientRect() const
{
    if (!m_widget)
        return Rect{};
    // Still in screen coordinates; the sizing band stands in for a window frame, and controlAt
    // adds it back.
    const QRect g = m_widget->geometry();
    return Rect::fromQRect(g.adjusted(SizingBand, SizingBand, -SizingBand, -SizingBand));
}

void WidgetBarWindow::setGeometry(const Rect& rc)
{
    if (m_widget)
        m_widget->setGeometry(rc.toQRect());
}

void WidgetBarWindow::updateNow()
{
    // repaint() paints at once, where update() would wait for an event loop that a running slide
    // does not return to.
    if (m_widget)
        m_widget->repaint();
}

void WidgetBarWindow::applyFlags(Qt::WindowFlags flags)
{
    if (!m_widget || flags == m_widget->windowFlags())
        return;
    // The native window stays (its handle is the bar's name with the shell) and
    // stays in sight: only the caller hides the bar.
    if (QWindow* window = m_widget->windowHandle(); window && window->handle()) {
        // setWindowFlags would hide the widget, so the widget's record and the native window are
        // changed separately; both are needed, or the next windowFlags() would disagree with what
        // is on screen.
        m_widget->overrideWindowFlags(flags);
        window->setFlags(flags);
        return;
    }
    m_widget->setWindowFlags(flags);
}

void WidgetBarWindow::setZOrder(ZOrder z)
{
    if (!m_widget)
        return;
    Qt::WindowFlags flags = m_widget->windowFlags();
    // Both hints are set from the one value, so an earlier topmost is cleared when the bar goes to
    // the bottom.
    flags.setFlag(Qt::WindowStaysOnTopHint, z == ZOrder::Topmost);
    flags.setFlag(Qt::WindowStaysOnBottomHint, z == ZOrder::Bottom);
    applyFlags(flags);
}

// Translates Qt flags into the two style words, so ModifyStyle can compare and change bits without
// knowing Qt.
quint32 WidgetBarWindow::style(StyleWord word) const
{
    if (!m_widget)
        return 0;
    const Qt::WindowFlags flags = m_widget->windowFlags();
    if (word == StyleWord::Style)
        return flags.testFlag(Qt::FramelessWindowHint) ? 0 : FrameBits;
    return (flags & Qt::WindowType_Mask) == Qt::Tool ? 0 : AppWindowBit;
}

void WidgetBarWindow::setStyle(StyleWord word, quint32 value)
{
    if (!m_widget)
        return;
    Qt::WindowFlags flags = m_widget->windowFlags();
    if (word == StyleWord::Style) {
        flags.setFlag(Qt::FramelessWindowHint, !(value & FrameBits));
    } else {
        // A tool window has no taskbar button.
        const Qt::WindowFlags type = (value & AppWindowBit) ? Qt::Window : Qt::Tool;
        flags = (flags & ~Qt::WindowType_Mask) | type;
    }
    applyFlags(flags);
}

void WidgetBarWindow::hide()
{
    if (m_widget)
        m_widget->hide();
}

bool WidgetBarWindow::isVisible() const
{
    return m_widget && m_widget->isVisible();
}

void WidgetBarWindow::show()
{
    if (m_widget)
        m_widget->show();
}

void WidgetBarWindow::frameChanged()
{
    if (m_widget)
        m_widget->update();
}

bool WidgetBarWindow::isActive() const
{
    return m_widget && QApplication::activeWindow() == m_widget;
}

// The widget receives the ticks, so they pass the event filter and reach OnAppBarTimer through
// route.
void WidgetBarWindow::startTimer(int interval)
{
    // The shortest interval a window timer has.
    if (m_widget)
        m_timer.start(std::max(interval, 10), m_widget);
}

void WidgetBarWindow::stopTimer()
{
    m_timer.stop();
}

bool WidgetBarWindow::controlAt(Point client, bool allowDisabled) const
{
    if (!m_widget)
        return false;
    // From client to widget coordinates. childAt skips hidden children, and a spot with no child
    // counts as the bar's body.
    const QWidget* child = m_widget->childAt(QPoint(client.x + SizingBand, client.y + SizingBand));
    return child && (allowDisabled || child->isEnabled());
}

QString WidgetBarWindow::caption() const
{
    return m_widget ? m_widget->windowTitle() : QString();
}

void WidgetBarWindow::showInformation(const QString& title, const QString& text)
{
    QMessageBox::information(m_widget, title, text);
}

void WidgetBarWindow::hook(FormAlign* bar)
{
    if (!m_widget)
        return;
    // Only the first hook saves the tracking state; a later one would save the true set here and
    // unhook could not restore it. Tracking makes moves arrive with no button held.
    if (!m_bar) {
        m_widget->installEventFilter(this);
        m_hadMouseTracking = m_widget->hasMouseTracking();
        m_widget->setMouseTracking(true);
    }
    m_bar = bar;
}

void WidgetBarWindow::unhook()
{
    if (m_bar && m_widget) {
        m_widget->removeEventFilter(this);
        m_widget->setMouseTracking(m_hadMouseTracking);
        m_widget->unsetCursor();
    }
    m_bar = nullptr;
    m_drag = Drag::None;
}

qint32 WidgetBarWindow::frameHitTest(QPoint global) const
{
    if (!m_widget)
        return HTCLIENT;
    const QRect g = m_widget->geometry();
    if (!g.contains(global))
        return HTCLIENT;
    const QPoint p = global - g.topLeft();
    const bool left = p.x() < SizingBand;
    const bool right = p.x() >= g.width() - SizingBand;
    const bool top = p.y() < SizingBand;
    const bool bottom = p.y() >= g.height() - SizingBand;
    // Corners are tested first, since a corner point also lies in two sides. With a band of 4, a
    // 300 wide bar would have its left side at 0 to 3 and its right at 296 to 299.
    if (top && left)
        return HTTOPLEFT;
    if (top && right)
        return HTTOPRIGHT;
    if (bottom && left)
        return HTBOTTOMLEFT;
    if (bottom && right)
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTCLIENT;
}

bool WidgetBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || !m_bar)
        return false;
    VELMORA_PROC("modAlign", "Private Function lfnAppBarCallback(ByVal hwnd As Long, "
                             "ByVal uMsg As Long, ByVal wParam As Long, "
                             "ByVal lParam As Long) As Long");
    // True keeps the event from the widget; starting at false lets it through if route does not
    // complete.
    bool handled = false;
    errors::guard([&] { handled = route(event); });
    return handled;
}

bool WidgetBarWindow::route(QEvent* event)
{
    if (event->type() == AppBarCallbackEvent::EventType) {
        const auto* e = static_cast<AppBarCallbackEvent*>(event);
        m_bar->OnAppBarCallbackMsg(e->wParam, e->lParam);
        return true;
    }
    switch (event->type()) {
    case QEvent::Timer:
        m_bar->OnAppBarTimer();
        return false;
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::WindowActivate:
        m_bar->OnActivate(1);
        return false;
    case QEvent::WindowDeactivate:
        m_bar->OnActivate(0);
        return false;
    case QEvent::Move:
    case QEvent::Resize:
        m_bar->OnWindowPosChanged();
        return false;
    default:
        return false;
    }
}

bool WidgetBarWindow::mousePress(QMouseEvent* e)
{
    // Either button may be the primary one; OnNcHitTest checks which before it lets the body drag.
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
        return false;
    const QPoint global = e->globalPosition().toPoint();
    qint32 code = frameHitTest(global);
    m_bar->OnNcHitTest(pack(global), code);
    if (code == HTCAPTION) {
        m_drag = Drag::Move;
    } else if (code >= HTLEFT && code <= HTBOTTOMRIGHT) {
        m_drag = Drag::Size;
        m_sizeCode = code;
    } else {
        // The body and enabled controls keep their own handling; a frame that does not size does
        // nothing.
        return code == HTBORDER;
    }
    // Later moves are measured from this point and rectangle, not from the last step, so rounding
    // does not add up over a drag.
    m_dragStart = global;
    m_startRect = windowRect();
    m_bar->OnEnterSizeMove();
    return true;
}

Rect WidgetBarWindow::sizedRect(QPoint delta) const
{
    Rect r = m_startRect;
    if (hasLeft(m_sizeCode))
        r.left += delta.x();
    if (hasRight(m_sizeCode))
        r.right += delta.x();
    if (hasTop(m_sizeCode))
        r.top += delta.y();
    if (hasBottom(m_sizeCode))
        r.bottom += delta.y();

    MinMaxInfo info;
    const QSize screen = m_system.screenSize();
    info.maxSize = Point{screen.width(), screen.height()};
    info.minTrackSize = Point{1, 1};
    info.maxTrackSize = Point{screen.width(), screen.height()};
    m_bar->OnGetMinMaxInfo(info);
    // The dragged side gives way to the limits while the other stays: a bar at 1840 to 1920 pulled
    // left by 100 is 180 wide, and a maximum of 150 puts its left at 1770. If the limits cross,
    // the maximum wins.
    const qint32 w = std::min(std::max(r.width(), info.minTrackSize.x), info.maxTrackSize.x);
    const qint32 h = std::min(std::max(r.height(), info.minTrackSize.y), info.maxTrackSize.y);
    if (hasLeft(m_sizeCode))
        r.left = r.right - w;
    else
        r.right = r.left + w;
    if (hasTop(m_sizeCode))
        r.top = r.bottom - h;
    else
        r.bottom = r.top + h;
    return r;
}

bool WidgetBarWindow::mouseMove(QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    if (m_drag == Drag::None) {
        // Kept apart from code, which OnNcHitTest may change, so that touching a side that does
        // not size still brings the bar out.
        const qint32 frame = frameHitTest(global);
        qint32 code = frame;
        m_bar->OnNcHitTest(pack(global), code);
        m_widget->setCursor(cursorFor(code));
        if (frame != HTCLIENT)
            m_bar->OnNcMouseMove();
        return false;
    }
    const QPoint delta = global - m_dragStart;
    Rect rc;
    if (m_drag == Drag::Move) {
        rc = Rect{m_startRect.left + delta.x(), m_startRect.top + delta.y(),
                  m_startRect.right + delta.x(), m_startRect.bottom + delta.y()};
        // May swap the moved rectangle for a docked one, so it has to run before setGeometry.
        m_bar->OnMoving(rc);
    } else {
        rc = sizedRect(delta);
        // Win32 numbers the sides in the same order in both sets: HTLEFT 10 gives WMSZ_LEFT 1,
        // HTBOTTOMRIGHT 17 gives WMSZ_BOTTOMRIGHT 8.
        m_bar->OnSizing(m_sizeCode - 9, rc); // the sizing edge of each frame code
    }
    setGeometry(rc);
    return true;
}

bool WidgetBarWindow::mouseRelease(QMouseEvent*)
{
    if (m_drag == Drag::None)
        return false;
    // Cleared first, so that events raised while the bar settles are not taken for dragging.
    m_drag = Drag::None;
    m_bar->OnExitSizeMove();
    return true;
}

QSize QtAppBarSystem::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

Rect QtAppBarSystem::workArea() const
{
    // A supplied work area function takes precedence over the screen's own figure.
    if (m_workArea)
        return m_workArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? Rect::fromQRect(screen->availableGeometry()) : Rect{};
}

QSize QtAppBarSystem::doubleClickSize() const
{
    const int d = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return QSize(d, d);
}

QSize QtAppBarSystem::scrollBarSize() const
{
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QSize(extent, extent);
}

quint32 QtAppBarSystem::messagePosition() const
{
    return pack(QCursor::pos());
}

bool QtAppBarSystem::ctrlDown() const
{
    // Asks for the keys held now rather than those at the last event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool QtAppBarSystem::buttonDown(int button) const
{
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    // Button 1 is the left one and any other number the right, matching the numbering OnNcHitTest
    // uses.
    return button == 1 ? buttons.testFlag(Qt::LeftButton) : buttons.testFlag(Qt::RightButton);
}

} // namespace velmora::appbar
