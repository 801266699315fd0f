/*
 * Records what a bar does to its shell and its window, so that a test can compare the whole
 * sequence. The shell logs each message and then answers it from a script or a small default; the
 * window keeps plain state in its fields and notes moves, style changes and the like. When the
 * window's log points at the shell's, both kinds of event stand in one order.
 */
#include "controls/deskbar/FakeShell.h"

#include "controls/deskbar/FormAlign.h"
#include "controls/deskbar/modAlign.h"

namespace velmora::appbar::fake {

namespace {

QString rectText(const Rect& rc)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rc.left).arg(rc.top).arg(rc.right).arg(rc.bottom);
}

const char* messageName(TAppBarMessage msg)
{
    switch (msg) {
    case ABM_NEW:
        return "NEW";
    case ABM_REMOVE:
        return "REMOVE";
    case ABM_QUERYPOS:
        return "QUERYPOS";
    case ABM_SETPOS:
        return "SETPOS";
    case ABM_GETSTATE:
        return "GETSTATE";
    case ABM_GETTASKBARPOS:
        return "GETTASKBARPOS";
    case ABM_ACTIVATE:
        return "ACTIVATE";
    case ABM_GETAUTOHIDEBAR:
        return "GETAUTOHIDEBAR";
    case ABM_SETAUTOHIDEBAR:
        return "SETAUTOHIDEBAR";
    case ABM_WINDOWPOSCHANGED:
        return "WINDOWPOSCHANGED";
    }
    return "?";
}

} // namespace

QString describe(TAppBarMessage msg, const AppBarData& data)
{
    // A zero lParam is left out, and the rectangle is added for the two position messages only, so
    // a claim may read "SETAUTOHIDEBAR edge=2 l=1".
    QString line = QLatin1String(messageName(msg)) + QStringLiteral(" edge=%1").arg(data.uEdge);
    if (data.lParam != 0)
        line += QStringLiteral(" l=%1").arg(data.lParam);
    if (msg == ABM_QUERYPOS || msg == ABM_SETPOS)
        line += QStringLiteral(" rc=") + rectText(data.rc);
    return line;
}

qint64 FakeShell::message(TAppBarMessage msg, AppBarData& data)
{
    // Copied before an answer can change data in place. The line is logged before the answer runs
    // and the call is stored after it, so a message sent from inside an answer comes second in the
    // log but first in calls.
    const AppBarData sent = data;
    log.append(describe(msg, sent));
    qint64 result = 1;
    // A scripted answer replaces the default wholly; the bookkeeping in autoHide is then left to
    // the script.
    if (auto it = m_answers.find(msg); it != m_answers.end()) {
        result = (*it)(data);
    } else if (msg == ABM_GETAUTOHIDEBAR) {
        result = qint64(autoHide.value(data.uEdge, 0));
    } else if (msg == ABM_SETAUTOHIDEBAR) {
        const quintptr holder = autoHide.value(data.uEdge, 0);
        if (data.lParam != 0) {
            if (holder != 0 && holder != data.hWnd)
                result = 0;
            else
                autoHide[data.uEdge] = data.hWnd;
        } else if (holder == data.hWnd) {
            autoHide.remove(data.uEdge);
        }
    }
    calls.append(Call{msg, sent, result});
    return result;
}

QList<TAppBarMessage> FakeShell::messages() const
{
    QList<TAppBarMessage> out;
    for (const Call& c : calls)
        out.append(c.msg);
    return out;
}

FakeBarWindow::~FakeBarWindow()
{
    modAlign::forget(this);
}

Rect FakeBarWindow::clientRect() const
{
    // The result is still in screen pixels: with an inset of 4, 100,100,181,400 gives
    // 104,104,177,396.
    return Rect{rect.left + clientInset, rect.top + clientInset, rect.right - clientInset,
                rect.bottom - clientInset};
}

void FakeBarWindow::setGeometry(const Rect& rc)
{
    if (rc == rect)
        return;
    // Set before the callback, so the hooked bar reads the new place. The move is noted first too,
    // and the message the bar sends in reply is logged after it.
    rect = rc;
    note(QStringLiteral("move %1,%2,%3,%4").arg(rc.left).arg(rc.top).arg(rc.right).arg(rc.bottom));
    if (hooked)
        hooked->OnWindowPosChanged();
}

void FakeBarWindow::updateNow()
{
    ++paints;
    if (onUpdate)
        onUpdate();
}

void FakeBarWindow::setZOrder(ZOrder z)
{
    zOrder = z;
    note(z == ZOrder::Topmost  ? QStringLiteral("topmost")
         : z == ZOrder::Bottom ? QStringLiteral("bottom")
                               : QStringLiteral("notopmost"));
}

void FakeBarWindow::setStyle(StyleWord word, quint32 value)
{
    if (word == StyleWord::Style)
        windowStyle = value;
    else
        exStyle = value;
    // The value is written in hex without a prefix: 262144 reads as 40000.
    note(QStringLiteral("%1=%2")
             .arg(word == StyleWord::Style ? QStringLiteral("style") : QStringLiteral("exstyle"))
             .arg(value, 0, 16));
}

void FakeBarWindow::hide()
{
    visible = false;
    note(QStringLiteral("hide"));
}

void FakeBarWindow::show()
{
    visible = true;
    note(QStringLiteral("show"));
}

void FakeBarWindow::startTimer(int interval)
{
    timerRunning = true;
    timerInterval = interval;
    // Restarts of a running timer count as well.
    ++timerStarts;
}

void FakeBarWindow::stopTimer()
{
    timerRunning = false;
}

bool FakeBarWindow::controlAt(Point client, bool allowDisabled) const
{
    for (const Control& c : controls) {
        if (c.visible && PtInRect(c.rect, client) && (c.enabled || allowDisabled))
            return true;
    }
    return false;
}

void FakeBarWindow::showInformation(const QString& title, const QString& text)
{
    messageBoxes.append(title + QLatin1Char('|') + text);
    note(QStringLiteral("messagebox"));
}

void FakeBarWindow::hook(FormAlign* bar)
{
    hooked = bar;
    // Not lowered by unhook, so a test can tell that a window was hooked twice.
    ++hooks;
}

void FakeBarWindow::unhook()
{
    hooked = nullptr;
}

} // namespace velmora::appbar::fake
