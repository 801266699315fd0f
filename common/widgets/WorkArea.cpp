#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace velmora::widgets {

namespace {

// A maximized or full-screen window loses borders and title height that a
// dialog keeps; a tool or frameless window has less decoration than a dialog.
bool framedAsNormal(const FramedWindow& w)
{
    const auto type = Qt::WindowType(int(w.flags & Qt::WindowType_Mask));
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    if (w.flags & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return false;
    if ((w.flags & Qt::CustomizeWindowHint) && !(w.flags & Qt::WindowTitleHint))
        return false;
    return !(w.states & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

QSize within(QSize size, const QMargins& frame, QSize area)
{
    if (area.isEmpty())
        return size;
    return size.boundedTo(area.shrunkBy(frame)).expandedTo(QSize(0, 0));
}

int keptIn(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QMargins dialogFrame(const QMargins& own, const QList<FramedWindow>& others)
{
    if (!own.isNull())
        return own;
    for (const FramedWindow& w : others) {
        if (w.visible && !w.frame.isNull() && framedAsNormal(w))
            return w.frame;
    }
    return QMargins(10, 40, 10, 10);
}

FramedWindow framedWindow(const QWidget& w)
{
    return {w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins(), w.windowFlags(),
            w.windowState(), w.isVisible()};
}

QList<FramedWindow> framedWindows(const QWidget* except)
{
    QList<FramedWindow> windows;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != except)
            windows.append(framedWindow(*w));
    }
    return windows;
}

QMargins frameOf(const QWidget& window)
{
    // Shown, a window has the frame it has; none where nothing frames it.
    const QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed())
        return handle->frameMargins();
    return dialogFrame(framedWindow(window).frame, framedWindows(&window));
}

QSize leastInnerSize(QSize outerLeast, QSize contentLeast, const QMargins& frame, QSize area)
{
    const QSize inner = outerLeast.shrunkBy(frame).expandedTo(contentLeast);
    return within(inner, frame, area).expandedTo(QSize(0, 0));
}

QSize innerWithin(QSize designed, const QMargins& frame, QSize area)
{
    return within(designed, frame, area);
}

QRect centredWithin(QSize inner, const QMargins& frame, const QRect& area)
{
    const QSize outer = inner.grownBy(frame);
    const QPoint corner(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                        std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
    return QRect(corner + QPoint(frame.left(), frame.top()), inner);
}

QRect keptWithin(const QRect& inner, const QMargins& frame, const QRect& area)
{
    if (area.isEmpty())
        return inner;
    const QRect outer = inner.marginsAdded(frame);
    const QPoint corner(keptIn(outer.left(), outer.width(), area.left(), area.width()),
                        keptIn(outer.top(), outer.height(), area.top(), area.height()));
    return QRect(corner + QPoint(frame.left(), frame.top()), inner.size());
}

QRect workAreaOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return QRect();
    // At a fractional scale the area, the frame and the window's size are
    // each rounded to whole pixels of the program's: each may be up to half
    // a pixel larger on the screen than they say.
    const qreal ratio = screen->devicePixelRatio();
    const int slack = ratio == std::floor(ratio) ? 0 : 2;
    return screen->availableGeometry().adjusted(0, 0, -slack, -slack);
}

QSize leastInnerSize(const QWidget& window, QSize outerLeast)
{
    return leastInnerSize(outerLeast, QSize(), frameOf(window), workAreaOf(window).size());
}

namespace {

// A window that grew where it stands is moved back into the work area.
void keepInside(QWidget* window, const QMargins& frame, const QRect& area)
{
    if (!window->isVisible() || area.isEmpty() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect kept = keptWithin(window->geometry(), frame, area);
    if (kept != window->geometry())
        window->setGeometry(kept);
}

} // namespace

WorkAreaFit::WorkAreaFit(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    case QEvent::ScreenChangeInternal:
        follow();
        update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WorkAreaFit::follow()
{
    const auto changed = [this] {
        follow();
        update();
    };
    QWindow* handle = m_window->windowHandle();
    if (handle && m_watchedHandle != handle) {
        m_watchedHandle = handle;
        handle->installEventFilter(this);
        connect(handle, &QWindow::screenChanged, this, changed);
    }
    QScreen* screen = m_window->screen();
    if (screen && m_watchedScreen != screen) {
        if (m_watchedScreen)
            disconnect(m_watchedScreen, nullptr, this, nullptr);
        m_watchedScreen = screen;
        connect(screen, &QScreen::availableGeometryChanged, this, changed);
    }
}

OuterMinimum::OuterMinimum(QWidget* window, QSize outerLeast)
    : WorkAreaFit(window), m_outerLeast(outerLeast)
{
    update();
}

void OuterMinimum::setContentLeast(QSize inner)
{
    if (inner == m_contentLeast)
        return;
    m_contentLeast = inner;
    update();
}

QSize OuterMinimum::least() const
{
    return leastInnerSize(m_outerLeast, m_contentLeast, frameOf(*m_window),
                          workAreaOf(*m_window).size());
}

void OuterMinimum::update()
{
    // A maximized window has the frame of a maximized one, and no least size
    // to keep: its minimum stays as it was for the window it is restored to.
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize least = this->least();
    if (least == m_window->minimumSize())
        return;
    const QSize before = m_window->size();
    m_window->setMinimumSize(least);
    if (m_window->size() != before)
        keepInside(m_window, frameOf(*m_window), workAreaOf(*m_window));
}

FootInView::FootInView(QWidget* window, const QList<QWidget*>& foot)
    : WorkAreaFit(window), m_designed(window->size())
{
    m_footTop = m_designed.height();
    for (QWidget* w : foot) {
        m_foot.append({w, w->pos()});
        m_footTop = std::min(m_footTop, w->y());
    }
    update();
}

void FootInView::update()
{
    const QMargins frame = frameOf(*m_window);
    const QRect area = workAreaOf(*m_window);
    QSize shown = innerWithin(m_designed, frame, area.size());
    if (!m_scroll && shown == m_designed)
        return;
    // Room beside the content for its scroll bar, where the area has it.
    if (shown.height() < m_designed.height())
        shown = innerWithin(
            m_designed + QSize(m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0),
            frame, area.size());
    if (!m_scroll)
        scrollContent();
    const int footHeight = m_designed.height() - m_footTop;
    const bool resized = m_window->size() != shown;
    if (resized)
        m_window->setFixedSize(shown);
    m_scroll->setGeometry(0, 0, shown.width(), std::max(0, shown.height() - footHeight));
    // The foot keeps its right end, where the buttons are.
    const int shift = m_designed.width() - shown.width();
    const int top = shown.height() - footHeight;
    for (const Foot& f : m_foot) {
        if (f.widget)
            f.widget->move(std::max(0, f.designed.x() - shift), f.designed.y() - m_footTop + top);
    }
    // Placed by its inner area as it shows, so that a frame not yet known
    // stays within the margins allowed for it.
    if (!m_placed && m_window->isVisible() && !area.isEmpty())
        m_window->setGeometry(centredWithin(shown, frame, area));
    else if (resized)
        keepInside(m_window, frame, area);
    m_placed = m_window->isVisible();
}

void FootInView::scrollContent()
{
    QWidget* focus = m_window->focusWidget();
    m_scroll = new QScrollArea(m_window);
    m_scroll->setObjectName(QStringLiteral("workAreaScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->resize(m_designed.width(), m_footTop);
    m_scroll->setWidget(content);
    // Within one window the keyboard's order through the controls stays as it was.
    const QList<QWidget*> children = m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const bool inFoot = std::any_of(m_foot.begin(), m_foot.end(),
                                        [child](const Foot& f) { return f.widget == child; });
        if (child == m_scroll || child->isWindow() || inFoot)
            continue;
        const bool hidden = child->isHidden();
        const QPoint at = child->pos();
        child->setParent(content);
        child->move(at);
        if (!hidden)
            child->show();
    }
    m_scroll->lower();
    m_scroll->show();
    if (focus && focus->window() == m_window)
        focus->setFocus();
}

} // namespace velmora::widgets
