#pragma once

#include <QString>

// What the watcher's data layer asks of its list window. The list window
// implements it and registers itself while it lives; tests register a fake.
namespace velmora::watcher {

class ListWindow
{
public:
    virtual ~ListWindow() = default;

    // The remaining-time timer of the list (5,120 ms).
    virtual void setRemainingTimeTimerEnabled(bool enabled) = 0;

    // The link to the launcher: whether it stands, and sending a command on it.
    virtual bool launcherLinked() const = 0;
    virtual void linkExecute(const QString& command) = 0;
};

// The registered list window, or nullptr while there is none.
ListWindow* listWindow();
void setListWindow(ListWindow* window);

} // namespace velmora::watcher
