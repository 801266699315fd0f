/*
 * Helpers shared by the sidebar tests: a log that captures the control's messages, functions that
 * send synthetic mouse events, and a routine that fills a bar to a known size. The mouse functions
 * all go through sendMouse, which delivers synchronously, so a test can check the bar's state on
 * the next line.
 */
#pragma once

#include "controls/sidebar/LaminoBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

namespace faltari::testing {

// Collects the library's message boxes instead of showing them.
class MessageLog
{
public:
    MessageLog()
    {
        // The callback holds this object's address, so a log must stay where it was built until
        // its destructor replaces the presenter with an empty one.
        LaminoBar::setMessagePresenter(
            [this](QWidget*, const QString& text, const QString&) { messages << text; });
    }
    ~MessageLog() { LaminoBar::setMessagePresenter({}); }
    QStringList messages;
};

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, at, b, b);
}
inline void release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
{
    // By Qt's convention the button just released is no longer among the held buttons, whereas a
    // press includes its own.
    sendMouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}
inline void move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void doubleClick(QWidget* w, QPoint at)
{
    sendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
}

// A bar of the given size with `menus` menus of `items` items each, every
// caption empty so that renders carry no text.
inline void fillBar(LaminoBar& bar, int width, int height, int menus, int items,
                    bool blankCaptions = true)
{
    bar.resize(width, height);
    bar.InitProperties();
    bar.setMenusMax(menus);
    for (int m = 1; m <= menus; ++m) {
        // The item setters act on the current menu, so it is selected before its items are counted
        // and captioned.
        bar.setMenuCur(m);
        bar.setMenuItemsMax(items);
        if (blankCaptions) {
            bar.setMenuCaption(QString());
            for (int i = 1; i <= items; ++i) {
                bar.setMenuItemCur(i);
                bar.setMenuItemCaption(QString());
            }
        }
    }
    bar.setMenuCur(1);
    bar.finishAnimation();
    bar.Refresh();
    bar.finishAnimation();
}

inline QPoint center(const QRect& r)
{
    return r.center();
}

} // namespace faltari::testing
