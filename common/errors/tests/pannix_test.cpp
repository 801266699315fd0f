#include "common/errors/Pannix.h"
#include "common/errors/tests/PromptFixture.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include "testsupport/UrlCatcher.h"

#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora::errors;
using velmora::test::FakeClock;
using velmora::test::TempSuite;

namespace {

// Receives the links the window hands to the desktop.
class PannixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearCallStack();
        SetProgInfo(QStringLiteral("Holvento  V1.2.3"));
        ScriptedPrompt prompt(Leave);
        report({9, QStringLiteral("Index außerhalb des gültigen Bereichs"),
                QStringLiteral("frmMain"), QStringLiteral("cmdLoad_Click"), 50020});
        window.setMessageHook([this](const QString& text, bool yesNo) {
            messages << text;
            return yesNo ? answerYes : true;
        });
    }
    void TearDown() override { setOptions({}); }

    FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(14, 3, 27))};
    TempSuite suite;
    Pannix window;
    QStringList messages;
    bool answerYes = false;
};

} // namespace

TEST_F(PannixTest, FramesAndButtonsFollowTheProgramOptions)
{
    const struct
    {
        const char* program;
        bool printAndWeb;
        bool callStack;
        int height;
    } cases[] = {{"Velmora", false, false, 4995 / 15}, {"Holvento", true, true, 5970 / 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        setOptions(optionsForProgram(QString::fromUtf8(c.program)));
        window.ArrangeFrames();
        EXPECT_EQ(window.cmdProtocol(0)->isHidden(), !c.printAndWeb);
        EXPECT_EQ(window.cmdProtocol(3)->isHidden(), !c.printAndWeb);
        EXPECT_FALSE(window.cmdProtocol(1)->isHidden());
        EXPECT_FALSE(window.cmdProtocol(2)->isHidden());
        EXPECT_EQ(window.framCallStack()->isHidden(), !c.callStack);
        EXPECT_EQ(window.height(), c.height);
        EXPECT_EQ(window.width(), 7215 / 15);
    }
}

// Each button shows its whole caption in the room the style leaves inside its
// frame: a caption wider than the button goes on two lines, none is cut.
TEST_F(PannixTest, EveryButtonShowsItsWholeCaption)
{
    setOptions(optionsForProgram(QStringLiteral("Holvento"))); // all eight buttons shown
    window.ArrangeFrames();
    for (int k = 0; k < 8; ++k) {
        QPushButton* button = k < 4 ? window.cmdProtocol(k) : window.cmdContinue(k - 4);
        const QString caption = button->text();
        SCOPED_TRACE(caption.toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);

        // The caption as the font wraps it at that width fits the room.
        const QRect needed = button->fontMetrics().boundingRect(
            room, Qt::AlignCenter | Qt::TextWordWrap, QString(caption).remove(u'&'));
        EXPECT_TRUE(room.contains(needed));

        // The caption's ink, what the button paints with it and not without it,
        // keeps off the room's edges, where a line too long for it is cut.
        const QImage with = button->grab().toImage();
        button->setText(QString());
        const QImage without = button->grab().toImage();
        button->setText(caption);
        ASSERT_EQ(with.size(), without.size());
        QRect ink;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(room.adjusted(1, 1, -1, -1).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
            << " in " << room.x() << "," << room.y() << " " << room.width() << "x" << room.height();
    }
}

TEST_F(PannixTest, OnlyAnAnswerButtonEndsTheWait)
{
    window.reject();
    EXPECT_EQ(window.result(), 0);
    for (short code : {Retry, Next, Leave, End}) {
        window.cmdContinue(code)->click();
        EXPECT_EQ(window.answer(), code);
        EXPECT_EQ(window.result(), int(QDialog::Accepted));
        window.setResult(0);
    }
}

TEST_F(PannixTest, SaveOverExistingAnsweredNoKeepsTheFile)
{
    const QString path = suite.writeFile(programName() + QStringLiteral(".ERR"), "older report");
    window.cmdProtocol(1)->click();
    ASSERT_EQ(messages.size(), 1); // the question only, no confirmation
    EXPECT_EQ(messages[0], overwriteQuestion(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("older report"));

    answerYes = true;
    messages.clear();
    window.cmdProtocol(1)->click();
    EXPECT_EQ(messages, (QStringList{overwriteQuestion(path), savedMessage(path)}));
}

TEST_F(PannixTest, MailAndWebHandTheReportOver)
{
    setOptions(optionsForProgram(QStringLiteral("Velmora")));
    velmora::test::UrlCatcher catcher({QStringLiteral("mailto"), QStringLiteral("http")});
    QGuiApplication::clipboard()->clear();

    window.cmdProtocol(2)->click();
    EXPECT_EQ(messages, QStringList{mailMessage()});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), buildReport());
    window.cmdProtocol(3)->click();
    // A program line set later goes into every later subject.
    Pannix::SetProgInfo(QStringLiteral("Holvento  V9.9.9"));
    window.cmdProtocol(2)->click();

    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(catcher.urls[0].path(), QStringLiteral("support@velmora.example"));
    EXPECT_EQ(catcher.urls[0].query(QUrl::FullyDecoded),
              QStringLiteral("Subject= Quor Velmora Fehlermeldung (Holvento  V1.2.3)"));
    EXPECT_EQ(catcher.urls[1].host(), webAddress());
    EXPECT_EQ(catcher.urls[2].query(QUrl::FullyDecoded),
              QStringLiteral("Subject= Quor Velmora Fehlermeldung (Holvento  V9.9.9)"));
}
