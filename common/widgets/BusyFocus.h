#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora::widgets {

// A busy step disables controls until its work ends, and a disabled control
// hands the keyboard focus on to the next one, which the step may disable in
// turn, or the step moves it itself. With this, the control of `window` that
// had the focus as the step began has it again as the step ends, if it is
// enabled again then: a key pressed next goes where it went before, not to
// whatever control the step left it on. Where the user moves the focus
// meanwhile (Tab, a shortcut), the control they moved it to is the one that
// gets it back; a click into the window leaves it to them altogether.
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
    bool inWindow(QObject* object) const;

    QWidget* m_window;
    bool m_busy = false;
    // The control the focus belongs to: the one that had it as the step
    // began, or the one the user moved it to since.
    QPointer<QWidget> m_owner;
    // The user clicked into the window meanwhile, or went into its menu bar.
    bool m_leftToUser = false;
    // The user's Tab key is down.
    bool m_tabbing = false;
};

} // namespace velmora::widgets
