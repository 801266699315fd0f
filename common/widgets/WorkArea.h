#pragma once

// Windows kept within the work area of their screen (the screen less the
// desktop's panels): the least size a window may be made, and a fixed window
// that is larger than the work area leaves room for.

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QLayout;
class QScreen;
class QScrollArea;
class QWidget;

namespace velmora::widgets {

// A top-level window as the window manager framed it.
struct FramedWindow
{
    QMargins frame; // null until the window manager has framed it
    Qt::WindowFlags flags;
    Qt::WindowStates states;
    bool visible = false;
};

// The title bar and borders a window manager gives a dialog: the dialog's own
// once it was framed, else those of a visible window of the program that it
// framed as a normal one (decorated, neither maximized nor full-screen), else
// a guess no smaller than common ones.
QMargins dialogFrame(const QMargins& own, const QList<FramedWindow>& others);
// The program's top-level windows but `except`, as they stand.
QList<FramedWindow> framedWindows(const QWidget* except);
// `window` as it stands, and the frame it has or is likely to get.
FramedWindow framedWindow(const QWidget& window);
QMargins frameOf(const QWidget& window);

// The least inner size of a window whose outer size (frame included) is to be
// at least `outerLeast` and whose content needs `contentLeast`, within `area`.
QSize leastInnerSize(QSize outerLeast, QSize contentLeast, const QMargins& frame, QSize area);
// The inner size a window of `designed` inner size shows at within `area`.
QSize innerWithin(QSize designed, const QMargins& frame, QSize area);
// Where a window's inner area of `inner` size goes so that its frame is
// centred in `area`, never above or left of it when it is larger.
QRect centredWithin(QSize inner, const QMargins& frame, const QRect& area);
// Where a window now at `inner` goes so that its frame stays within `area`,
// moved as little as it takes (top left first where it is larger).
QRect keptWithin(const QRect& inner, const QMargins& frame, const QRect& area);

// The work area of the screen `window` is on; empty without a screen.
QRect workAreaOf(const QWidget& window);
// `area` of `screen` less what rounding to the screen's pixels may add to a
// window placed at its edge.
QRect withRoundingSlack(const QRect& area, const QScreen* screen);
// The least inner size of `window` whose outer size is to be at least
// `outerLeast`, with the frame it has and the work area it is in.
QSize leastInnerSize(const QWidget& window, QSize outerLeast);

// Keeps a window's size fitted as its frame and its work area change: once
// the window is shown, framed (a move as the window manager places it),
// resized, maximized or moved to another screen, and as panels come and go.
class WorkAreaFit : public QObject
{
public:
    explicit WorkAreaFit(QWidget* window);

protected:
    virtual void update() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Once, as the window shows framed where the window manager placed it:
    // moved into the work area if its frame stands partly outside. Later
    // moves are the user's.
    void placeOnce(const QMargins& frame, const QRect& area);
    bool placed() const { return m_placed; }
    // A title bar above the work area, where a window shown while it still
    // changed size may be put, is one the user cannot reach: moved down.
    void keepTitleInArea();
    // Whether the work area or the screen changed since last asked.
    bool takeAreaChange();

    QWidget* m_window;

private:
    void follow();

    QPointer<QObject> m_watchedHandle;
    QPointer<QObject> m_watchedScreen;
    bool m_placed = false;
    bool m_areaChanged = false;
};

// Holds a resizable window's outer size at `outerLeast` or more, as far as the
// work area leaves room: its minimum follows the frame once the window manager
// has framed it. A window opened or grown larger than the work area is made
// as large as the area. Where the area has no room for the least size, the
// window's controls scroll at that size: a main window's central widget, or
// else everything but a menu bar, goes into a scroll area.
class OuterMinimum : public WorkAreaFit
{
public:
    OuterMinimum(QWidget* window, QSize outerLeast);
    // What the window's content needs besides, as an inner size.
    void setContentLeast(QSize inner);
    QSize least() const;
    // Where the window's own controls stand, the room a window that lays
    // them out itself lays them out in: the window, its central widget, or
    // the content of the scroll area.
    QWidget* form() const;
    bool scrolled() const { return m_scroll != nullptr; }

protected:
    void update() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize need() const;
    void scrollContent();
    void placeScroll();

    QSize m_outerLeast;
    QSize m_contentLeast;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QSize m_ownLeast;
};

// A dialog laid out by a box layout whose last part, `foot`, holds its answer
// buttons, no larger than the work area: where its layout needs more room
// than the area has, what stands above the foot scrolls and the foot stays in
// view (the foot scrolls with it where it is itself too wide). It shows and
// grows within the area.
class LayoutInView : public WorkAreaFit
{
public:
    LayoutInView(QWidget* window, QLayout* foot);
    bool scrolled() const { return m_scroll != nullptr; }

protected:
    void update() override;

private:
    void scrollContent(QSize room);

    QPointer<QLayout> m_foot;
    QScrollArea* m_scroll = nullptr;
    QSize m_seen;
};

// A window of fixed size that the work area has no room for shows its content
// scrolled, and `foot` (its row of answer buttons) stays in view below it; one
// that fits is left as designed.
class FootInView : public WorkAreaFit
{
public:
    FootInView(QWidget* window, const QList<QWidget*>& foot);
    bool scrolled() const { return m_scroll != nullptr; }

protected:
    void update() override;

private:
    void scrollContent();

    struct Foot
    {
        QPointer<QWidget> widget;
        QPoint designed;
    };

    QList<Foot> m_foot;
    QSize m_designed;
    int m_footTop = 0;
    QScrollArea* m_scroll = nullptr;
    bool m_centred = false;
};

} // namespace velmora::widgets
