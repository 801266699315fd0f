#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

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
    // Shown, a window has the frame it has, none where nothing frames it;
    // one shown before the window manager said how it framed it, the likely one.
    const FramedWindow own = framedWindow(window);
    const QWindow* handle = window.windowHandle();
    if (handle && handle->isExposed() && (!own.frame.isNull() || !framedAsNormal(own)))
        return own.frame;
    return dialogFrame(own.frame, framedWindows(&window));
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

QRect withRoundingSlack(const QRect& area, const QScreen* screen)
{
    // At a fractional scale the area, the frame and the window's place and
    // size are each rounded to whole pixels of the program's: each may be up
    // to half a pixel larger on the screen than they say.
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const int slack = ratio == std::floor(ratio) ? 0 : 2;
    return area.adjusted(0, 0, -slack, -slack);
}

QRect workAreaOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return QRect();
    return withRoundingSlack(screen->availableGeometry(), screen);
}

QSize leastInnerSize(const QWidget& window, QSize outerLeast)
{
    return leastInnerSize(outerLeast, QSize(), frameOf(window), workAreaOf(window).size());
}

namespace {

bool maximized(const QWidget& window)
{
    return window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Until the window manager has mapped a window, Qt's idea of where it stands
// is only what the program asked for, or the screen's corner: moving it then
// would undo the window manager's placing.
bool standsWhereItIs(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && handle && handle->isExposed() && !maximized(window);
}

// A window that grew where it stands is moved back into the work area.
void keepInside(QWidget* window, const QMargins& frame, const QRect& area)
{
    if (area.isEmpty() || !standsWhereItIs(*window))
        return;
    const QRect kept = keptWithin(window->geometry(), frame, area);
    if (kept != window->geometry())
        window->setGeometry(kept);
}

// The room the work area leaves a window's inner area.
QSize roomIn(const QRect& area, const QMargins& frame)
{
    return area.size().shrunkBy(frame).expandedTo(QSize(0, 0));
}

bool exceeds(QSize need, QSize room)
{
    return need.width() > room.width() || need.height() > room.height();
}

QScrollArea* makeScroll(QWidget* window, bool resizable)
{
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("workAreaScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(resizable);
    return scroll;
}

// Moves the window's own controls, but those that `stays` keeps, into
// `content` at the places they had. Within one window the keyboard's order
// through the controls stays as it was.
void moveControls(QWidget* window, QWidget* content, const std::function<bool(QWidget*)>& stays)
{
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child == content || child->isWindow() || stays(child))
            continue;
        const bool hidden = child->isHidden();
        const QPoint at = child->pos();
        child->setParent(content);
        child->move(at);
        if (!hidden)
            child->show();
    }
}

} // namespace

