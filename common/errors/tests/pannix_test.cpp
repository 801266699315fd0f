#include "common/errors/Pannix.h"
#include "common/errors/tests/PromptFixture.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include "testsupport/UrlCatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
        // The designed height, and what the note's lines need beyond its
        // designed room as its font wraps them at the label's designed width.
        const QRect noteLines = window.lblComment()->fontMetrics().boundingRect(
            QRect(0, 0, 6855 / 15, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
            noticeText());
        const int noteGrowth = std::max(0, noteLines.height() - 615 / 15);
        EXPECT_EQ(window.height(), c.height + noteGrowth);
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

namespace {

std::string describe(const QRect& r)
{
    return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height()).toStdString();
}

// What a label's text paints in `painter` (the label itself, or the window
// that shows it): the pixels that differ when the label has no text.
QRect inkOf(QLabel& label, QWidget& painter)
{
    const QString text = label.text();
    const QImage with = painter.grab().toImage();
    label.setText(QString());
    const QImage without = painter.grab().toImage();
    label.setText(text);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QRect inkOf(QLabel& label)
{
    return inkOf(label, label);
}

QRect inWindow(const QWidget& w, const QWidget& window)
{
    return {w.mapTo(&window, QPoint(0, 0)), w.size()};
}

// Where a label stands in its window: the area it scrolls in, if any.
const QWidget& placeOf(const QLabel& label)
{
    for (const QWidget* w = label.parentWidget(); w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(w))
            return *area;
    }
    return label;
}

// Every line of a word-wrapped label shows whole: its text as the label's font
// wraps it at the label's width fits the label and paints there what it paints
// in a label with room to spare; the label (or the area it scrolls in) lies
// inside its frame, clear of every other control, and the window holds the
// frame, clear of the other frames.
void expectEveryLineWhole(QLabel& label, const QGroupBox& frame, const QWidget& window)
{
    const QRect room = label.contentsRect();
    const QRect needed = label.fontMetrics().boundingRect(
        room, int(label.alignment()) | Qt::TextWordWrap, label.text());
    EXPECT_TRUE(room.contains(needed)) << describe(needed) << " in " << describe(room);

    QLabel roomy(label.text());
    roomy.setFont(label.font());
    roomy.setWordWrap(true);
    roomy.setAlignment(label.alignment());
    roomy.resize(label.width(), needed.height() + 40);
    const QRect shown = inkOf(label);
    const QRect whole = inkOf(roomy);
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_TRUE(shown.size() == whole.size()) << describe(shown) << " of " << describe(whole);

    // Inside the frame's border, below its one-line caption.
    const QWidget& placed = placeOf(label);
    QRect inside = frame.contentsRect();
    inside.setTop(frame.fontMetrics().height());
    const QRect inFrame(placed.mapTo(&frame, QPoint(0, 0)), placed.size());
    EXPECT_TRUE(inside.contains(inFrame)) << describe(inFrame) << " in " << describe(inside);
    const QRect place = inWindow(placed, window);
    for (const QWidget* other : window.findChildren<QWidget*>()) {
        if (other != &placed && other->isVisible() && !other->isAncestorOf(&placed) &&
            !placed.isAncestorOf(other)) {
            EXPECT_FALSE(inWindow(*other, window).intersects(place))
                << other->metaObject()->className() << " " << describe(inWindow(*other, window));
        }
    }
    EXPECT_TRUE(window.rect().contains(frame.geometry())) << describe(frame.geometry());
    for (const QGroupBox* other : window.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (other != &frame && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(frame.geometry()))
                << other->title().toStdString();
        }
    }
}

// No two shown controls of a frame overlap.
void expectNoOverlapInFrames(const QWidget& window)
{
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (!frame->isVisible())
            continue;
        const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype k = i + 1; k < controls.size(); ++k) {
                const QWidget* a = controls[i];
                const QWidget* b = controls[k];
                if (a->isVisible() && b->isVisible()) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << frame->title().toStdString() << ": " << describe(a->geometry())
                        << " and " << describe(b->geometry());
                }
            }
        }
    }
}

// The window's frame lies within the work area of its screen, and so does each
// answer button, the only way out of it.
void expectOnItsScreen(const Pannix& window)
{
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << describe(window.frameGeometry()) << " on " << describe(area);
    for (int i = 0; i < 4; ++i) {
        const QPushButton* b = window.cmdContinue(i);
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(area.contains(onScreen)) << describe(onScreen) << " on " << describe(area);
    }
}

