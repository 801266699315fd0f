#include "common/errors/ErrorReporter.h"
#include "launcher/messagecentre/MessageCentreModel.h"
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/frmQuorMessage.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace velmora::launcher;
namespace errors = velmora::errors;

namespace {

// Every character 90 twips wide (6 px), lines 195 twips high.
class FixedMeasure : public TextMeasure
{
public:
    int textWidth(const QString& text) const override { return int(text.size()) * 90; }
    int charWidth(QChar) const override { return 90; }
    int lineHeight() const override { return 195; }
    int wrappedHeight(const QString&, int) const override { return 0; } // the count alone
};

// The line count as first written: the width of start..i-1 measured anew for
// every character. The model's single pass must agree with it.
long literalCountLines(QString& text, int w, const TextMeasure& m)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(", "));
    text.replace(QLatin1Char('\r'), QLatin1String(", "));
    text.replace(QLatin1Char('\n'), QLatin1String(", "));
    if (m.textWidth(text) <= w)
        return 1;
    long lines = 1, start = 1, lastBlank = 0;
    for (long i = 1;; ++i) {
        if (i <= text.size() && text.at(i - 1) == QLatin1Char(' '))
            lastBlank = i;
        int width = 0;
        for (long j = start; j <= i - 1; ++j)
            width += m.charWidth(text.at(j - 1));
        if (width > w - 30) {
            ++lines;
            if (lastBlank > start) {
                start = lastBlank;
            } else {
                text.insert(i - 1, QLatin1Char(' '));
                start = i + 1;
            }
        }
        if (i >= text.size())
            break;
    }
    return lines;
}

constexpr int kWorkW = 1024 * 15, kWorkH = 738 * 15;

struct Model : ::testing::Test
{
    FixedMeasure measure;
    MessageCentreModel m{measure, kWorkW, kWorkH};
    long add(const QString& tag, const QString& text = QStringLiteral("kurz"), bool update = true)
    {
        return m.funAddMessage(text, QPixmap(), tag, update);
    }
};

} // namespace

TEST_F(Model, LoadsAtTheBottomRightWithTheTemplateLayout)
{
    EXPECT_EQ(m.form().width, 4500);
    EXPECT_EQ(m.form().height, 450);
    EXPECT_EQ(m.form().left, kWorkW - 4500);
    EXPECT_EQ(m.form().top, kWorkH - 450);
    EXPECT_EQ(m.heading(), QStringLiteral("Quor Velmora 2005 Message Center"));
    EXPECT_EQ(m.closeButton().left, 4500 - 255 - 45);
    EXPECT_EQ(m.lineY(), 285);
    EXPECT_EQ(m.container().width, 4500 - 255 - 90);
    EXPECT_EQ(m.labelWidth(), 4155 - 240 - 210);
    EXPECT_FALSE(m.scrollMode());
}

