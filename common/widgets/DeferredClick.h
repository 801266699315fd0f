#pragma once

#include <QString>
#include <QTimer>

namespace velmora::widgets {

class MenuAdapter;

// A menu's command runs a moment after its click, once the menu has closed:
// the clicked key waits for a single-shot timer, and a click while one waits
// is dropped. The window connects the timer to its own handler.
class DeferredClick
{
public:
    explicit DeferredClick(int intervalMs = 10);

    // Keeps the clicked item's key and starts the timer; false when one waits.
    bool click(const MenuAdapter& menu, int ID);
    // Stops the timer and hands over the waiting key, leaving none.
    QString take();

    QTimer& timer() { return m_timer; }
    const QString& key() const { return m_key; }

private:
    QTimer m_timer;
    QString m_key;
};

} // namespace velmora::widgets