WorkAreaFit::WorkAreaFit(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WorkAreaFit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
        if (watched == m_window)
            m_placed = false;
        follow();
        update();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    case QEvent::ScreenChangeInternal:
        follow();
        update();
        keepTitleInArea();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WorkAreaFit::keepTitleInArea()
{
    if (!standsWhereItIs(*m_window))
        return;
    const FramedWindow own = framedWindow(*m_window);
    const QRect area = workAreaOf(*m_window);
    if ((own.frame.isNull() && framedAsNormal(own)) || area.isEmpty())
        return;
    QRect inner = m_window->geometry();
    if (inner.top() - own.frame.top() >= area.top())
        return;
    inner.moveTop(area.top() + own.frame.top());
    m_window->setGeometry(inner);
}

bool WorkAreaFit::takeAreaChange()
{
    return std::exchange(m_areaChanged, false);
}

void WorkAreaFit::placeOnce(const QMargins& frame, const QRect& area)
{
    // Where the program or the window manager puts it until it shows framed;
    // a frame not known yet would put its title above the area.
    if (m_placed || !standsWhereItIs(*m_window) ||
        (frame.isNull() && framedAsNormal(framedWindow(*m_window))))
        return;
    m_placed = true;
    keepInside(m_window, frame, area);
}

void WorkAreaFit::follow()
{
    const auto changed = [this] {
        m_areaChanged = true;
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

QSize OuterMinimum::need() const
{
    return leastInnerSize(m_outerLeast, m_contentLeast, frameOf(*m_window), QSize());
}

QWidget* OuterMinimum::form() const
{
    if (m_content)
        return m_content;
    if (auto* main = qobject_cast<QMainWindow*>(m_window))
        return main->centralWidget();
    return m_window;
}

void OuterMinimum::update()
{
    const QMargins frame = frameOf(*m_window);
    const QRect area = workAreaOf(*m_window);
    const bool areaChanged = takeAreaChange();
    if (!m_scroll && !area.isEmpty() && exceeds(need(), roomIn(area, frame)))
        scrollContent();
    if (m_scroll)
        placeScroll();
    // A maximized window has the frame of a maximized one, and no least size
    // to keep: its minimum stays as it was for the window it is restored to.
    if (maximized(*m_window))
        return;
    const QSize least = this->least();
    const QSize before = m_window->size();
    if (least != m_window->minimumSize())
        m_window->setMinimumSize(least);
    // Opened at a size designed for a larger screen or a smaller scale, or
    // left so by a panel that came: no larger than the area. Later sizes are
    // the user's and the window manager's.
    if (!placed() || areaChanged) {
        const QSize fitted = innerWithin(m_window->size(), frame, area.size()).expandedTo(least);
        if (fitted != m_window->size())
            m_window->resize(fitted);
    }
    if (m_window->size() != before)
        keepInside(m_window, frame, area);
    placeOnce(frame, area);
}

bool OuterMinimum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_scroll) {
        // The scroll area follows the window before the window lays out its
        // controls; the window lays them out anew at the room they got.
        if (watched == m_window && !qobject_cast<QMainWindow*>(m_window))
            m_scroll->setGeometry(m_window->rect());
        if (watched == m_content) {
            QResizeEvent again(m_window->size(), m_window->size());
            QCoreApplication::sendEvent(m_window, &again);
            return false;
        }
    }
    return WorkAreaFit::eventFilter(watched, event);
}

void OuterMinimum::placeScroll()
{
    QSize least = need();
    if (auto* main = qobject_cast<QMainWindow*>(m_window)) {
        // The menu bar stays above the scroll area.
        if (const QWidget* menu = main->menuWidget(); menu && !menu->isHidden())
            least.rheight() -= menu->sizeHint().height();
        least = least.expandedTo(m_ownLeast);
    } else {
        m_scroll->setGeometry(m_window->rect());
    }
    if (m_content->minimumSize() != least)
        m_content->setMinimumSize(least);
}

void OuterMinimum::scrollContent()
{
    QWidget* focus = m_window->focusWidget();
    if (auto* main = qobject_cast<QMainWindow*>(m_window)) {
        QWidget* central = main->takeCentralWidget();
        if (!central)
            return;
        // What the central widget asks for itself, besides the window's least.
        m_ownLeast = central->minimumSize().expandedTo(central->minimumSizeHint());
        m_scroll = makeScroll(main, true);
        m_scroll->setWidget(central);
        main->setCentralWidget(m_scroll);
        central->show();
        m_content = central;
    } else {
        m_scroll = makeScroll(m_window, true);
        auto* content = new QWidget(m_window);
        content->resize(m_window->size());
        // A menu bar stays where it is, above the scroll area.
        moveControls(m_window, content, [this](QWidget* child) {
            return child == m_scroll || qobject_cast<QMenuBar*>(child);
        });
        m_scroll->setWidget(content);
        m_scroll->setGeometry(m_window->rect());
        m_scroll->lower();
        m_scroll->show();
        m_content = content;
    }
    m_content->installEventFilter(this);
    if (focus && focus->window() == m_window)
        focus->setFocus();
}

LayoutInView::LayoutInView(QWidget* window, QLayout* foot) : WorkAreaFit(window), m_foot(foot)
{
    update();
}

void LayoutInView::update()
{
    QLayout* layout = m_window->layout();
    const QRect area = workAreaOf(*m_window);
    // Decided as it shows, with the parts it shows.
    if (!layout || area.isEmpty() || !m_window->isVisible() || maximized(*m_window))
        return;
    const QMargins frame = frameOf(*m_window);
    const QSize room = roomIn(area, frame);
    if (!m_scroll && exceeds(layout->totalMinimumSize(), room)) {
        scrollContent(room);
        layout->activate();
    }
    if (exceeds(m_window->size(), room))
        m_window->resize(m_window->size().boundedTo(room));
    // Grown where it stands, as by a taller page.
    if (m_window->size() != m_seen)
        keepInside(m_window, frame, area);
    m_seen = m_window->size();
    placeOnce(frame, area);
}

void LayoutInView::scrollContent(QSize room)
{
    auto* top = qobject_cast<QBoxLayout*>(m_window->layout());
    if (!top)
        return;
    QWidget* focus = m_window->focusWidget();
    const QMargins margins = top->contentsMargins();
    const bool footInView =
        m_foot &&
        m_foot->totalMinimumSize().width() + margins.left() + margins.right() <= room.width();
    // Made inside the window, so that the keyboard's order through the
    // controls stays as it was.
    auto* content = new QWidget(m_window);
    auto* inner = new QBoxLayout(top->direction(), content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(top->spacing());
    QList<std::pair<QLayoutItem*, int>> items;
    while (top->count() > 0) {
        const int stretch = top->stretch(0);
        items.append({top->takeAt(0), stretch});
    }
    for (const auto& [item, stretch] : items) {
        if (footInView && item->layout() == m_foot)
            continue;
        if (QWidget* w = item->widget()) {
            delete item;
            inner->addWidget(w, stretch);
        } else if (QLayout* l = item->layout()) {
            inner->addLayout(l, stretch);
        } else {
            inner->addItem(item);
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    m_scroll = makeScroll(m_window, true);
    m_scroll->setWidget(content);
    top->addWidget(m_scroll, 1);
    if (footInView)
        top->addLayout(m_foot);
    if (focus && focus->window() == m_window)
        focus->setFocus();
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
    if (!m_centred && m_window->isVisible() && !area.isEmpty())
        m_window->setGeometry(centredWithin(shown, frame, area));
    else if (resized)
        keepInside(m_window, frame, area);
    m_centred = m_window->isVisible();
    // Grown by the frame it got before it showed.
    placeOnce(frame, area);
}

void FootInView::scrollContent()
{
    QWidget* focus = m_window->focusWidget();
    m_scroll = makeScroll(m_window, false);
    auto* content = new QWidget;
    content->resize(m_designed.width(), m_footTop);
    m_scroll->setWidget(content);
    moveControls(m_window, content, [this](QWidget* child) {
        return child == m_scroll ||
               std::any_of(m_foot.begin(), m_foot.end(),
                           [child](const Foot& f) { return f.widget == child; });
    });
    m_scroll->lower();
    m_scroll->show();
    if (focus && focus->window() == m_window)
        focus->setFocus();
}

} // namespace velmora::widgets
