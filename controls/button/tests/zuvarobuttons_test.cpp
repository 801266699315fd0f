#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/frmAbout.h"
#include "controls/button/Zuvaro.h"
#include "controls/button/ZuvaroButtons.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;

TEST(ZuvaroButtons, SeamHandsOutStyledButtons)
{
    controls::installZuvaroButtons();
    QWidget host;
    QWidget* w = widgets::makeStyledButton(QStringLiteral("OK"), widgets::ButtonLook{}, &host);
    auto* b = qobject_cast<controls::Zuvaro*>(w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(b->ButtonType(), 3);
    EXPECT_EQ(b->ColorScheme(), 1);
    b->setGeometry(0, 0, 100, 24);
    int clicks = 0;
    widgets::onStyledButtonClick(w, &host, [&] { ++clicks; });
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 12));
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks, 1);
    widgets::setStyledButtonFactory({}, {});
    QWidget* plain = widgets::makeStyledButton(QStringLiteral("OK"), widgets::ButtonLook{}, &host);
    EXPECT_EQ(qobject_cast<controls::Zuvaro*>(plain), nullptr);
}

TEST(ZuvaroButtons, AboutWindowUsesThem)
{
    controls::installZuvaroButtons();
    widgets::frmAbout about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    auto* ok = about.findChild<controls::Zuvaro*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(ok->ButtonType(), 3);
    if (const QByteArray dir = qgetenv("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
        about.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/about-zuvaro.png"));
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(about.isVisible());
    widgets::setStyledButtonFactory({}, {});
}
