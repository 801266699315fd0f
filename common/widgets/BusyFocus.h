#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora::widgets {

// A busy step disables controls until its work ends, and a disabled control
// hands the keyboard focus on to the next one. With this, the control of
// `window` that had the focus as the step began has it again as the step ends,
// if the step disabled it and it is enabled again then: a key pressed next
// goes where it went before, not to the control that stood next in line. A
// control the user put the focus into meanwhile keeps it.
//
// begin() before the step disables its controls, end() once it has enabled
// them again; a begin() while busy and an end() while not are passed over, so
// a window may call them from its enable-all switch.
class BusyFocus : public QObject
{
public:
    explicit BusyFocus(QWidget* window);

    void begin();
    void end();
    bool busy() const { return m_busy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forget();

    QWidget* m_window;
    bool m_busy = false;
    // The control with the focus as the step began.
    QPointer<QWidget> m_control;
    // Where the focus went as the step disabled it, while nobody moved it on.
    QPointer<QWidget> m_handedTo;
    bool m_lost = false;
    bool m_movedByUser = false;
};

} // namespace velmora::widgets