TEST_F(Model, LineCountTable)
{
    const int w = m.labelWidth(); // 3705 twips: 41 characters fit
    struct Case
    {
        QString in;
        long lines;
        QString out;
    } cases[] = {
        {QStringLiteral("eins\r\nzwei"), 1, QStringLiteral("eins, zwei")},
        {QStringLiteral("eins\rzwei\ndrei"), 1, QStringLiteral("eins, zwei, drei")},
        {QStringLiteral("a\n\rb"), 1, QStringLiteral("a, , b")},
        {QString(41, QLatin1Char('x')), 1, QString(41, QLatin1Char('x'))},
        {QString(60, QLatin1Char('x')), 2,
         QString(41, QLatin1Char('x')) + QLatin1Char(' ') + QString(19, QLatin1Char('x'))},
        {QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj"), 2,
         QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString text = c.in;
        EXPECT_EQ(m.funCountLines(text, w), c.lines);
        EXPECT_EQ(text, c.out);
    }
}

TEST_F(Model, SinglePassLineCountAgreesWithTheLiteralCount)
{
    QRandomGenerator rng(4711);
    const QString alphabet = QStringLiteral("ab  cdefghij\r\n xyzWORT");
    for (int n = 0; n < 2000; ++n) {
        QString text;
        const int len = rng.bounded(0, 400);
        for (int i = 0; i < len; ++i)
            text += alphabet.at(rng.bounded(alphabet.size()));
        const int w = rng.bounded(100, 4000);
        QString a = text, b = text;
        ASSERT_EQ(m.funCountLines(a, w), literalCountLines(b, w, measure)) << text.toStdString();
        ASSERT_EQ(a, b);
    }
}

TEST_F(Model, AddingGrowsUpwardsAndASameTagMovesToTheEnd)
{
    EXPECT_EQ(add(QStringLiteral("QR_#_")), 1);
    EXPECT_EQ(m.notice(1).height, 195 + 90);
    EXPECT_EQ(m.form().height, 450 + 285 + 15);
    EXPECT_EQ(m.form().top + m.form().height, kWorkH);
    EXPECT_EQ(m.iconRect(1).top, 90);
    EXPECT_EQ(m.labelRect(1).top, 105);
    EXPECT_EQ(add(QStringLiteral("QM_#_1")), 2);
    EXPECT_EQ(m.iconRect(2).top, 105 + 285);
    EXPECT_EQ(add(QStringLiteral("QK_#_s")), 3);
    EXPECT_EQ(m.heading(), QStringLiteral("Quor Velmora 2005 Message Center (3)"));

    EXPECT_EQ(add(QStringLiteral("QR_#_"), QStringLiteral("neu"), false), -1);
    EXPECT_EQ(m.count(), 3);
    EXPECT_EQ(add(QStringLiteral("QR_#_"), QStringLiteral("neu")), 3);
    EXPECT_EQ(m.count(), 3);
    EXPECT_EQ(m.notice(3).tag, QStringLiteral("QR_#_"));
    EXPECT_EQ(m.notice(3).text, QStringLiteral("neu"));
    EXPECT_EQ(m.notice(1).tag, QStringLiteral("QM_#_1"));
    EXPECT_EQ(m.heading(), QStringLiteral("Quor Velmora 2005 Message Center (3)"));
    // Tags compare with case.
    EXPECT_EQ(add(QStringLiteral("qr_#_")), 4);
}

TEST_F(Model, TheSixthNoticeBringsTheScrollColumnAndTheWindowStops)
{
    for (int i = 1; i <= 5; ++i)
        add(QString::number(i));
    const int fiveHigh = m.form().height;
    EXPECT_FALSE(m.scrollMode());
    add(QStringLiteral("6"));
    EXPECT_TRUE(m.scrollMode());
    EXPECT_EQ(m.form().height, fiveHigh);
    EXPECT_EQ(m.scrollTop(), m.container().height - m.scrollHeight() - 105);
    EXPECT_EQ(m.slider().top, m.sliderMax());
    EXPECT_EQ(m.downButton().top, fiveHigh - 255 - 45);

    // Removing to five hides the column without shrinking; below that it shrinks.
    EXPECT_TRUE(m.funKillMessage(1));
    EXPECT_FALSE(m.scrollMode());
    EXPECT_EQ(m.form().height, fiveHigh);
    EXPECT_TRUE(m.funKillMessage(1));
    EXPECT_EQ(m.form().height, fiveHigh - 300);
    EXPECT_EQ(m.form().top + m.form().height, kWorkH);
}

TEST_F(Model, HoldsAtMost256Notices)
{
    for (int i = 1; i <= 256; ++i)
        ASSERT_EQ(add(QString::number(i)), i);
    EXPECT_EQ(add(QStringLiteral("257")), 0);
    EXPECT_EQ(m.count(), 256);
    for (int i = 256; i >= 1; --i)
        ASSERT_TRUE(m.funKillMessage(1));
    EXPECT_TRUE(m.closed());
}

TEST_F(Model, RemovingMovesTheLaterNoticesUpAndTheLastOneCloses)
{
    add(QStringLiteral("a"), QStringLiteral("eins"));
    add(QStringLiteral("b"), QString(100, QLatin1Char('z')));
    add(QStringLiteral("c"), QStringLiteral("drei"));
    const int h3 = m.notice(3).height;
    EXPECT_FALSE(m.funKillMessage(0));
    EXPECT_FALSE(m.funKillMessage(4));
    EXPECT_TRUE(m.funKillMessage(2));
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.notice(2).tag, QStringLiteral("c"));
    EXPECT_EQ(m.notice(2).text, QStringLiteral("drei"));
    EXPECT_EQ(m.notice(2).height, h3);
    EXPECT_EQ(m.iconRect(2).top, m.labelRect(1).top + m.labelRect(1).height);
    EXPECT_EQ(m.heading(), QStringLiteral("Quor Velmora 2005 Message Center (2)"));
    m.funKillMessage(1);
    EXPECT_FALSE(m.closed());
    m.funKillMessage(1);
    EXPECT_TRUE(m.closed());
}

