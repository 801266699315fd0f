/*
 * Checks that a deferred click holds the first clicked item's key, refuses another click while it
 * is held, and gives the key out once, before or after the timeout.
 */
#include "common/widgets/DeferredClick.h"
#include "common/widgets/MenuAdapter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using velmora::widgets::DeferredClick;
using velmora::widgets::MenuAdapter;

TEST(DeferredClick, TheFirstKeyWaitsAndALaterClickIsDropped)
{
    MenuAdapter m;
    m.add({}, "keyT", MenuAdapter::KindTitle, "T");
    const int a = m.add("keyT", "keyA", MenuAdapter::KindItem, "A");
    const int b = m.add("keyT", "keyB", MenuAdapter::KindItem, "B");
    DeferredClick d;
    EXPECT_EQ(d.timer().interval(), 10);
    EXPECT_TRUE(d.timer().isSingleShot());
    QSignalSpy fired(&d.timer(), &QTimer::timeout);

    EXPECT_TRUE(d.click(m, a));
    EXPECT_FALSE(d.click(m, b));
    EXPECT_EQ(d.key(), "keyA");
    // The wait runs the event loop the timer needs and returns at the first timeout; 60000 is only
    // the upper limit.
    ASSERT_TRUE(fired.wait(60000));
    EXPECT_EQ(d.take(), "keyA");
    EXPECT_TRUE(d.key().isEmpty());

    // Taken before the timer ends, the key goes and the timer with it.
    EXPECT_TRUE(d.click(m, b));
    EXPECT_EQ(d.take(), "keyB");
    EXPECT_FALSE(d.timer().isActive());
    EXPECT_TRUE(d.click(m, a));
}

} // namespace
