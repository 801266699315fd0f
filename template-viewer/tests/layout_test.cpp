/*
 * Checks the pure arithmetic of the window layout: the split into two frames with a divider, the
 * controls inside them, dragging the divider, and the inverse step from a wanted list width to a
 * window width.
 */
#include "template-viewer/core/WindowLayout.h"

#include <gtest/gtest.h>

using namespace velmora::glintavo;

TEST(Layout, ResizeSplitsOneThirdToTwoThirds)
{
    const Frames f = resizeFrames(15000, 9000, 16000);
    EXPECT_EQ(f.fraAuswahl, (Box{100, 100, 4913, 8800}));
    // The divider is 60 wide, so the right frame starts at 5028 + 60 = 5088. It reaches from
    // -16000 over three times 16000.
    EXPECT_EQ(f.picDivider, (Box{5028, -16000, 60, 48000}));
    EXPECT_EQ(f.fraAnzeige, (Box{5088, 100, 9826, 8800}));

    const Inner in = subSetFrames(f, OwnSizes{});
    EXPECT_EQ(in.trvTree.bottom(), f.fraAuswahl.height - 100);
    EXPECT_EQ(in.labWebStatus.bottom(), f.fraAnzeige.height - 100);
    EXPECT_EQ(in.cmdHome.right(), f.fraAuswahl.width - 150);
    EXPECT_EQ(in.cmdSave.right(), f.fraAnzeige.width - 150);
    EXPECT_EQ(in.WebBrowser.top, 330 + 400);
}

TEST(Layout, DraggingStopsAtBothLimits)
{
    const int IW = 15000;
    const Frames start = resizeFrames(IW, 9000, 16000);
    Frames f = dragBorder(start, 500, IW);
    EXPECT_EQ(f.picDivider.left, 2000);
    EXPECT_EQ(f.fraAuswahl.width, 1895);
    EXPECT_EQ(f.fraAnzeige.left, 2060);
    f = dragBorder(start, 14900, IW);
    EXPECT_EQ(f.fraAnzeige.width, 2070);
    // 15000 - 2220 = 12780, and the right frame then starts 60 further on, at 12840.
    EXPECT_EQ(f.picDivider.left, IW - 2220);
    // In a narrow window the right limit wins.
    f = dragBorder(resizeFrames(3000, 6000, 16000), 2500, 3000);
    // That is 780, well below the left limit of 2000.
    EXPECT_EQ(f.picDivider.left, 3000 - 2220);
    // Heights and tops are left alone.
    EXPECT_EQ(f.fraAuswahl.height, 5800);
    EXPECT_EQ(f.picDivider.top, -16000);
}

TEST(Layout, WidthForTheFolderListIsTheLeastThatGivesIt)
{
    const OwnSizes own;
    for (const int width : {1000, 2131, 4000}) {
        SCOPED_TRACE(width);
        const int IW = innerWidthForFolderList(width, own);
        EXPECT_EQ(subSetFrames(resizeFrames(IW, 9000, 16000), own).icbVerzeichnis.width, width);
        // One unit less must already be too narrow, which proves the width is the least.
        EXPECT_LT(subSetFrames(resizeFrames(IW - 1, 9000, 16000), own).icbVerzeichnis.width, width);
    }
}
