/*
 * Drives Zuvaro buttons with hand-made events and compares their signals, hit areas and rendered
 * images. One test checks that disabling ends a hover completely, the other that a look whose mask
 * leaves no pixel also leaves nothing to click. Both go through a list of looks, and the trace
 * names the look that failed.
 */
#include "controls/button/Zuvaro.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora::controls;

namespace {

// Delivers the event directly, so its effects are there when the call returns. `button` is the one
// that changed and `held` the state afterwards: a left press passes left for both, its release
// passes left and none.
void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

} // namespace

TEST(ZuvaroState, DisablingAHoveredButtonEndsTheHover)
{
    for (int look : {3, 9}) {
        SCOPED_TRACE(look);
        // Both buttons get the same set-up so that their images can be compared. The two colours
        // differ, so that a hover shows in the picture.
        const auto make = [look](Zuvaro& b) {
            b.resize(100, 24);
            b.setButtonType(look);
            b.setColorScheme(Custom);
            b.setBackColor(0x00000080);
            b.setBackOver(0x00008000);
        };
        // The reference: a button disabled without ever having been hovered.
        Zuvaro never;
        make(never);
        never.setEnabled(false);

        Zuvaro b;
        make(b);
        // The spy has to be connected before the hover starts, or an early MouseOut would be
        // missed.
        QSignalSpy outs(&b, &Zuvaro::MouseOut);
        send(b, QEvent::MouseMove, QPoint(50, 12), Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(b.IsOver());
        // Taken while still hovered, as proof below that disabling changes the picture.
        const QImage hovered = b.renderImage(0);
        b.setEnabled(false);
        EXPECT_FALSE(b.IsOver());
        EXPECT_EQ(outs.count(), 1);
        EXPECT_NE(b.renderImage(0), hovered);
        EXPECT_EQ(b.renderImage(0), never.renderImage(0));
        // Leaving later raises no second MouseOut.
        QEvent leave(QEvent::Leave);
        // The hover has already ended, so the count must stay at 1.
        QCoreApplication::sendEvent(&b, &leave);
        EXPECT_EQ(outs.count(), 1);
    }
}

TEST(ZuvaroState, ALookThatCutsAwayEveryPixelLeavesNoActivePixel)
{
    // `empty` tells whether the look cuts away the whole size: look 1 leaves nothing of 2 by 2,
    // but something of 3 by 3.
    const struct
    {
        int look;
        QSize size;
        bool empty;
    } cases[] = {
        {1, {2, 2}, true},     {3, {2, 2}, true},  {3, {4, 1}, true},
        {3, {100, 24}, false}, {1, {3, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("look %1 at %2x%3")
                         .arg(c.look)
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .toStdString());
        QWidget host;
        host.resize(200, 100);
        auto* b = new Zuvaro(&host);
        b->setButtonType(c.look);
        b->setGeometry(QRect(QPoint(10, 10), c.size));
        host.show();
        QSignalSpy clicks(b, &Zuvaro::Click);
        int active = 0;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const QPoint p(x, y);
                // An empty mask means that no mask is set, so the full rectangle shows. A button
                // with nothing left therefore needs a mask that is not empty but lies outside its
                // rectangle.
                const bool shown = b->mask().isEmpty() || b->mask().contains(p);
                // Asks the host, which finds children by their masks, so that the answer is the
                // one a real click would get.
                const bool hit = host.childAt(b->mapTo(&host, p)) == b;
                EXPECT_EQ(shown, hit);
                if (hit || b->IsMouseOver(p))
                    ++active;
            }
        }
        EXPECT_EQ(active == 0, c.empty);
        if (c.empty) {
            EXPECT_TRUE(b->mask().intersected(b->rect()).isEmpty());
            // Sent straight to the button, past the host's search for a child, so the button
            // itself has to ignore the press.
            send(*b, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton, Qt::LeftButton);
            send(*b, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(clicks.count(), 0);
        }
    }
}
