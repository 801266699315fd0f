#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/ui/frmuser.h"

#include "common/widgets/FormLook.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QTextLayout>

#include <climits>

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

} // namespace

} // namespace velmora::rating::test