TEST_F(Model, ScrollStepsStopExactlyAtBothEnds)
{
    for (int i = 1; i <= 12; ++i)
        add(QString::number(i));
    const int end = m.container().height - m.scrollHeight() - 105;
    EXPECT_EQ(m.scrollTop(), end);
    m.cmdDown_Click();
    EXPECT_EQ(m.scrollTop(), end);
    m.cmdUp_Click();
    EXPECT_EQ(m.scrollTop(), end + 180);
    while (m.scrollTop() != 0)
        m.cmdUp_Click();
    EXPECT_EQ(m.slider().top, m.sliderMin());
    m.cmdUp_Click();
    EXPECT_EQ(m.scrollTop(), 0);
    m.cmdDown_Click();
    EXPECT_EQ(m.scrollTop(), -180);
    // The track: below the slider pages down by ten steps, above pages up.
    ASSERT_LT(end, -1980);
    m.imgSliderBack_MouseDown(m.sliderPos() + 100);
    EXPECT_EQ(m.scrollTop(), -1980);
    m.imgSliderBack_MouseDown(0);
    EXPECT_EQ(m.scrollTop(), -180);
    m.imgSliderBack_MouseDown(0);
    EXPECT_EQ(m.scrollTop(), 0);
}

TEST_F(Model, TheSliderDragsInTheUnitOfItsTrack)
{
    for (int i = 1; i <= 12; ++i)
        add(QString::number(i));
    m.cmdSlider_MouseDown(100);
    m.cmdSlider_MouseMove(100 - 100000);
    EXPECT_EQ(m.slider().top, m.sliderMin());
    EXPECT_EQ(m.scrollTop(), 0);
    m.cmdSlider_MouseMove(100 + 30);
    EXPECT_EQ(m.slider().top, m.sliderMin() + 30);
    EXPECT_EQ(m.sliderPos(), 30);
    m.cmdSlider_MouseMove(100 + 100000);
    EXPECT_EQ(m.slider().top, m.sliderMax());
    EXPECT_EQ(m.scrollTop(), m.container().height - m.scrollHeight() - 105);
    m.cmdSlider_MouseUp();
    m.cmdSlider_MouseMove(0);
    EXPECT_EQ(m.slider().top, m.sliderMax());
}

TEST_F(Model, HoverTurnsTextBlueUntilTheCursorLeavesTheWindow)
{
    add(QStringLiteral("a"));
    add(QStringLiteral("b"));
    EXPECT_TRUE(m.mouseMoveOver(1));
    EXPECT_TRUE(m.notice(1).blue);
    EXPECT_FALSE(m.mouseMoveOver(1));
    EXPECT_TRUE(m.mouseMoveOver(2));
    EXPECT_FALSE(m.notice(1).blue);
    EXPECT_TRUE(m.notice(2).blue);
    EXPECT_TRUE(m.mouseOverTick(true));
    EXPECT_TRUE(m.notice(2).blue);
    EXPECT_FALSE(m.mouseOverTick(false));
    EXPECT_FALSE(m.notice(2).blue);
    EXPECT_EQ(m.hoverIndex(), -1);
}

TEST_F(Model, AClickHandsTagAndButtonBackAndASecondClickMeanwhileIsIgnored)
{
    add(QStringLiteral("QT_#_1"));
    add(QStringLiteral("QT_#_2"));
    QStringList seen;
    bool nested = true;
    EXPECT_TRUE(m.clickNotice(1, 2, [&](const QString& tag, int button) {
        seen << tag + QString::number(button);
        nested = m.clickNotice(1, 1, [&](const QString& t, int) { seen << t; });
    }));
    EXPECT_FALSE(nested);
    EXPECT_EQ(seen, QStringList{QStringLiteral("QT_#_12")});
    EXPECT_EQ(m.count(), 1);
    EXPECT_EQ(m.notice(1).tag, QStringLiteral("QT_#_2"));
}

TEST_F(Model, AFailedClickBackIsReportedByTheClickAtItsCallingLine)
{
    add(QStringLiteral("QT_#_1"));
    QList<errors::ErrorInfo> reported;
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) -> short {
        reported << e;
        return errors::Leave;
    });
    errors::guard([&] {
        m.clickNotice(1, 1,
                      [](const QString&, int) { throw errors::Error(5, QStringLiteral("x")); });
    });
    errors::setPrompt(old);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].module, QStringLiteral("frmQuorMessage"));
    EXPECT_EQ(reported[0].procedure, QStringLiteral("labMessage_MouseUp"));
    EXPECT_EQ(reported[0].line, 50110);
}

namespace {
// The line count measures the text; a measure that fails fails it.
class FailingMeasure : public FixedMeasure
{
public:
    int textWidth(const QString&) const override
    {
        throw errors::Error(6, QStringLiteral("Überlauf"));
    }
};

void postsANotice(MessageCentreModel& m)
{
    VELMORA_PROC("modMessage", "Public Sub AddCenterMessage()");

    VELMORA_LINE;
    m.funAddMessage(QStringLiteral("eins"), QPixmap(), QStringLiteral("A"), true);
}

} // namespace

