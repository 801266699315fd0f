#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmLade.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/TitleBar.h"
#include "common/widgets/chbox.h"
#include "testsupport/FormChecks.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>

#include <climits>
#include <vector>

namespace velmora::rating::test {

namespace {

const char* const kCounts[9] = {"lblpos1", "lblpos2", "lblpos3", "lblNeu4", "lblNeu5",
                                "lblNeu6", "lblNeg7", "lblNeg8", "lblNeg9"};

// The lines a word-wrapped label lays its text out in, trimmed, and the
// rectangle they take inside it.
struct Laid
{
    QStringList lines;
    QRect rect;
};

Laid laidOut(const QLabel& label)
{
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QRect room = label.contentsRect();
    Laid laid;
    qreal width = 0;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        laid.lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
        width = qMax(width, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    laid.rect = QStyle::alignedRect(label.layoutDirection(), label.alignment(),
                                    QSize(qCeil(width), qCeil(height)), room);
    return laid;
}

// What the label paints, without any background.
QImage painted(QLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The same label with its lines broken by hand and no wrap to rely on.
QImage paintedAsLines(const QLabel& head, const QStringList& lines)
{
    QLabel reference(lines.join(QLatin1Char('\n')));
    reference.setFont(head.font());
    reference.setPalette(head.palette());
    reference.setAlignment(head.alignment());
    reference.resize(head.size());
    return painted(reference);
}

class ProfileHeads : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_window->Form_Load();
    }
};

// Each period's head reads in the lines its blanks make, whole, over its own
// column of counts and clear of every other control, in the font the desktop
// gives, the suite's Arial, and a larger, wider one.
TEST_F(ProfileHeads, EachHeadStandsInItsLinesOverItsColumn)
{
    struct Head
    {
        const char* caption;
        QStringList lines;
    };
    const Head heads[3] = {
        {"Letzter Monat:", {QStringLiteral("Letzter Monat:")}},
        {"Letzte      6 Monate:", {QStringLiteral("Letzte"), QStringLiteral("6 Monate:")}},
        {"Letzte         12 Monate:", {QStringLiteral("Letzte"), QStringLiteral("12 Monate:")}},
    };
    QFont wide(QStringLiteral("DejaVu Sans"), 14);
    wide.setBold(true);
    const std::pair<const char*, QFont> fonts[3] = {
        {"desktop", QApplication::font()}, {"arial", widgets::arial(8)}, {"wide", wide}};

    for (const auto& [fontName, font] : fonts) {
        ui::frmuser user(*m_store, m_window->logic());
        user.setFont(font);
        user.show();
        user.layout()->activate();
        QWidget* panel = user.profilePanel();
        panel->layout()->activate();

        // The counts' columns as the user reads them: from the left of a count
        // to the right of the widest count below the head.
        int columnLeft[3] = {};
        int columnRight[3] = {};
        for (int c = 0; c < 3; ++c) {
            columnLeft[c] = INT_MAX;
            for (int k = 0; k < 3; ++k) {
                QLabel* count = user.label(QLatin1String(kCounts[k * 3 + c]));
                const Laid laid = laidOut(*count);
                const QRect r = laid.rect.translated(count->pos());
                columnLeft[c] = qMin(columnLeft[c], r.left());
                columnRight[c] = qMax(columnRight[c], r.right());
            }
        }

        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(std::string(fontName) + ", " + heads[c].caption);
            QLabel* head = nullptr;
            for (QLabel* l : panel->findChildren<QLabel*>()) {
                if (l->text() == QString::fromUtf8(heads[c].caption))
                    head = l;
            }
            ASSERT_NE(head, nullptr);
            ASSERT_TRUE(head->isVisible());
            const Laid laid = laidOut(*head);
            EXPECT_EQ(joined(laid.lines), joined(heads[c].lines));
            EXPECT_TRUE(painted(*head) == paintedAsLines(*head, heads[c].lines));
            // Whole: the lines fit the label.
            EXPECT_TRUE(head->contentsRect().contains(laid.rect));

            // Over its column: its own counts start under it, no other
            // column's counts lie under it.
            const QRect text = laid.rect.translated(head->pos());
            EXPECT_LE(text.left(), columnLeft[c]);
            EXPECT_GT(text.right(), columnLeft[c]);
            for (int other = 0; other < 3; ++other) {
                if (other == c)
                    continue;
                EXPECT_TRUE(text.right() < columnLeft[other] || text.left() > columnRight[other])
                    << "over column " << other;
            }

            // Clear of every other control of the dialog.
            const QRect inDialog(head->mapTo(&user, laid.rect.topLeft()), laid.rect.size());
            for (QWidget* w : user.findChildren<QWidget*>()) {
                if (w == head || !w->isVisible() || w->isAncestorOf(head))
                    continue;
                const QRect r(w->mapTo(&user, QPoint(0, 0)), w->size());
                EXPECT_FALSE(r.intersects(inDialog))
                    << "overlaps " << w->metaObject()->className() << " " << r.x() << "," << r.y()
                    << " " << r.width() << "x" << r.height();
            }
        }
    }
}

// The desktop's font, the suite's Arial the buttons were designed for, and
// the larger desktop fonts under which they cut their captions.
std::vector<std::pair<const char*, QFont>> shapeFonts()
{
    QFont bold(QStringLiteral("DejaVu Sans"), 14);
    bold.setBold(true);
    return {{"desktop", QApplication::font()},
            {"arial", widgets::arial(8.25)},
            {"dejavu 12", QFont(QStringLiteral("DejaVu Sans"), 12)},
            {"dejavu 14 bold", bold}};
}

// Every captioned button of `window`, shown or not.
QList<QWidget*> captionedButtons(const QWidget& window)
{
    QList<QWidget*> buttons;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (!b->text().isEmpty())
            buttons << b;
    }
    return buttons;
}

