/*
 * Checks the browser logic that needs neither a window nor a database: choosing the first page,
 * keeping the address history, listing the hand-over targets and computing the layout. The
 * functions take plain values, and their results are compared directly, so the tests need no
 * fixture and no set order. updateHistory is the exception in style, as it changes the list passed
 * to it.
 */
#include "browser/core/Layout.h"
#include "browser/core/Navigation.h"

#include "common/suite/AddressTemplates.h"

#include <gtest/gtest.h>

using namespace velmora::browser;

TEST(FirstPage, ChosenFromTheWholeCommandLine)
{
    EXPECT_EQ(firstPageOf(QString()), FirstPage::Home);
    EXPECT_EQ(firstPageOf(QStringLiteral("HTML")), FirstPage::Paste);
    // HTML may stand anywhere in the command line but must be in capitals: "html" below is taken
    // as an address. A space does not split the line either.
    EXPECT_EQ(firstPageOf(QStringLiteral("c:\\x\\HTMLpaste")), FirstPage::Paste);
    EXPECT_EQ(firstPageOf(QStringLiteral("html")), FirstPage::Address);
    EXPECT_EQ(firstPageOf(QStringLiteral("http://cgi.ebay.de/x?item=1 zwei")), FirstPage::Address);
}

TEST(AddressHistory, SameAddressMovesToTheTop)
{
    QStringList h;
    updateHistory(h, QStringLiteral("a"));
    updateHistory(h, QStringLiteral("b"));
    updateHistory(h, QStringLiteral("a"));
    EXPECT_EQ(h, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(AddressHistory, NineEntriesTheFirstStaysLast)
{
    QStringList h;
    // The tenth entry is one too many, and it is p2 that goes, not the older p1. That leaves p10
    // down to p3, then p1. Adding p11 likewise pushes out p3, so index 7 moves from p3 to p4.
    for (int i = 1; i <= 10; ++i)
        updateHistory(h, QStringLiteral("p") + QString::number(i));
    EXPECT_EQ(h.size(), 9);
    EXPECT_EQ(h.first(), QStringLiteral("p10"));
    EXPECT_EQ(h.last(), QStringLiteral("p1"));
    EXPECT_EQ(h[7], QStringLiteral("p3"));
    updateHistory(h, QStringLiteral("p11"));
    EXPECT_EQ(h.size(), 9);
    EXPECT_EQ(h.last(), QStringLiteral("p1"));
    EXPECT_EQ(h[7], QStringLiteral("p4"));
}

TEST(AddressHistory, RedirectPageLeavesItAlone)
{
    QStringList h{QStringLiteral("a")};
    EXPECT_FALSE(updateHistory(h, velmora::suite::redirectPrefix() + QStringLiteral("http://x")));
    EXPECT_EQ(h, QStringList{QStringLiteral("a")});
}

TEST(HandOverTargets, InstalledToolsInOrder)
{
    Settings s;
    EXPECT_TRUE(targetNames(s).isEmpty());
    s.sPfadHolvento = QStringLiteral("/opt/v/Holvento");
    EXPECT_EQ(targetNames(s), QStringList{QStringLiteral("Holvento")});
    // The names come in a fixed order, whatever order the paths were set in. The tool behind
    // sPfadLotrava is listed as Auktionsbeobachtung.
    s.sPfadLotrava = s.sPfadDorvimo = s.sPfadTikora = QStringLiteral("/opt/v/x");
    EXPECT_EQ(targetNames(s),
              (QStringList{QStringLiteral("Auktionsbeobachtung"), QStringLiteral("Holvento"),
                           QStringLiteral("Dorvimo"), QStringLiteral("Tikora")}));
    // An empty number still replaces the placeholder, so no [#Artikel#] is left in the address.
    EXPECT_EQ(itemAddress(QStringLiteral("http://h/?item=[#Artikel#]&rd=1"), QString()),
              QStringLiteral("http://h/?item=&rd=1"));
}

TEST(Layout, DividerLimits)
{
    // Frame 6000 high, address box at 200.
    EXPECT_EQ(dividerAfterRelease(3000, 9000, 6000, 200), 5015);
    // Both limits lie 985 inside: 200 + 985 = 1185 at the top and 6000 - 985 = 5015 at the bottom.
    // The drag is added first, 3000 - 9000 = -6000, and then raised to 1185.
    EXPECT_EQ(dividerAfterRelease(3000, -9000, 6000, 200), 1185);
    EXPECT_EQ(dividerAfterRelease(3000, 2015, 6000, 200), 5015);
    EXPECT_EQ(dividerAfterRelease(3000, -1815, 6000, 200), 1185);
    EXPECT_EQ(dividerAfterRelease(3000, 150, 6000, 200), 3150);
}

TEST(Layout, ListAndPageFollowTheDivider)
{
    LayoutInput in;
    in.W = 12000;
    in.H = 9000;
    in.dividerTop = 5000;
    in.dividerVisible = true;
    LayoutResult r = computeLayout(in);
    EXPECT_EQ(r.frame, QRect(100, 500, 11800, 8400));
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge.
    EXPECT_EQ(r.page.bottom() + 1, in.dividerTop - 50);
    EXPECT_EQ(r.list.top(), 5135);
    EXPECT_EQ(r.list.height(), 8400 - 5000 - 135 - 10 - 385);
    EXPECT_EQ(r.titleColumnWidth, r.divider.width() - 6350);
    // The items at the right edge are placed from right to left, each from its neighbour: 11420,
    // 10945, 9010, 8415.
    EXPECT_EQ(r.logoLeft, 100 + 11800 - 480);
    EXPECT_EQ(r.downLeft, r.logoLeft - 475);
    EXPECT_EQ(r.auktionLeft, r.downLeft - 1935);
    EXPECT_EQ(r.markLeft, r.auktionLeft - 595);

    in.dividerVisible = false;
    r = computeLayout(in);
    EXPECT_EQ(r.page.bottom() + 1, r.status.top() - 50);

    // No room below the divider: the list has no height; a narrow divider keeps the column.
    in.W = 5000;
    // The divider ends exactly at the frame's lower edge. The list height would come to -395 and
    // is held at 0.
    in.dividerTop = 8400 - 135;
    r = computeLayout(in);
    EXPECT_EQ(r.list.height(), 0);
    // A divider narrower than 6350 would give a negative width; -1 says that the column keeps the
    // one it has.
    EXPECT_EQ(r.titleColumnWidth, -1);
}

TEST(Layout, MinimumOuterSize)
{
    EXPECT_EQ(minimumOuterSize(QSize(600, 400)), QSize(850, 500));
    // Width and height are raised separately: 900 is kept while 450 becomes 500.
    EXPECT_EQ(minimumOuterSize(QSize(900, 450)), QSize(900, 500));
    EXPECT_EQ(minimumOuterSize(QSize(1000, 800)), QSize(1000, 800));
}
