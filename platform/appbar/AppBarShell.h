#pragma once

#include "platform/appbar/AppBarTypes.h"

namespace velmora::appbar {

// The record that goes with every desk-bar message.
struct AppBarData
{
    qint32 cbSize = 36;
    quintptr hWnd = 0;
    qint32 uCallbackMessage = AppBarCallbackMessage;
    qint32 uEdge = 0;
    Rect rc;
    qint32 lParam = 0;
};

// The keeper of the desk bars: reserves their strips of the work area, holds
// one auto-hide bar per edge and notifies the bars of changes.
class AppBarShell
{
public:
    virtual ~AppBarShell() = default;
    // May change data.rc (position query and set); for ABM_GETAUTOHIDEBAR the
    // answer is the holding window's handle, 0 for none.
    virtual qint64 message(TAppBarMessage msg, AppBarData& data) = 0;
};

} // namespace velmora::appbar