TEST(ModelFailure, AFailedAddIsReportedByThePosterAtItsCallingLine)
{
    FailingMeasure measure;
    MessageCentreModel m{measure, kWorkW, kWorkH};
    QList<errors::ErrorInfo> reported;
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) -> short {
        reported << e;
        return errors::Leave;
    });
    errors::guard([&] { postsANotice(m); });
    errors::setPrompt(old);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].number, 6);
    EXPECT_EQ(reported[0].procedure, QStringLiteral("AddCenterMessage"));
    EXPECT_EQ(reported[0].line, 50020);
}

namespace {
struct Window : ::testing::Test
{
    QStringList back;
    int tones = 0;
    QPoint cursor{0, 0};
    frmQuorMessage::Hooks hooks()
    {
        return {[] { return QRect(0, 0, 1024, 738); }, [this] { return cursor; }, {}};
    }
    // Records the centre's click-backs and notice sounds.
    void listen(MessageCentre& centre)
    {
        QObject::connect(&centre, &MessageCentre::backMessage, &centre,
                         [this](const QString& tag, int b) {
                             back << tag + QLatin1Char('/') + QString::number(b);
                         });
        QObject::connect(&centre, &MessageCentre::playTon, &centre, [this] { ++tones; });
    }
};
} // namespace

TEST_F(Window, ShowsNoticesAndAClickOnATextGoesBack)
{
    MessageCentre centre(hooks());
    listen(centre);
    EXPECT_EQ(centre.funAddMessage(QStringLiteral("eins"), QPixmap(), QStringLiteral("A"), true),
              1);
    EXPECT_EQ(centre.funAddMessage(QStringLiteral("zwei"), QPixmap(), QStringLiteral("B"), true),
              2);
    frmQuorMessage* w = centre.window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tones, 2);
    EXPECT_EQ(w->geometry().right(), 1023);
    EXPECT_EQ(w->geometry().bottom(), 737);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->headingText(), QStringLiteral("Quor Velmora 2005 Message Center (2)"));

    const auto label = w->model().labelRect(2);
    const QPoint onText((label.left + 30) / 15, (label.top + w->model().scrollTop() + 30) / 15);
    QTest::mouseMove(w->list(), onText);
    EXPECT_TRUE(w->model().notice(2).blue);
    EXPECT_TRUE(w->mouseOverTimer().isActive());
    cursor = QPoint(5, 5); // far off the window
    w->timMouseOver_Timer();
    EXPECT_FALSE(w->model().notice(2).blue);
    EXPECT_FALSE(w->mouseOverTimer().isActive());

    QTest::mouseClick(w->list(), Qt::RightButton, {}, onText);
    EXPECT_EQ(back, QStringList{QStringLiteral("B/2")});
    EXPECT_EQ(w->model().count(), 1);
    // A click on an icon does nothing.
    const auto icon = w->model().iconRect(1);
    QTest::mouseClick(w->list(), Qt::LeftButton, {},
                      QPoint((icon.left + 30) / 15, (icon.top + 30) / 15));
    EXPECT_EQ(back.size(), 1);
}

TEST_F(Window, ClosingDropsTheWindowAndTheNextNoticeStartsAFreshOne)
{
    MessageCentre centre(hooks());
    listen(centre);
    centre.funAddMessage(QStringLiteral("eins"), QPixmap(), QStringLiteral("A"), true);
    QPointer<frmQuorMessage> first = centre.window();
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    centre.funAddMessage(QStringLiteral("zwei"), QPixmap(), QStringLiteral("B"), true);
    ASSERT_TRUE(centre.window());
    EXPECT_NE(centre.window(), first.data());
    EXPECT_EQ(centre.window()->model().count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // Removing the last notice by a click closes the window.
    frmQuorMessage* w = centre.window();
    const auto label = w->model().labelRect(1);
    QTest::mouseClick(w->list(), Qt::LeftButton, {},
                      QPoint((label.left + 30) / 15, (label.top + 30) / 15));
    EXPECT_TRUE(w->closing());
    EXPECT_EQ(back, QStringList{QStringLiteral("B/1")});
}

TEST_F(Window, SixNoticesShowTheScrollButtonsThatScroll)
{
    MessageCentre centre(hooks());
    listen(centre);
    for (int i = 1; i <= 7; ++i)
        centre.funAddMessage(QStringLiteral("Notiz %1").arg(i), QPixmap(), QString::number(i),
                             true);
    frmQuorMessage* w = centre.window();
    EXPECT_TRUE(w->upButton()->isVisible());
    EXPECT_TRUE(w->sliderButton()->isVisible());
    const int end = w->model().scrollTop();
    QTest::mouseClick(w->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->model().scrollTop(), end + 180);
    QTest::mouseClick(w->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->model().scrollTop(), end);
}

// A notice is worked with the mouse alone, once it is on screen. That it
// leaves the keyboard with the user is checked under a real window manager
// (keyboard_wm_test.cpp).
TEST_F(Window, AShownNoticeIsWorkedWithTheMouse)
{
    MessageCentre centre(hooks());
    listen(centre);
    centre.funAddMessage(QStringLiteral("eins"), QPixmap(), QStringLiteral("A"), true);
    frmQuorMessage* w = centre.window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 60000));
    const auto label = w->model().labelRect(1);
    QTest::mouseClick(
        w->list(), Qt::LeftButton, {},
        QPoint((label.left + 30) / 15, (label.top + w->model().scrollTop() + 30) / 15));
    EXPECT_EQ(back, QStringList{QStringLiteral("A/1")});
}

