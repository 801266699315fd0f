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
// The least inner size of `window` whose outer size is to be at least
// `outerLeast`, with the frame it has and the work area it is in.
QSize leastInnerSize(const QWidget& window, QSize outerLeast);

// Keeps a window's size fitted as its frame and its work area change: once
// the window is shown, framed (a move as the window manager places it),
// maximized or moved to another screen, and as panels come and go.
class WorkAreaFit : public QObject
{
public:
    explicit WorkAreaFit(QWidget* window);

protected:
    virtual void update() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_window;

private:
    void follow();

    QPointer<QObject> m_watchedHandle;
    QPointer<QObject> m_watchedScreen;
};

// Holds a resizable window's outer size at `outerLeast` or more, as far as the
// work area leaves room: its minimum follows the frame once the window manager
// has framed it.
class OuterMinimum : public WorkAreaFit
{
public:
    OuterMinimum(QWidget* window, QSize outerLeast);
    // What the window's content needs besides, as an inner size.
    void setContentLeast(QSize inner);
    QSize least() const;

protected:
    void update() override;

private:
    QSize m_outerLeast;
    QSize m_contentLeast;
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
    bool m_placed = false;
};

} // namespace velmora::widgets