// Where a push button lays out its caption: the style's contents rectangle,
// from the options the button paints with.
QRect captionRoom(const QPushButton& button)
{
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    if (button.autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button);
}

// The caption fits the room the button lays it out in, and the button is
// the designed 100 x 25 at least.
void expectCaptionWhole(const QWidget& button)
{
    SCOPED_TRACE(widgets::captionOf(button).toStdString());
    const auto* push = qobject_cast<const QPushButton*>(&button);
    ASSERT_NE(push, nullptr);
    const QSize text =
        QFontMetrics(button.font())
            .size(Qt::TextSingleLine | Qt::TextShowMnemonic, widgets::captionOf(button));
    const QRect room = captionRoom(*push);
    EXPECT_LE(text.width(), room.width());
    EXPECT_LE(text.height(), room.height());
    EXPECT_GE(button.width(), 100);
    EXPECT_GE(button.height(), 25);
}

// The window manager may neither resize nor maximise a fixed border.
void expectFixedBorder(QWidget& dialog)
{
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    const QSize size = dialog.size();
    dialog.resize(size * 2);
    EXPECT_EQ(dialog.size(), size);
    dialog.resize(size / 2);
    EXPECT_EQ(dialog.size(), size);
}

using UserDialogShape = ProfileHeads;

// In every font: a fixed size once laid out, the same with either panel in
// its place, and wide enough for the title bar to show the caption.
TEST_F(UserDialogShape, KeepsOneSizeWithEitherPanel)
{
    for (const auto& [fontName, font] : shapeFonts()) {
        SCOPED_TRACE(fontName);
        ui::frmuser user(*m_store, m_window->logic());
        user.setFont(font);
        user.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&user, 60000));
        user.layout()->activate();
        expectFixedBorder(user);
        const QSize profile = user.size();
        EXPECT_GE(profile.width(), widgets::titleBarWidth(user.windowTitle()));

        // A stored profile in the panel leaves the size as it is.
        user.label(QStringLiteral("lblDatum"))->setText(QStringLiteral("15.12.2026 14:05"));
        for (const char* name : kCounts)
            user.label(QLatin1String(name))->setText(QStringLiteral("12345"));
        user.label(QStringLiteral("lblProfil"))->setText(QStringLiteral("12345"));
        user.label(QStringLiteral("lblprozent"))->setText(QStringLiteral("99,2%"));
        user.label(QStringLiteral("lblGesamt"))->setText(QStringLiteral("123456"));
        user.layout()->activate();
        EXPECT_EQ(user.size(), profile);

        user.Zuvaro2_Click();
        user.layout()->activate();
        ASSERT_TRUE(user.searchPanel()->isVisible());
        EXPECT_EQ(user.size(), profile);
        EXPECT_EQ(user.minimumSize(), user.maximumSize());
        // Its rows keep their own height in the room the profile panel sets.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(user.kindBox(k)->height(), user.kindBox(k)->minimumHeight());
        const int spacing = user.option(0)->parentWidget()->layout()->spacing();
        for (int i = 1; i < 5; ++i) {
            EXPECT_LE(user.option(i)->y() - user.option(i - 1)->geometry().bottom() - 1, spacing);
        }
        user.Zuvaro4_Click();
        user.layout()->activate();
        ASSERT_TRUE(user.profilePanel()->isVisible());
        EXPECT_EQ(user.size(), profile);
    }
}