// The window takes the size its notices give it and no other: its least and
// greatest size follow every add, scroll step and removal, so a window manager
// cannot resize it.
TEST_F(Window, ItsSizeIsFixedAtTheModelsSizeThroughEveryChange)
{
    MessageCentre centre(hooks());
    centre.funAddMessage(QStringLiteral("eins"), QPixmap(), QStringLiteral("1"), true);
    QPointer<frmQuorMessage> w = centre.window();
    ASSERT_TRUE(w);
    // The list shows its end after an add and after a removal in it.
    auto clickLast = [&] {
        const auto label = w->model().labelRect(w->model().count());
        QTest::mouseClick(
            w->list(), Qt::LeftButton, {},
            QPoint((label.left + 30) / 15, (label.top + w->model().scrollTop() + 30) / 15));
    };
    auto add = [&](int n) {
        centre.funAddMessage(QStringLiteral("Notiz mit etwas mehr Text, der umbricht %1 ")
                                 .arg(n)
                                 .repeated(n % 3 + 1),
                             QPixmap(), QString::number(n), true);
    };
    const struct
    {
        const char* state;
        std::function<void()> step;
    } steps[] = {
        {"one notice", [] {}},
        {"three notices", [&] { add(2), add(3); }},
        {"five notices", [&] { add(4), add(5); }},
        {"seven notices, scrolling", [&] { add(6), add(7); }},
        {"two clicked away, five left", [&] { clickLast(), clickLast(); }},
        {"two notices", [&] { clickLast(), clickLast(), clickLast(); }},
        {"placed again", [&] { centre.subMoveForm(); }},
    };
    QSet<int> heights;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.state);
        s.step();
        ASSERT_TRUE(w);
        const auto form = w->model().form();
        const QSize modelSize(form.width / 15, form.height / 15);
        EXPECT_EQ(w->size(), modelSize);
        EXPECT_EQ(w->minimumSize(), modelSize);
        EXPECT_EQ(w->maximumSize(), modelSize);
        EXPECT_EQ(w->geometry().bottom(), 737);
        heights.insert(modelSize.height());
        // A resize from outside the model does not take.
        w->resize(modelSize + QSize(40, 40));
        EXPECT_EQ(w->size(), modelSize);
    }
    EXPECT_GE(heights.size(), 4); // the window grew and shrank on the way
}

namespace {
constexpr int kRoomy = 4000; // pixels, more than any notice's text takes

// A notice's text as its label paints it: the label's font and flags, black on
// the window's yellow, in a room of the given size.
QImage paintedLikeALabel(const QString& text, int widthPx, int heightPx)
{
    QPixmap room(widthPx, heightPx);
    room.fill(QColor(0xFF, 0xFF, 0xC0));
    QPainter painter(&room);
    painter.setFont(frmQuorMessage::messageFont());
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, widthPx, heightPx), FontMeasure::kLabelFlags, text);
    painter.end();
    return room.toImage();
}

// The row below the lowest ink of a painted label.
int inkBottom(const QImage& painted)
{
    const QImage image = painted.convertToFormat(QImage::Format_RGB32);
    QImage blank(image.width(), 1, image.format());
    blank.fill(QColor(0xFF, 0xFF, 0xC0));
    const qsizetype row = qsizetype(image.width()) * 4;
    int y = image.height();
    while (y > 0 && std::memcmp(image.constScanLine(y - 1), blank.constScanLine(0), row) == 0)
        --y;
    return y;
}

// The height the label's painting lays the text out in.
int paintedHeight(const QString& text, int widthPx)
{
    QPixmap device(1, 1);
    QPainter painter(&device);
    painter.setFont(frmQuorMessage::messageFont());
    return painter.boundingRect(QRect(0, 0, widthPx, kRoomy), FontMeasure::kLabelFlags, text)
        .height();
}

