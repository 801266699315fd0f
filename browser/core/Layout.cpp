/*
 * Computes the window's geometry as plain arithmetic on sizes, without touching a window.
 * computeLayout starts with the frame, since the address box, page, status line and list depend on
 * its size, and builds the right-hand group leftwards from the frame's right edge. The other two
 * functions limit a dragged divider and the window size.
 */
#include "browser/core/Layout.h"

#include <QSize>

namespace velmora::browser {

LayoutResult computeLayout(const LayoutInput& in)
{
    LayoutResult r;
    r.frame = QRect(100, 500, in.W - 200, in.H - 600);
    const int fh = r.frame.height();
    r.address = QRect(100, 200, r.frame.width() - 200, in.addressHeight);
    const int pageTop = r.address.top() + in.addressHeight + 100;
    // Either way the page ends 50 above what follows. With an address height of 330 and the
    // divider at 5600, it starts at 630, is 4920 high and ends at 5550.
    const int pageHeight = in.dividerVisible
                               ? in.dividerTop - in.addressHeight - 350
                               : fh - in.addressHeight - in.statusHeight - 400;
    r.page = QRect(100, pageTop, r.address.width(), pageHeight);
    const int statusTop = fh - in.statusHeight - 50;
    r.status = QRect(100, statusTop, r.address.width() - in.progressWidth - 100, in.statusHeight);
    r.progress = QRect(r.status.left() + r.status.width() + 100, statusTop, in.progressWidth,
                       in.statusHeight);
    r.divider = QRect(r.page.left(), in.dividerTop, r.page.width(), in.dividerHeight);

    r.logoLeft = r.frame.left() + r.frame.width() - in.logoWidth;
    r.downLeft = r.logoLeft - 100 - in.downWidth;
    r.auktionLeft = r.downLeft - in.auktionWidth;
    r.markLeft = r.auktionLeft - in.markWidth - 100;
    r.pasteLeft = r.auktionLeft;
    r.targets = QRect(r.auktionLeft, 120 + 375, in.auktionWidth + in.downWidth, 780);

    const int listTop = in.dividerTop + in.dividerHeight;
    const int below = fh - in.dividerTop - in.dividerHeight - 10;
    // With little room below the divider this turns negative, for instance 200 - 385 = -185, which
    // tells the caller to keep the old height.
    const int listHeight = below < 1 ? 0 : below - (in.statusHeight + 100);
    r.list = QRect(r.divider.left(), listTop, r.divider.width(), listHeight);
    const int column = r.divider.width() - 6350;
    r.titleColumnWidth = column >= 0 ? column : -1;
    return r;
}

int dividerAfterRelease(int dividerTop, int y, int frameHeight, int addressTop)
{
    const int wanted = dividerTop + y;
    // This limit is tested first and so wins in a small frame: with height 1500 and address top
    // 200, a wanted 800 gives 515, not 1185.
    if (wanted >= frameHeight - 985)
        return frameHeight - 985;
    if (wanted <= addressTop + 985)
        return addressTop + 985;
    return wanted;
}

QSize minimumOuterSize(QSize outer)
{
    return QSize(qMax(outer.width(), 850), qMax(outer.height(), 500));
}

} // namespace velmora::browser
