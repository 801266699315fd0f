#pragma once

#include <QRect>

// The browser window's geometry in twips: a fixed row of buttons, a right-hand
// group that follows the right edge, and the frame holding address box, page,
// divider, result list and status line.
namespace velmora::browser {

struct LayoutInput
{
    int W = 0, H = 0; // the window's inner area
    int addressHeight = 330;
    int statusHeight = 285;
    int progressWidth = 1935;
    int dividerHeight = 135;
    int dividerTop = 0;
    bool dividerVisible = false;
    int logoWidth = 480;
    int downWidth = 375;
    int auktionWidth = 1935;
    int markWidth = 495;
};

struct LayoutResult
{
    QRect frame;   // in the window
    QRect address; // the rest in the frame
    QRect page;
    QRect status;
    QRect progress;
    QRect divider;
    QRect list;
    int logoLeft = 0, downLeft = 0, auktionLeft = 0, markLeft = 0, pasteLeft = 0;
    QRect targets; // the drop-down list, in the window
    int titleColumnWidth = -1; // -1: keep the column as it is
};

// A size that cannot be applied (a negative width or height) leaves that
// value to the caller's previous one: it comes back negative.
LayoutResult computeLayout(const LayoutInput& in);

// The divider's new top after a release at `y` (twips, relative to its top):
// at most frameHeight - 985, at least addressTop + 985; the lower limit wins
// when the frame is too small for both.
int dividerAfterRelease(int dividerTop, int y, int frameHeight, int addressTop);

// The window's outer size after the minimum rule (pixels): at least 850 x 500.
QSize minimumOuterSize(QSize outer);

} // namespace velmora::browser