// True when what a label shows of its text is all of it: the same picture as
// with all the room it could take, and nothing of it further down.
::testing::AssertionResult shownWhole(const QImage& shown, const QString& text)
{
    const int roomy = std::max(shown.height(), paintedHeight(text, shown.width())) + 40;
    const QImage all = paintedLikeALabel(text, shown.width(), roomy);
    if (all.copy(0, 0, shown.width(), shown.height()) != shown.convertToFormat(all.format()))
        return ::testing::AssertionFailure() << "the label shows it otherwise";
    QImage blank(all.width(), roomy - shown.height(), all.format());
    blank.fill(QColor(0xFF, 0xFF, 0xC0));
    if (all.copy(0, shown.height(), blank.width(), blank.height()) != blank)
        return ::testing::AssertionFailure()
               << "more of it stands below the label's " << shown.height() << " px";
    return ::testing::AssertionSuccess();
}

// What the window's list shows in the place of notice k's label.
QImage shownLabel(frmQuorMessage& w, long k)
{
    const MessageCentreModel& m = w.model();
    const auto r = m.labelRect(k);
    return w.list()
        ->grab(QRect(r.left / 15, (r.top + m.scrollTop()) / 15, r.width / 15, r.height / 15))
        .toImage();
}

// Posts one notice alone into a message centre and tells whether its label
// shows the whole text.
::testing::AssertionResult postedAloneShowsWhole(MessageCentre& centre, const QString& text)
{
    centre.funAddMessage(text, QPixmap(), QStringLiteral("A"), true);
    frmQuorMessage* w = centre.window();
    if (!w || w->model().count() != 1)
        return ::testing::AssertionFailure() << "not shown alone";
    return shownWhole(shownLabel(*w, 1), w->model().notice(1).text);
}

QRect workArea()
{
    return {0, 0, 1024, 738};
}
} // namespace

// Each notice is as high as its label needs for the text as the label wraps it
// (whole words, the font's own advances and line spacing), the label shows all
// of it, and the notice after it, the list and the window make room for
// exactly that.
TEST_F(Window, ANoticeHoldsItsWholeWrappedTextAndTheNextOneStandsBelowIt)
{
    const QFont font = frmQuorMessage::messageFont();
    const int labelPx = MessageCentreModel(FixedMeasure(), 0, 0).labelWidth() / 15;
    // A line of words whose last one ends exactly at the label's right edge.
    const QString fullLine = QStringLiteral("Wort Wort Wort ") + QString(16, QLatin1Char('x')) +
                             QString(33, QLatin1Char('i'));
    ASSERT_EQ(QFontMetrics(font).horizontalAdvance(fullLine), labelPx);
    QString shortLines;
    for (int i = 1; i <= 60; ++i)
        shortLines += QStringLiteral("Zeile %1\r\n").arg(i);
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"refused connection",
         QStringLiteral("14.12.2026 20:53:06: Fehler bei der Verbindungsaufnahme: 10061\r "
                        "Beschreibung: Es konnte keine Verbindung hergestellt werden, da der "
                        "Zielcomputer die Verbindung verweigerte.\rBitte prüfen Sie ob eine "
                        "Internetverbindung besteht.")},
        {"one long word", QString(200, QLatin1Char('W'))},
        {"one line ending at the label's end", fullLine},
        {"words ending at the line's end", QString(fullLine + QLatin1Char(' ')).repeated(6)},
        {"many short lines", shortLines},
        {"breaks at other places than blanks, and double blanks",
         QStringLiteral("14.12.2026 20:53:06: Verk\u00e4ufer-Bewertungen/Kommentare "
                        "(ge\u00e4ndert)  Ersatzteil-Sammlung-Konvolut/Restposten  "
                        "Frage? Ausruf! lange-W\u00f6rter-mit-Bindestrichen/Schr\u00e4gstrich")},
        // The last line's "aus" fits by its advance, not with the overhang of
        // the letter before it.
        {"auction notice whose last word needs a line of its own",
         QStringLiteral("14.12.2026 20:53:06: Die Auktion: 4711010853 Kiste Maria Zubeh\u00f6r "
                        "Oma Auktion da Verkauf Kauf Kinderwagen H0 M\u00e4rklin l\u00e4uft in "
                        "10 Minuten aus")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCentre centre(hooks());
        centre.funAddMessage(c.text, QPixmap(), QStringLiteral("A"), true);
        centre.funAddMessage(QStringLiteral("kurz"), QPixmap(), QStringLiteral("B"), true);
        frmQuorMessage* w = centre.window();
        ASSERT_TRUE(w);
        const MessageCentreModel& m = w->model();
        const auto first = m.labelRect(1);
        const auto second = m.labelRect(2);
        ASSERT_EQ(first.width / 15, labelPx);

        const QString& shown = m.notice(1).text;
        EXPECT_TRUE(shownWhole(shownLabel(*w, 1), shown));

        // A notice that fits keeps the height its line count gives.
        EXPECT_EQ(second.height, m.lineHeight() + 90);
        EXPECT_TRUE(shownWhole(shownLabel(*w, 2), m.notice(2).text));

        // The next notice, the list and the window move by the same height.
        EXPECT_EQ(m.iconRect(2).top, first.top + first.height);
        EXPECT_EQ(second.top, m.iconRect(2).top + 15);
        EXPECT_EQ(m.form().height, 450 + first.height + 15 + second.height + 15);
        EXPECT_LE((second.top + second.height) / 15, w->list()->height());
        EXPECT_EQ(w->geometry().height(), m.form().height / 15);
        EXPECT_EQ(w->geometry().bottom(), 737);
    }
}

