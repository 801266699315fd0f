#include "platform/appbar/X11Shell.h"

#include <gtest/gtest.h>

using namespace velmora::appbar;

namespace {

// The strut goes to the window manager in the screen's own pixels: at a scale
// factor of 2 an 80-pixel bar reserves 160 device pixels over the full height.
TEST(X11ShellStrut, IsGivenInDevicePixels)
{
    const QRect root(0, 0, 640, 512);
    const Rect right{560, 0, 640, 512};
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const auto s = strutFor(EdgeRight, right, root, ratio);
        EXPECT_EQ(s[1], quint32(80 * ratio));
        EXPECT_EQ(s[6], 0u);
        EXPECT_EQ(s[7], quint32(512 * ratio) - 1);
        EXPECT_EQ(s[0] + s[2] + s[3], 0u);
    }
    const auto left = strutFor(EdgeLeft, Rect{0, 10, 80, 500}, root, 2.0);
    EXPECT_EQ(left[0], 160u);
    EXPECT_EQ(left[4], 20u);
    EXPECT_EQ(left[5], 999u);
}

// Another dock's strut read back as the strip it keeps, in Qt's pixels: a
// bar's own strut gives back its place at every scale; the old four-value
// strut spans its whole edge.
TEST(X11ShellStrut, ReadsBackAsTheStripItKeeps)
{
    const QRect root(0, 0, 1366, 768);
    const struct
    {
        qint32 edge;
        Rect rc;
    } places[] = {
        {EdgeRight, {1286, 0, 1366, 736}},
        {EdgeLeft, {0, 24, 40, 768}},
        {EdgeTop, {0, 0, 1366, 24}},
        {EdgeBottom, {100, 736, 900, 768}},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& p : places) {
            SCOPED_TRACE(testing::Message() << "edge " << p.edge << " at " << ratio);
            const auto s = strutFor(p.edge, p.rc, root, ratio);
            const QList<Strip> strips =
                stripsOfStrut(QList<quint32>(s.begin(), s.end()), root, ratio);
            ASSERT_EQ(strips.size(), 1);
            EXPECT_EQ(strips[0].edge, p.edge);
            EXPECT_EQ(strips[0].rc, p.rc);
        }
    }
    const QList<Strip> legacy = stripsOfStrut({0, 0, 0, 32}, root, 1.0);
    ASSERT_EQ(legacy.size(), 1);
    EXPECT_EQ(legacy[0].edge, EdgeBottom);
    EXPECT_EQ(legacy[0].rc, (Rect{0, 736, 1366, 768}));
    EXPECT_TRUE(stripsOfStrut(QList<quint32>(12, 0), root, 1.0).isEmpty());
    EXPECT_TRUE(stripsOfStrut({}, root, 1.0).isEmpty());
}

} // namespace
