/*
 * Covers the path from the widgets seam to the Zuvaro control: once the factory is installed,
 * buttons asked for through the seam come back as Zuvaro buttons with the expected look, clicks
 * and caption placement. The factory is state shared between the tests, so each one installs it
 * first and clears it at its end. The tests go from a single button, through a real window, to
 * captions measured in several fonts.
 */
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/frmAbout.h"
#include "controls/button/Zuvaro.h"
#include "controls/button/ZuvaroButtons.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;

TEST(ZuvaroButtons, SeamHandsOutStyledButtons)
{
    controls::installZuvaroButtons();
    QWidget host;
    QWidget* w = widgets::makeStyledButton(QStringLiteral("OK"), widgets::ButtonLook{}, &host);
    // The cast gives null for a button of another class, so the assertion has to come before the
    // first use of b.
    auto* b = qobject_cast<controls::Zuvaro*>(w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), QStringLiteral("OK"));
    // A default ButtonLook must arrive as type 3 with colour scheme 1.
    EXPECT_EQ(b->ButtonType(), 3);
    EXPECT_EQ(b->ColorScheme(), 1);
    // At 100 by 24 the clicks at (50, 12) land in the middle of the face.
    b->setGeometry(0, 0, 100, 24);
    int clicks = 0;
    widgets::onStyledButtonClick(w, &host, [&] { ++clicks; });
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(50, 12));
    // The right button must not reach the click handler, so the count stays at 1.
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(50, 12));
    EXPECT_EQ(clicks, 1);
    // With empty functions in place the seam has to fall back to a button that is no Zuvaro.
    widgets::setStyledButtonFactory({}, {});
    QWidget* plain = widgets::makeStyledButton(QStringLiteral("OK"), widgets::ButtonLook{}, &host);
    EXPECT_EQ(qobject_cast<controls::Zuvaro*>(plain), nullptr);
}

TEST(ZuvaroButtons, AboutWindowUsesThem)
{
    controls::installZuvaroButtons();
    widgets::frmAbout about;
    about.show();
    // The click and the grab need a window that is really on screen; the wait gives up after 60
    // seconds.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about, 60000));
    auto* ok = about.findChild<controls::Zuvaro*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Caption(), QStringLiteral("OK"));
    EXPECT_EQ(ok->ButtonType(), 3);
    // The picture is written just when the variable names a directory, and before the click below
    // hides the window.
    if (const QByteArray dir = qgetenv("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
        about.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/about-zuvaro.png"));
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(about.isVisible());
    widgets::setStyledButtonFactory({}, {});
}

// A styled button sized to its caption shows it on one line, on its face,
// clear of the bevel; in the font it was designed for it keeps its size.
TEST(ZuvaroButtons, SizedToCaptionKeepsItOnTheFace)
{
    controls::installZuvaroButtons();
    QFont bold(QStringLiteral("DejaVu Sans"), 14);
    bold.setBold(true);
    const std::pair<const char*, QFont> fonts[] = {
        {"arial", widgets::arial(8.25)},
        {"dejavu 12", QFont(QStringLiteral("DejaVu Sans"), 12)},
        {"dejavu 14 bold", bold}};
    // Three fonts times four captions make twelve runs, each named by the trace below.
    for (const auto& [fontName, font] : fonts) {
        for (const char* caption : {"Aktualisieren", "Suche starten", "Standard User", "OK"}) {
            SCOPED_TRACE(std::string(fontName) + ", " + caption);
            QWidget host;
            QWidget* w = widgets::makeStyledButton(QString::fromUtf8(caption), {}, &host);
            // The font goes in before the fit, so that the size is worked out for the font under
            // test.
            w->setFont(font);
            widgets::fitToCaptions({w}, QSize(100, 25));
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 60000));
            auto* b = qobject_cast<controls::Zuvaro*>(w);
            ASSERT_NE(b, nullptr);
            const QRect text = b->captionLayout().CaptionRect();
            EXPECT_TRUE(b->InnerRect().contains(text))
                << text.x() << "," << text.y() << " " << text.width() << "x" << text.height()
                << " on " << b->width() << "x" << b->height();
            // Two lines need at least twice the spacing: with a spacing of 15, a height of 29
            // passes and 30 fails.
            EXPECT_LT(text.height(), 2 * QFontMetrics(b->font()).lineSpacing()); // one line
            // In this font the size passed to the fit must come back unchanged; in the others the
            // button may differ from it.
            if (std::string(fontName) == "arial") {
                EXPECT_EQ(b->size(), QSize(100, 25));
            }
        }
    }
    widgets::setStyledButtonFactory({}, {});
}
