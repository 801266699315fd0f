/*
 * Checks a bar's settings at three levels: the defaults a new FormAlign derives from the screen
 * size, the fixed byte layout of AppBarSettings, and saving and loading that record through the
 * registry. SaveSettings stores what toBytes gives as one value, and LoadSettings takes it back
 * when its length is right. The FakeShell behind the bars keeps a list of calls, which must still
 * be empty after construction, saving and loading. The store tests work under one key, and two of
 * them begin by expecting it to be absent.
 */
#include "controls/deskbar/FakeShell.h"
#include "controls/deskbar/FormAlign.h"
#include "platform/registry/Registry.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora::appbar;
using velmora::appbar::fake::FakeShell;
using velmora::appbar::fake::FakeSystem;
namespace registry = velmora::registry;

namespace {

const QString Key = QStringLiteral("Software\\AppBar\\1.4\\Vemb");

TEST(AppBarSettings, DefaultsFollowTheScreen)
{
    const struct
    {
        QSize screen;
        // A side bar may grow to half the screen's width, a top or bottom bar to half its height,
        // both by integer division: 1023 / 2 gives 511 and 1921 / 2 gives 960.
        int halfW, halfH;
    } cases[] = {{{1024, 768}, 512, 384},
                 {{1280, 1023}, 640, 511},
                 {{1921, 1081}, 960, 540},
                 {{800, 600}, 400, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        FakeShell shell;
        FakeSystem system;
        system.screen = c.screen;
        FormAlign bar(shell, system);
        EXPECT_EQ(bar.Edge(), EdgeFloat);
        EXPECT_EQ(bar.Flags(), 31);
        EXPECT_TRUE(bar.AlwaysOnTop());
        EXPECT_TRUE(bar.SlideEffect());
        EXPECT_FALSE(bar.AutoHide());
        EXPECT_EQ(bar.SlideTime(), 400);
        EXPECT_EQ(bar.HorzDockSize(), 32);
        EXPECT_EQ(bar.VertDockSize(), 32);
        // Or-ing the values gives 0 only if each of them is 0, so one stray bit in one field fails
        // the check.
        EXPECT_EQ(bar.FloatLeft() | bar.FloatTop() | bar.FloatRight() | bar.FloatBottom(), 0);
        EXPECT_EQ(bar.MinWidth() | bar.MinHeight() | bar.MinVertDockSize() | bar.MinHorzDockSize(),
                  0);
        EXPECT_EQ(bar.MaxWidth(), c.screen.width());
        EXPECT_EQ(bar.MaxHeight(), c.screen.height());
        EXPECT_EQ(bar.MaxVertDockSize(), c.halfW);
        EXPECT_EQ(bar.MaxHorzDockSize(), c.halfH);
        EXPECT_EQ(bar.TaskEntry(), TaskEntryWhenFloating);
        EXPECT_EQ(bar.RootKey(), HKEY_CURRENT_USER);
        EXPECT_EQ(bar.KeyName(), Key);
        EXPECT_EQ(bar.abEdgeDragging(), EdgeNone);
        EXPECT_TRUE(shell.calls.isEmpty()); // construction touches no shell state
    }
}

TEST(AppBarSettings, RecordBytesOfANewBar)
{
    const QByteArray bytes = AppBarSettings::defaults(QSize(1024, 768)).toBytes();
    // 40 bytes of head and 50 of tail, compared separately below.
    ASSERT_EQ(bytes.size(), 90);
    // Numbers are little-endian: 5a is the size 90, 1f the flags 31, 90010000 is 0x190, the slide
    // time of 400, and 20 is the dock size 32. The four 16-bit values include the booleans, with
    // true written as ffff, that is -1.
    const QByteArray head = QByteArray::fromHex("5a000000"
                                                "05000000"
                                                "1f000000"
                                                "0000"
                                                "ffff"
                                                "ffff"
                                                "0000"
                                                "90010000"
                                                "01000000"
                                                "01000000"
                                                "20000000"
                                                "20000000");
    EXPECT_EQ(bytes.left(head.size()).toHex(), head.toHex());
    // float rectangle, minimums, 1024, 768, 0, 0, 512, 384, task entry
    const QByteArray tail = QByteArray::fromHex("00000000000000000000000000000000"
                                                "00000000"
                                                "00000000"
                                                "00040000"
                                                "00030000"
                                                "00000000"
                                                "00000000"
                                                "00020000"
                                                "80010000"
                                                "0200");
    // 00040000 is 0x400 or 1024, and 80010000 is 0x180 or 384, half of 768. The task entry closes
    // the record with two bytes instead of four.
    EXPECT_EQ(bytes.mid(40).toHex(), tail.toHex());
}

TEST(AppBarSettings, RecordRoundTripKeepsEveryField)
{
    AppBarSettings s;
    qint32 n = -5;
    // Each field gets a value of its own, 69996, 139997 and so on up to 1400015, so that two
    // swapped fields would show. All of them exceed 16 bits, so a field written too narrow would
    // show as well.
    for (qint32* f : {&s.cbSize,          &s.Edge,
                      &s.Flags,           &s.SlideTime,
                      &s.HorzSizeInc,     &s.VertSizeInc,
                      &s.VertDockSize,    &s.HorzDockSize,
                      &s.FloatLeft,       &s.FloatTop,
                      &s.FloatRight,      &s.FloatBottom,
                      &s.MinWidth,        &s.MinHeight,
                      &s.MaxWidth,        &s.MaxHeight,
                      &s.MinVertDockSize, &s.MinHorzDockSize,
                      &s.MaxVertDockSize, &s.MaxHorzDockSize})
        *f = n += 70001;
    s.AutoHide = -1;
    s.AlwaysOnTop = 0;
    s.SlideEffect = 1; // not the canonical true: kept as stored
    s.Reserved = 0x1234;
    for (qint32 task : {0, 1, 2}) {
        SCOPED_TRACE(task);
        s.TaskEntry = task;
        const QByteArray bytes = s.toBytes();
        const auto back = AppBarSettings::fromBytes(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, s);
        EXPECT_EQ(back->toBytes(), bytes);
    }
    // The loop above keeps to values that fit in 16 bits, because the comparison with s would fail
    // for a task entry that loses its high half.
    s.TaskEntry = 0x00050002; // only the low half is stored
    EXPECT_EQ(AppBarSettings::fromBytes(s.toBytes())->TaskEntry, 2);
}

class AppBarStore : public ::testing::Test
{
protected:
    // Every test gets a fresh fixture, and a key left behind by one test would break those that
    // expect none at their start.
    velmora::test::TempSuite suite;
    FakeShell shell;
    FakeSystem system;
};

TEST_F(AppBarStore, SaveThenLoadUnderTheUserHive)
{
    FormAlign bar(shell, system);
    EXPECT_FALSE(registry::keyExists(registry::Hive::CurrentUser, Key));
    bar.setVertDockSize(80);
    bar.setAutoHide(true);
    bar.setTaskEntry(TaskEntryShow);
    ASSERT_TRUE(bar.SaveSettings());
    // The whole record lies in the single value named @, byte for byte as toBytes gives it.
    const auto stored = registry::read(registry::Hive::CurrentUser, Key, QStringLiteral("@"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toByteArray(), bar.settings().toBytes());

    // A second bar starts from the defaults, so its equality with the first can only come from the
    // stored record.
    FormAlign other(shell, system);
    ASSERT_TRUE(other.LoadSettings());
    EXPECT_EQ(other.settings(), bar.settings());
    EXPECT_TRUE(shell.calls.isEmpty()); // loading applies nothing
}

TEST_F(AppBarStore, OnlyNinetyBytesAreTaken)
{
    FormAlign bar(shell, system);
    EXPECT_FALSE(bar.LoadSettings()); // no key
    EXPECT_FALSE(registry::keyExists(registry::Hive::CurrentUser, Key));

    // A screen of 10 by 10 and the top edge set this record apart from the bar's own defaults, so
    // a record taken by mistake would be noticed.
    AppBarSettings stored = AppBarSettings::defaults(QSize(10, 10));
    stored.Edge = EdgeTop;
    // Empty, one byte short, one byte over and twice the length.
    for (int size : {0, 89, 91, 180}) {
        SCOPED_TRACE(size);
        QByteArray bytes = stored.toBytes();
        // Cuts the record or pads it with 7s. At 91 and 180 the first 90 bytes are still a valid
        // record, so reading just a prefix would not pass.
        bytes.resize(size, '\x07');
        ASSERT_TRUE(registry::write(registry::Hive::CurrentUser, Key, QStringLiteral("@"), bytes));
        EXPECT_FALSE(bar.LoadSettings());
        EXPECT_EQ(bar.settings(), AppBarSettings::defaults(system.screen));
    }
    stored.cbSize = 44; // not checked
    ASSERT_TRUE(
        registry::write(registry::Hive::CurrentUser, Key, QStringLiteral("@"), stored.toBytes()));
    EXPECT_TRUE(bar.LoadSettings());
    EXPECT_EQ(bar.settings().cbSize, 44);
    EXPECT_EQ(bar.Edge(), EdgeTop);
}

TEST_F(AppBarStore, UnknownRootFails)
{
    FormAlign bar(shell, system);
    // The default root is the user hive; with a root that is not supported both calls report
    // failure through their result.
    bar.setRootKey(0x80000003u);
    EXPECT_FALSE(bar.SaveSettings());
    EXPECT_FALSE(bar.LoadSettings());
}

} // namespace
