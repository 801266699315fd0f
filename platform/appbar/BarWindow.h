#pragma once

#include "platform/appbar/AppBarTypes.h"

#include <QString>

namespace velmora::appbar {

class FormAlign;

// What the desk bar does with its window. Geometry is in screen pixels.
class BarWindow
{
public:
    virtual ~BarWindow() = default;

    virtual quintptr handle() const = 0;
    virtual Rect windowRect() const = 0;
    // The client area's corners in screen pixels.
    virtual Rect clientRect() const = 0;
    // Moves and sizes the window; a real change is reported to the hooked bar.
    virtual void setGeometry(const Rect& rc) = 0;
    // Paints the window at once (each step of a slide is seen).
    virtual void updateNow() = 0;
    virtual void setZOrder(ZOrder z) = 0;
    virtual quint32 style(StyleWord word) const = 0;
    virtual void setStyle(StyleWord word, quint32 value) = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    // The frame is drawn anew after a change of the frame bits.
    virtual void frameChanged() = 0;
    // This program's active window is the bar.
    virtual bool isActive() const = 0;
    // The bar timer: restart with an interval, or stop.
    virtual void startTimer(int interval) = 0;
    virtual void stopTimer() = 0;
    // A visible control lies under the client point (enabled unless allowDisabled).
    virtual bool controlAt(Point client, bool allowDisabled) const = 0;
    virtual QString caption() const = 0;
    virtual void showInformation(const QString& title, const QString& text) = 0;

    // The window hook: the window's messages go to `bar` until unhooked.
    virtual void hook(FormAlign* bar) = 0;
    virtual void unhook() = 0;
    virtual FormAlign* hookedBar() const = 0;
};

} // namespace velmora::appbar
