#include "launcher/tests/ChecksFixture.h"

#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"

#include <QTimeZone>

using namespace velmora;
using namespace velmora::launcher;
using namespace velmora::launcher::test;
using velmora::test::FakeMarketplace;

namespace {

using ClockSync = ChecksFixture;

const QString kSet =
    QStringLiteral("5| - Datum und Uhrzeit wurde auf die aktuelle EbayZeit geändert!||");

QDateTime berlin(int d, int mo, int y, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Europe/Berlin"));
}

TEST_F(ClockSync, OfflineLeavesTheClock)
{
    m_online = false;
    m_window->CheckebayTime();
    EXPECT_EQ(logLines(),
              QStringList({QStringLiteral(
                  "Uhrzeit konnte nicht abgeglichen werden (keine Internetverbindung)")}));
    EXPECT_EQ(m_poster.lines(), QStringList({QStringLiteral("99|Keine Internetverbindung!||")}));
    EXPECT_TRUE(m_setter.calls.isEmpty());
    EXPECT_TRUE(m_fake.requests().isEmpty());
}

TEST_F(ClockSync, PagesAndAnswers)
{
    struct Case
    {
        const char* name;
        QByteArray page;
        bool fromOptions; // bZeitMeldung
        bool refuse;      // the system refuses the setting
        QList<QDateTime> set;
        QStringList notices;
        QStringList boxes;
    };
    // The reply comes in two pieces and the clock moves 3 s on with the first, so
    // the page's time plus 3 s is the instant set.
    const QByteArray midnight =
        page("time_summer.html",
             {{"Samstag, 20.08.2005 12:15:07 MESZ", "Samstag, 20.08.2005 23:59:58 MESZ"}});
    const Case cases[] = {
        {"at start",
         page("time_summer.html"),
         false,
         false,
         {berlin(20, 8, 2005, 12, 15, 10)},
         {kSet},
         {}},
        {"from the options",
         page("time_winter.html"),
         true,
         false,
         {berlin(10, 12, 2005, 12, 15, 10)},
         {kSet},
         {QStringLiteral("info:Die Uhrzeit des Computers wurde mit der Ebay-Zeit abgeglichen")}},
        {"across midnight", midnight, false, false, {berlin(21, 8, 2005, 0, 0, 1)}, {kSet}, {}},
        {"no time on the page",
         page("listing_items.html"),
         true,
         false,
         {},
         {QStringLiteral("99|Fehler beim lesen der aktuellen EbayZeit Die Zeit konnte nicht "
                         "eingestellt werden!||")},
         {}},
        {"refused",
         page("time_summer.html"),
         true,
         true,
         {berlin(20, 8, 2005, 12, 15, 10)},
         {},
         {QStringLiteral("refused:Die Uhrzeit des Computers konnte nicht mit der Ebay-Zeit "
                         "abgeglichen werden.\r\nverweigert")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_poster.notices.clear();
        m_boxes.clear();
        m_setter.calls.clear();
        m_setter.refuse = c.refuse;
        m_fake.setDefaultReply(c.page);
        m_fake.setPieces(2, 100);
        m_window->CheckebayTime();
        launcherGlobals().bZeitMeldung = c.fromOptions;
        quellin::clsEbay* e = m_window->clsQuellinEbayTime();
        ASSERT_NE(e, nullptr);
        bool moved = false;
        QObject::connect(e, &quellin::clsEbay::bytesloaded, [&] {
            if (!std::exchange(moved, true))
                m_clock.advanceSecs(3);
        });
        ASSERT_TRUE(waitUntil([&] { return m_window->clsQuellinEbayTime() == nullptr; }));
        QList<QDateTime> set;
        for (const QDateTime& t : m_setter.calls)
            set << t.toTimeZone(QTimeZone("Europe/Berlin"));
        EXPECT_EQ(set, c.set);
        EXPECT_EQ(m_poster.lines(), c.notices);
        EXPECT_EQ(m_boxes, c.boxes);
        EXPECT_FALSE(launcherGlobals().bZeitMeldung);
    }
}

TEST_F(ClockSync, ConnectionErrorsPostTheirNumberAndNoBox)
{
    quellin::clsEbay::setIdleTimeoutMs(300);
    for (const FakeMarketplace::Mode mode :
         {FakeMarketplace::Mode::Refuse, FakeMarketplace::Mode::NeverAnswer}) {
        SCOPED_TRACE(int(mode));
        m_poster.notices.clear();
        m_boxes.clear();
        m_fake.setMode(mode);
        m_window->CheckebayTime();
        launcherGlobals().bZeitMeldung = true;
        ASSERT_TRUE(waitUntil([&] { return m_window->clsQuellinEbayTime() == nullptr; }));
        ASSERT_EQ(m_poster.notices.size(), 1);
        EXPECT_EQ(m_poster.notices[0].kind, 99);
        EXPECT_TRUE(m_poster.notices[0].text.startsWith(
            QStringLiteral("Fehler bei der Verbindungsaufnahme: ")));
        EXPECT_TRUE(m_poster.notices[0].text.endsWith(
            QStringLiteral("\rBitte prüfen Sie ob eine Internetverbindung besteht.")));
        EXPECT_TRUE(m_boxes.isEmpty());
        EXPECT_TRUE(m_setter.calls.isEmpty());
    }
}

} // namespace
