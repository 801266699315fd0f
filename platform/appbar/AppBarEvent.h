#pragma once

#include <QEvent>

namespace velmora::appbar {

// A shell notification on its way to the bar window.
class AppBarCallbackEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 100);
    AppBarCallbackEvent(qint32 wParam, qint32 lParam)
        : QEvent(EventType), wParam(wParam), lParam(lParam)
    {
    }
    qint32 wParam;
    qint32 lParam;
};

} // namespace velmora::appbar
