#pragma once

#include "controls/deskbar/FakeShell.h"
#include "controls/deskbar/FormAlign.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::appbar {
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << '(' << p.x << ',' << p.y << ')';
}
} // namespace velmora::appbar

// A bar on a 1024 x 768 screen with a recording shell; window events share the shell's log.
class AppBarFixture : public ::testing::Test
{
protected:
    AppBarFixture()
    {
        window.log = &shell.log;
        // A slide's steps follow the clock: each step of the window moves it on.
        window.onUpdate = [this] { clock.advanceMSecs(stepMs); };
    }

    // Binds the window and forgets what that sent.
    void extend()
    {
        bar.Extends(&window);
        shell.clear();
    }

    velmora::test::FakeClock clock;
    qint64 stepMs = 100;
    velmora::appbar::fake::FakeShell shell;
    velmora::appbar::fake::FakeSystem system;
    velmora::appbar::fake::FakeBarWindow window;
    velmora::appbar::FormAlign bar{shell, system};
};