// Shows the window for the error just reported, as the reporter does, and looks
// at it while it waits for an answer.
void whileAsking(Pannix& window, const std::function<void()>& look)
{
    QTimer::singleShot(0, &window, [&] {
        look();
        window.cmdContinue(Leave)->click();
    });
    window.ask();
}

// The window paints the control in its place as the control paints itself:
// shown, and nothing drawn over it.
bool showsWhole(QWidget& window, QWidget& control)
{
    const QImage shown = window.grab(inWindow(control, window)).toImage();
    const QImage own = control.grab().toImage();
    return shown.convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32);
}

// Turns the mouse wheel towards the user, notch by notch, with the pointer at
// `at` in the window, until nothing scrolls further. Each notch goes to the
// control under the pointer and on to its parents until one takes it, as the
// system hands on a wheel event no control takes.
void turnWheelDown(QWidget& window, const QPoint& at)
{
    QWidget* under = window.childAt(at);
    ASSERT_NE(under, nullptr);
    for (int notch = 0; notch < 10000; ++notch) {
        bool taken = false;
        for (QWidget* w = under; w && !taken; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const QPoint local = w->mapFrom(&window, at);
            QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.ignore();
            QApplication::sendEvent(w, &wheel);
            taken = wheel.isAccepted();
        }
        if (!taken)
            return;
    }
    FAIL() << "the wheel never came to an end";
}

QString repeated(const QString& part, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += part.arg(i + 1);
    return s;
}

} // namespace

