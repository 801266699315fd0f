#pragma once

#include "platform/appbar/AppBarTypes.h"

#include <QSize>

namespace velmora::appbar {

// System metrics, settings and input state the bar reads afresh at each use.
class AppBarSystem
{
public:
    virtual ~AppBarSystem() = default;
    // Size of the primary screen in pixels.
    virtual QSize screenSize() const = 0;
    // The primary screen less what docked bars and panels reserve.
    virtual Rect workArea() const = 0;
    // Width and height of a thin window border.
    virtual QSize borderSize() const = 0;
    // The area within which two clicks count as a double click.
    virtual QSize doubleClickSize() const = 0;
    // Width of a vertical and height of a horizontal scroll bar.
    virtual QSize scrollBarSize() const = 0;
    // Window contents are shown while dragging.
    virtual bool dragFullWindows() const = 0;
    // Cursor position of the message being handled: x in the low, y in the high half.
    virtual quint32 messagePosition() const = 0;
    virtual bool ctrlDown() const = 0;
    // The buttons are exchanged (the right one is the primary one).
    virtual bool swapButtons() const = 0;
    // 1 left, 2 right.
    virtual bool buttonDown(int button) const = 0;
};

} // namespace velmora::appbar
