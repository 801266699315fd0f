#pragma once

#include "platform/appbar/AppBarEvent.h"
#include "platform/appbar/AppBarSystem.h"
#include "platform/appbar/BarWindow.h"

#include <QBasicTimer>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace velmora::appbar {

// A top-level widget as the desk bar's window. While hooked, an event filter
// hands the window's events to the bar: shell notifications, activation, moves,
// the bar timer, and the mouse, with which it runs the bar's own move and size
// drags (pressing the body moves the bar, the inner band of `SizingBand` pixels
// along the sides is the frame that sizes it).
class WidgetBarWindow : public QObject, public BarWindow
{
    Q_OBJECT
public:
    static constexpr int SizingBand = 3;

    WidgetBarWindow(QWidget* widget, const AppBarSystem& system);
    ~WidgetBarWindow() override;

    QWidget* widget() const { return m_widget; }

    quintptr handle() const override;
    Rect windowRect() const override;
    Rect clientRect() const override;
    void setGeometry(const Rect& rc) override;
    void updateNow() override;
    void setZOrder(ZOrder z) override;
    quint32 style(StyleWord word) const override;
    void setStyle(StyleWord word, quint32 value) override;
    void hide() override;
    bool isVisible() const override;
    void show() override;
    void frameChanged() override;
    bool isActive() const override;
    void startTimer(int interval) override;
    void stopTimer() override;
    bool controlAt(Point client, bool allowDisabled) const override;
    QString caption() const override;
    void showInformation(const QString& title, const QString& text) override;
    void hook(FormAlign* bar) override;
    void unhook() override;
    FormAlign* hookedBar() const override { return m_bar; }

    // The frame's code for a screen point before the bar has its say.
    qint32 frameHitTest(QPoint global) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Move, Size };
    // Hands one event to the bar; true when the bar answered it.
    bool route(QEvent* event);
    void applyFlags(Qt::WindowFlags flags);
    bool mousePress(QMouseEvent* e);
    bool mouseMove(QMouseEvent* e);
    bool mouseRelease(QMouseEvent* e);
    Rect sizedRect(QPoint delta) const;

    QPointer<QWidget> m_widget;
    const AppBarSystem& m_system;
    FormAlign* m_bar = nullptr;
    QBasicTimer m_timer;
    bool m_hadMouseTracking = false;
    Drag m_drag = Drag::None;
    qint32 m_sizeCode = 0;
    QPoint m_dragStart;
    Rect m_startRect;
};

// System metrics and input state from Qt: the primary screen, the style, the cursor.
class QtAppBarSystem : public AppBarSystem
{
public:
    // The work area defaults to the primary screen's available geometry.
    void setWorkAreaSource(std::function<Rect()> source) { m_workArea = std::move(source); }

    QSize screenSize() const override;
    Rect workArea() const override;
    QSize borderSize() const override { return QSize(1, 1); }
    QSize doubleClickSize() const override;
    QSize scrollBarSize() const override;
    bool dragFullWindows() const override { return true; }
    quint32 messagePosition() const override;
    bool ctrlDown() const override;
    bool swapButtons() const override { return false; }
    bool buttonDown(int button) const override;

private:
    std::function<Rect()> m_workArea;
};

} // namespace velmora::appbar
