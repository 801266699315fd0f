#pragma once

#include "platform/appbar/FakeShell.h"
#include "platform/appbar/FormAlign.h"

#include <gtest/gtest.h>

// A bar on a 1024 x 768 screen with a recording shell; window events share the shell's log.
class AppBarFixture : public ::testing::Test
{
protected:
    AppBarFixture() { window.log = &shell.log; }

    // Binds the window and forgets what that sent.
    void extend()
    {
        bar.Extends(&window);
        shell.clear();
    }

    velmora::appbar::fake::FakeShell shell;
    velmora::appbar::fake::FakeSystem system;
    velmora::appbar::fake::FakeBarWindow window;
    velmora::appbar::FormAlign bar{shell, system};
};