namespace {
// A line that ends in `last` and takes an advance in (from, to] pixels when
// nothing follows it; empty when no filling reaches that. Most letters of the
// font advance by whole steps of 39/64 px or one unit more: the fillers give
// every remainder.
QString lineEndingIn(QChar last, qreal from, qreal to)
{
    const QFontMetricsF f(frmQuorMessage::messageFont());
    const QString start = QStringLiteral("Kiste ");
    const qreal base = f.horizontalAdvance(start) + f.horizontalAdvance(last);
    const qreal x = f.horizontalAdvance(u'x'), r = f.horizontalAdvance(u'r'),
                t = f.horizontalAdvance(u't'), i = f.horizontalAdvance(u'i');
    for (int nx = 0; nx <= 40; ++nx) {
        for (int nr = 0; nr <= 6; ++nr) {
            for (int nt = 0; nt <= 6; ++nt) {
                for (int ni = 0; ni <= 30; ++ni) {
                    const qreal guess = base + nx * x + nr * r + nt * t + ni * i;
                    if (guess <= from - 1 || guess > to + 1) // kerning aside
                        continue;
                    const QString line = start + QString(nx, u'x') + QString(nr, u'r') +
                                         QString(nt, u't') + QString(ni, u'i') + last;
                    const qreal advance = f.horizontalAdvance(line);
                    if (advance > from && advance <= to)
                        return line;
                }
            }
        }
    }
    return {};
}
} // namespace

// Letters whose ink reaches past their advance (a negative right bearing) need
// that much room at the end of a line: the label breaks before a word that
// ends in one and fits by its advance alone, and the notice is as high as the
// lines the label then shows.
TEST(FontMeasureTest, ALineEndingInALetterThatReachesPastItsAdvance)
{
    const QFont font = frmQuorMessage::messageFont();
    const FontMeasure measure(font);
    const QFontMetricsF f(font);
    MessageCentre centre({workArea, {}, {}});
    const int labelPx = MessageCentreModel(FixedMeasure(), 0, 0).labelWidth() / 15;
    for (const int widthPx : {labelPx - 9, labelPx, labelPx + 14}) {
        for (const QChar last : QStringLiteral("afAKVWXY\u00e4")) {
            const qreal reach = -f.rightBearing(last);
            ASSERT_GT(reach, 0) << QString(last).toStdString();
            const struct
            {
                const char* name;
                qreal from, to; // the line's advance
                int lines;
            } cases[] = {
                {"over the edge only with its ink", widthPx - reach, widthPx - reach + 0.25, 2},
                {"inside with its ink", widthPx - reach - 0.25, widthPx - reach, 1},
            };
            for (const auto& c : cases) {
                const QString line = lineEndingIn(last, c.from, c.to);
                SCOPED_TRACE(std::to_string(widthPx) + " px, " + c.name + ": " +
                             line.toStdString());
                ASSERT_FALSE(line.isEmpty());
                const int linesHigh =
                    paintedHeight(QStringList(c.lines, QStringLiteral("W")).join(u'\n'), widthPx);
                // The case is what it says: the label lays the line out on that many lines.
                ASSERT_EQ(paintedHeight(line, widthPx), linesHigh);
                const int height = measure.wrappedHeight(line, widthPx * 15);
                EXPECT_EQ(height, linesHigh * 15);
                EXPECT_TRUE(shownWhole(paintedLikeALabel(line, widthPx, height / 15), line));
                if (widthPx == labelPx) {
                    EXPECT_TRUE(postedAloneShowsWhole(centre, line));
                }
            }
        }
    }
}

