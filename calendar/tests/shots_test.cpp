// Pictures of the window as a user drives it; only with $DORVIMO_SHOTS naming a folder.
#include "calendar/tests/WindowFixture.h"

#include "calendar/controls/cal.h"
#include "calendar/controls/tCal.h"

#include "controls/button/Zuvaro.h"
#include "controls/countdown-list/CountdownList.h"

#include <QRandomGenerator>

namespace velmora::calendar::test {
namespace {

using ShotsTest = WindowFixture;

TEST_F(ShotsTest, UserWalk)
{
    const QString dir = qEnvironmentVariable("DORVIMO_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set DORVIMO_SHOTS to a folder";
    // 200 flagged auctions over two weeks from today, a fifth of them own.
    QRandomGenerator rng(7);
    // The offsets are whole minutes from 0 to 20159, so the ends run from 13.12. 00:00 to 26.12.
    // 23:59. The fixed seed gives the same rows on each run.
    const QDateTime start(QDate(2026, 12, 13), QTime(0, 0));
    for (int i = 0; i < 200; ++i) {
        const QDateTime end = start.addSecs(qint64(rng.bounded(14 * 24 * 60)) * 60);
        addRow({QString::number(4711000000LL + i), end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                i % 5 == 0 ? QStringLiteral("hansi") : QStringLiteral("verk%1").arg(i % 13)});
    }
    settings().sTikoraPfad = QStringLiteral("/opt/Tikora");
    open(true);
    const auto shot = [&](const char* name) {
        // Lets the event loop run, so that pending repaints are done before the window is grabbed.
        QTest::qWait(50);
        m_win->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    shot("01-start-two-days");
    QTest::mouseClick(m_win->Tagesansicht(3), Qt::LeftButton);
    idle();
    shot("02-seven-days");
    QTest::mouseClick(m_win->Tagesansicht(2), Qt::LeftButton);
    idle();
    shot("03-five-days");
    // The rectangle is in units of which fifteen make a pixel, while the mouse position is wanted
    // in pixels.
    const QPoint day = tCal::dayRect(17).center() / 15; // 17.12.2026
    QTest::mouseClick(m_win->tCal1(), Qt::LeftButton, {}, day);
    idle();
    shot("04-picked-17th");
    // The busiest cell of the first column.
    cal* c = m_win->calendario(0);
    // Text length stands in for the number of auctions, as more digits make a longer text. Among
    // equally long texts the earliest hour wins.
    int best = 0;
    for (int h = 0; h < 24; ++h)
        if (c->row(h).text.size() > c->row(best).text.size())
            best = h;
    // The 100 is added before the division and the 10 after it, so the click lands 10 pixels in
    // from the cell's left edge and about 6 below the row's top.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->cellLeft() / 15 + 10, (c->row(best).top + 100) / 15));
    shot("05-cell-listed");
    m_win->runMenuKey(QStringLiteral("keyQT"));
    ASSERT_TRUE(waitFor([&] { return m_commands.contains(QStringLiteral("QLQT:")); }));
    shot("06-handed-to-clock");
    // Stops here when no message was shown, since last() must not be called on an empty list.
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_EQ(m_messages.last().text, QStringLiteral("Auktion wurde an die Tikora übergeben."));
}

} // namespace
} // namespace velmora::calendar::test