// The note and the error description show every line whole, however many lines
// the font wraps them to; the frames below move down and the window grows, as
// far as the screen leaves room: what is left over scrolls. A run without blanks
// too wide for the label breaks in the window, not in the report.
TEST_F(PannixTest, WrappedTextsShowEveryLineWhole)
{
    setOptions(optionsForProgram(QStringLiteral("Holvento"))); // every frame shown
    velmora::test::UrlCatcher catcher({QStringLiteral("mailto")});
    const QString longPath = QStringLiteral(
        "/home/benutzer/.local/share/Velmora/Profile/Standardprofil_mit_einem_sehr_langen_"
        "Namen/Postelo.mdb");
    ASSERT_EQ(longPath.size(), 98);
    const struct
    {
        QString description;
        bool longerThanDesigned; // wraps to more than the designed three lines
        bool scrolls;            // more than the screen leaves room for
    } cases[] = {
        {QStringLiteral("Index außerhalb des gültigen Bereichs"), false, false},
        {QStringLiteral("Die Datenbank '/home/benutzer/Velmora/Programme/Postelo/Daten/"
                        "Postelo.mdb' kann nicht geöffnet werden: unable to open database "
                        "file (Die Datei wird von einem anderen Programm verwendet oder der "
                        "Ordner ist schreibgeschützt.)"),
         true, false},
        {QStringLiteral("Typen unverträglich"), false, false}, // back to the designed room
        {QStringLiteral("Die Datenbank '") + longPath + QStringLiteral("' fehlt."), false, false},
        {QStringLiteral("Pfad C:\\Dokumente_und_Einstellungen\\Benutzer\\Anwendungsdaten\\"
                        "Velmora\\Vorlagen\\Standard.dat nicht gefunden"),
         false, false},
        {QStringLiteral("Antwort ") + QString(150, u'X'), true, false}, // no separator at all
        {repeated(QStringLiteral("Wort%1 "), 700), true, true},         // about 6,000 characters
        {repeated(QStringLiteral("Zeile %1\n"), 60), true, true},
        {QStringLiteral("Wieder kurz"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.left(120).toStdString());
        {
            ScriptedPrompt prompt(Leave);
            report(
                {3049, c.description, QStringLiteral("modData"), QStringLiteral("OpenDB"), 50030});
        }
        window.move(-2000, -2000); // where a screen no longer there left it
        whileAsking(window, [&] {
            expectOnItsScreen(window);
            expectNoOverlapInFrames(window);
            expectEveryLineWhole(*window.lblComment(), *window.framComment(), window);
            QLabel& description = *window.lblError(0);
            expectEveryLineWhole(description, *window.framFehler(), window);
            EXPECT_EQ(description.height() > 675 / 15, c.longerThanDesigned);

            // Every character is there; only the breaks the window lets it take
            // are added, and the report the user pastes into a mail keeps the
            // text as it came.
            EXPECT_EQ(QString(description.text()).remove(QChar(0x200B)), errorValues().at(0));
            window.cmdProtocol(2)->click();
            const QString pasted = QGuiApplication::clipboard()->text();
            EXPECT_TRUE(pasted.contains(c.description));
            EXPECT_FALSE(pasted.contains(QChar(0x200B)));

            // Only what the screen leaves no room for scrolls: the window shows
            // every line of the description at once, or its first lines beside a
            // scroll bar clear of the text, and a wheel turned over it brings its
            // last line into view.
            QScrollArea* area = window.descriptionArea();
            EXPECT_EQ(area->isVisible(), c.scrolls);
            const QRect ink = inkOf(description);
            ASSERT_FALSE(ink.isEmpty());
            const QRect inkInWindow(description.mapTo(&window, ink.topLeft()), ink.size());
            const QRect painted = inkOf(description, window);
            if (!c.scrolls) {
                EXPECT_EQ(painted, inkInWindow)
                    << describe(painted) << " of " << describe(inkInWindow);
                return;
            }
            EXPECT_EQ(painted.top(), inkInWindow.top());
            EXPECT_LT(painted.bottom(), inkInWindow.bottom());
            QScrollBar* bar = area->verticalScrollBar();
            EXPECT_TRUE(showsWhole(window, *bar));
            EXPECT_LE(description.width(), area->viewport()->width());
            turnWheelDown(window, inWindow(*area->viewport(), window).center());
            const QRect lastShown = inkOf(description, window);
            EXPECT_EQ(lastShown.bottom(), description.mapTo(&window, ink.bottomLeft()).y())
                << describe(lastShown) << " of " << describe(inkInWindow);
        });
    }
}

// The frame the window was given when shown places it at the next report,
// though the answer closed it: beside a maximized main window, a description
// longer than the screen has room for makes it as tall as the work area,
// frame included.
TEST_F(PannixTest, TheNextReportIsPlacedByTheFrameTheWindowWasGiven)
{
    setOptions(optionsForProgram(QStringLiteral("Velmora")));
    QWidget main;
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, 60000));
    {
        ScriptedPrompt prompt(Leave);
        report({3049, repeated(QStringLiteral("Wort%1 "), 700), QStringLiteral("modData"),
                QStringLiteral("OpenDB"), 50030});
    }
    QMargins given;
    whileAsking(window, [&] { given = window.windowHandle()->frameMargins(); });
    ASSERT_FALSE(given.isNull());
    ASSERT_TRUE(window.windowHandle()->frameMargins().isNull()); // gone with the close

    whileAsking(window, [&] {
        ASSERT_TRUE(window.descriptionArea()->isVisible());
        const QRect area = window.screen()->availableGeometry();
        EXPECT_EQ(window.frameGeometry().top(), area.top()) << describe(window.frameGeometry());
        EXPECT_EQ(window.frameGeometry().height(), area.height())
            << describe(window.frameGeometry()) << " on " << describe(area);
    });
}

// The red " ! " box holds its text and ends before the titles beside it.
TEST_F(PannixTest, TheExclamationBoxEndsBeforeTheTitles)
{
    setOptions(optionsForProgram(QStringLiteral("Velmora")));
    whileAsking(window, [&] {
        QLabel& bang = *window.bang();
        EXPECT_LT(bang.geometry().right(), window.lblErrTitel(0)->x());
        EXPECT_LT(bang.geometry().right(), window.lblErrTitel(1)->x());
        EXPECT_LE(bang.fontMetrics().horizontalAdvance(bang.text()), bang.contentsRect().width());
        const QRect ink = inkOf(bang);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(bang.contentsRect().contains(ink))
            << describe(ink) << " in " << describe(bang.contentsRect());
    });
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

// Where the desktop lays out "Nein" before "Ja", Return still overwrites.
TEST_F(PannixTest, ReturnOverwritesTheSavedReportWhereNoComesFirst)
{
    const QString path = suite.writeFile(programName() + QStringLiteral(".ERR"), "older report");
    window.setMessageHook({});
    const auto boxes = velmora::test::answerWithReturn([&] { window.cmdProtocol(1)->click(); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, overwriteQuestion(path));
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, savedMessage(path));
    EXPECT_EQ(boxes[1].pressed, QMessageBox::Ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), QByteArray("older report"));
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