// Auction notices as the poster builds them, of every length and with words
// that kern with the blanks beside them: at widths around the label's the
// height taken is the one the label's painting lays the text out in, and at
// the label's own width the window shows each notice whole.
TEST(FontMeasureTest, AuctionNoticesOfEveryLengthTakeTheLabelsOwnHeight)
{
    const FontMeasure measure(frmQuorMessage::messageFont());
    MessageCentre centre({workArea, {}, {}});
    const int labelPx = MessageCentreModel(FixedMeasure(), 0, 0).labelWidth() / 15;
    const QStringList words =
        QStringLiteral("Kiste Maria Zubeh\u00f6r Oma Auktion da Verkauf Kauf Kinderwagen H0 "
                       "M\u00e4rklin Lampe aus Messing Alte AVATAR T\u00fcte WWW \u00c4rger "
                       "\u00d6l \u00dcbung Yacht Vase Kaffee Tasse Teller Wagen Auto Modell "
                       "Spur Sammlung Konvolut Paket Bild Rahmen Buch Karte Foto TOP OVP "
                       "Taschenuhr neu RAR selten antik Silber 925 333 Ring Kette Anh\u00e4nger "
                       "XXL XL L M S Lego Figur Set Puppe Teddy Steiff Porzellan Villeroy Boch "
                       "Sofa Kaufpreis Schaf Elf Kalif Gala Villa A Y T P 1\u00bd 5\u00b5m m\u00b2 "
                       "\u00c6ra \u0153il \u0149 Ko\u0142o \u0187x")
            .split(u' ');
    const int lineSpacing = QFontMetrics(frmQuorMessage::messageFont()).lineSpacing();
    QRandomGenerator random(20261214);
    for (int n = 0; n < 2000; ++n) {
        const QDateTime now(QDate(2026, 1, 1).addDays(random.bounded(365)),
                            QTime(0, 0).addSecs(random.bounded(86400)));
        QStringList title;
        for (int k = random.bounded(1, 14); k > 0; --k)
            title << words.at(random.bounded(words.size()));
        QString text, tag, picture;
        ASSERT_TRUE(NoticePoster::buildNotice(
            7, now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
            QString::number(random.bounded(Q_INT64_C(1000000000), Q_INT64_C(9999999999))),
            QString::number(random.bounded(1, 61)), title.join(u' '), text, tag, picture));
        SCOPED_TRACE(text.toStdString());
        for (int widthPx = labelPx - 24; widthPx <= labelPx + 24; widthPx += 2) {
            SCOPED_TRACE(std::to_string(widthPx) + " px");
            // Room for the ink of every line the label paints, and not a line more.
            const int height = measure.wrappedHeight(text, widthPx * 15) / 15;
            const int ink = inkBottom(paintedLikeALabel(text, widthPx, height + 2 * lineSpacing));
            ASSERT_LE(ink, height);
            ASSERT_GT(ink, height - lineSpacing);
        }
        ASSERT_TRUE(postedAloneShowsWhole(centre, text));
    }
}

// Pictures of what a user sees, written only when asked for.
TEST_F(Window, ScreenshotsOnRequest)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder";
    // A long auction notice whose last line ends in a letter that leans past
    // its advance.
    QString auction, tag, picture;
    ASSERT_TRUE(NoticePoster::buildNotice(
        7, QStringLiteral("14.12.2026 20:53:06"), QStringLiteral("4711010853"),
        QStringLiteral("10"),
        QStringLiteral("Kiste Maria Zubehör Oma Auktion da Verkauf Kauf Kinderwagen H0 "
                       "Märklin"),
        auction, tag, picture));
    const QStringList texts = {
        QStringLiteral("20.11.2005 20:15:37: Sie haben 4 neue Bewertungen bekommen."),
        QStringLiteral("20.11.2005 20:15:40: Die Auktion: 123456789  - Alte Lampe aus Messing "
                       "läuft in 15 Minuten aus"),
        QStringLiteral("20.11.2005 20:16:02: Der Höchstbietende auf die Auktion:555 ist ein "
                       "User aus der Morbeku-Liste (bieter)"),
        auction};
    for (int count : {4, 7}) {
        MessageCentre centre(hooks());
        listen(centre);
        QPixmap icon(16, 16);
        icon.fill(Qt::darkGreen);
        for (int i = 0; i < count; ++i)
            centre.funAddMessage(texts.at(i % texts.size()), icon, QString::number(i), true);
        frmQuorMessage* w = centre.window();
        w->grab().save(dir + QStringLiteral("/messagecentre-%1.png").arg(count));
        // On a real display also the screen as a user sees it.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
            QTest::qWaitForWindowExposed(w, 60000)) {
            QCoreApplication::processEvents();
            w->screen()->grabWindow(0).save(
                dir + QStringLiteral("/messagecentre-%1-screen.png").arg(count));
        }
    }
}