// Every one-line text of either panel stands whole: as wide as its text asks
// and inside the control that holds it, the check boxes' captions included.
TEST_F(UserDialogShape, EveryLineOfTextStandsWhole)
{
    for (const auto& [fontName, font] : shapeFonts()) {
        SCOPED_TRACE(fontName);
        ui::frmuser user(*m_store, m_window->logic());
        user.setFont(font);
        user.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&user, 60000));
        for (bool search : {false, true}) {
            if (search)
                user.Zuvaro2_Click();
            user.layout()->activate();
            QWidget* panel = search ? user.searchPanel() : user.profilePanel();
            int checked = 0;
            for (QWidget* w : panel->findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(w);
                const bool line = (label && !label->wordWrap() && !label->text().isEmpty()) ||
                                  qobject_cast<QRadioButton*>(w);
                if (!line || !w->isVisible())
                    continue;
                SCOPED_TRACE(w->property("text").toString().toStdString());
                EXPECT_GE(w->width(), w->sizeHint().width());
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
                ++checked;
            }
            EXPECT_GE(checked, search ? 8 : 15);
        }
    }
}

// Each button shows its caption whole in whatever font it is given, at the
// designed 100 x 25 in the suite's Arial; the right-hand column, where
// "Suchen" and "Profil" share one place, keeps one size.
TEST_F(UserDialogShape, EachButtonShowsItsCaptionWhole)
{
    for (const auto& [fontName, font] : shapeFonts()) {
        SCOPED_TRACE(fontName);
        ui::frmuser user(*m_store, m_window->logic());
        user.setFont(font);
        user.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&user, 60000));
        user.layout()->activate();
        EXPECT_EQ(velmora::test::clippedCaptions(user), "");
        user.Zuvaro2_Click();
        EXPECT_EQ(velmora::test::clippedCaptions(user), "");
        const QList<QWidget*> buttons = captionedButtons(user);
        ASSERT_EQ(buttons.size(), 6);
        QSize column;
        for (QWidget* b : buttons) {
            expectCaptionWhole(*b);
            if (std::string(fontName) == "arial") {
                EXPECT_EQ(b->size(), QSize(100, 25)) << widgets::captionOf(*b).toStdString();
            }
            if (b->parentWidget() == &user) {
                if (column.isEmpty())
                    column = b->size();
                EXPECT_EQ(b->size(), column) << widgets::captionOf(*b).toStdString();
            }
        }
    }
}

// Both download dialogs, of the own and of other members' ratings, keep their
// size and show "Abbrechen" whole.
TEST_F(UserDialogShape, DownloadDialogsKeepTheirSizeAndCaption)
{
    for (const char* caption : {"Einlesevorgang", "Einlesevorgang fremde User"}) {
        for (const auto& [fontName, font] : shapeFonts()) {
            SCOPED_TRACE(std::string(caption) + ", " + fontName);
            ui::frmLade lade(QString::fromUtf8(caption));
            lade.setFont(font);
            lade.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&lade, 60000));
            expectFixedBorder(lade);
            EXPECT_GE(lade.width(), widgets::titleBarWidth(lade.windowTitle()));
            expectCaptionWhole(*lade.cmdabort());
            EXPECT_EQ(velmora::test::clippedCaptions(lade), "");
            // Still inside the dialog, below the progress line.
            EXPECT_TRUE(lade.rect().contains(lade.cmdabort()->geometry()));
            EXPECT_GE(lade.cmdabort()->y(), lade.label2()->geometry().bottom());
        }
    }
}

// The main window's buttons show their captions whole in the desktop's font,
// one size for all, and stand clear of one another and of the list.
TEST_F(UserDialogShape, MainWindowButtonsShowTheirCaptionsWhole)
{
    m_window->setButtonVisible(Button::StandardUser, true);
    // As it opens, maximised on a screen of common size.
    m_window->resize(1280, 800);
    for (const auto& [fontName, font] : shapeFonts()) {
        SCOPED_TRACE(fontName);
        m_window->setFont(font);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), 60000));
        EXPECT_EQ(velmora::test::clippedCaptions(*m_window), "");
        const QList<QWidget*> buttons = captionedButtons(*m_window);
        ASSERT_EQ(buttons.size(), 9);
        for (QWidget* b : buttons) {
            expectCaptionWhole(*b);
            EXPECT_EQ(b->size(), buttons.first()->size());
            if (std::string(fontName) == "arial") {
                EXPECT_EQ(b->size(), QSize(100, 25));
            }
        }
        const QWidget* list = m_window->list();
        for (QWidget* b : buttons) {
            SCOPED_TRACE(widgets::captionOf(*b).toStdString());
            const QRect r = b->geometry();
            EXPECT_FALSE(r.intersects(list->geometry()));
            EXPECT_TRUE(b->parentWidget()->rect().contains(r));
            for (QWidget* other : buttons) {
                // "Jetzt Prüfen" and "Standard User" share one place.
                const bool shared =
                    QSet<QString>{widgets::captionOf(*b), widgets::captionOf(*other)} ==
                    QSet<QString>{QStringLiteral("Jetzt Prüfen"), QStringLiteral("Standard User")};
                if (other != b && !shared) {
                    EXPECT_FALSE(r.intersects(other->geometry()))
                        << widgets::captionOf(*other).toStdString();
                }
            }
        }
    }
}

} // namespace

} // namespace velmora::rating::test
