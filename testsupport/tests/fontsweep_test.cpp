/*
 * Checks which widget trees the font sweep reports as holding cut text. A table pairs small
 * hand-built trees with the answer expected under two desktop fonts, and the single test at the
 * end builds, shows and sweeps each tree once per font. Most trees are ordinary Qt widgets whose
 * fixed geometry decides whether the text fits or is covered. Two widget classes instead describe
 * text through an invokable paintedTexts(), which can be called by name through the meta-object.
 * Trees are handed over as a unique_ptr to the top widget, which owns its children.
 */
#include "common/widgets/FormLook.h"
#include "common/widgets/PaintedText.h"
#include "testsupport/FontSweep.h"
#include "testsupport/FormChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

using velmora::test::cutTexts;
using velmora::widgets::PaintedText;

// Paints one text in a room of the width it is given, in a row if given one.
class Painter : public QWidget
{
    Q_OBJECT
public:
    explicit Painter(int roomWidth, QRect row = {}) : m_room(roomWidth), m_row(row)
    {
        // Both rooms used below start at x = 4 and end inside these 200 pixels (4 + 190 = 194), so
        // the widget's own edge cuts nothing.
        resize(200, 40);
    }
    Q_INVOKABLE QVariantList paintedTexts() const
    {
        // The room is 18 pixels high. A row of height 10 therefore ends 8 pixels above the room's
        // foot, and that alone makes the 190 pixel case count as cut.
        return velmora::widgets::toVariantList(
            {{QStringLiteral("Einstellungen"), QRect(4, 0, m_room, 18), font(),
              Qt::AlignLeft | Qt::AlignVCenter, m_row}});
    }

private:
    int m_room;
    QRect m_row;
};

// Paints `count` notes in rows 26 pixels high, scrolled up by `scroll`
// pixels; a row not wholly in sight is reported so.
class PaintedRows : public QWidget
{
    Q_OBJECT
public:
    // A height of 60 holds two whole rows (52 pixels); unscrolled, the third spans 52 to 78 and
    // crosses the bottom edge.
    PaintedRows(int count, int scroll) : m_count(count), m_scroll(scroll) { resize(200, 60); }
    Q_INVOKABLE QVariantList paintedTexts() const
    {
        QList<PaintedText> texts;
        for (int i = 0; i < m_count; ++i) {
            // With three rows, a scroll of 40 puts their tops at -40, -14 and 12, so only the last
            // is whole in sight. A scroll of 100 gives -100, -74 and -48, all above the widget.
            const QRect row(0, i * 26 - m_scroll, width(), 26);
            texts.append({QStringLiteral("Notiz %1").arg(i + 1), row.adjusted(4, 0, -4, 0), font(),
                          Qt::AlignLeft | Qt::AlignVCenter, row, rect().contains(row)});
        }
        return velmora::widgets::toVariantList(texts);
    }

private:
    int m_count;
    int m_scroll;
};

std::unique_ptr<QWidget> paintedRows(int count, int scroll)
{
    return std::make_unique<PaintedRows>(count, scroll);
}

// A reminder's choice in its form's font, in a combo box of the width given.
std::unique_ptr<QWidget> reminderCombo(int width, bool editable)
{
    auto top = std::make_unique<QWidget>();
    auto* c = new QComboBox(top.get());
    // A font set on the widget itself wins over the application's, so the expected answers are the
    // same for both desktop fonts.
    c->setFont(velmora::widgets::arial(8.25));
    c->setEditable(editable);
    c->addItems({QStringLiteral("30 Minuten"), QStringLiteral("60 Minuten")});
    c->setGeometry(5, 5, width, 24);
    // Leaves 5 pixels around the box on each side, so only the box's own width can cut the text.
    top->resize(width + 10, 34);
    return top;
}

// "Anzahl Dateien:" and above it "Dateigröße:" in the same place, its
// background filled with `back` if given one.
std::unique_ptr<QWidget> stackedLabels(std::optional<QColor> back)
{
    auto top = std::make_unique<QWidget>();
    (new QLabel(QStringLiteral("Anzahl Dateien:"), top.get()))->setGeometry(0, 0, 200, 30);
    // Siblings stack in the order they are created, so this label lies over the first one.
    // Creating them the other way round would swap which text is covered.
    auto* above = new QLabel(QStringLiteral("Dateigröße:"), top.get());
    above->setGeometry(0, 0, 200, 30);
    if (back) {
        // A label does not fill its background by default; without this the colour set below would
        // not cover the text underneath.
        above->setAutoFillBackground(true);
        QPalette pal = above->palette();
        pal.setColor(above->backgroundRole(), *back);
        above->setPalette(pal);
    }
    top->resize(210, 40);
    return top;
}

// One tree and its expected answers. The tree comes from a function because it has to be built
// anew for each font, after that font is set, and because no widget may exist before the
// QApplication, while this table is filled at static initialisation.
struct Case
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    // Whether some text is cut under the first font of desktopFontCases().
    bool cutInDefault;
    // The same under DejaVu Sans 14 bold.
    bool cutAt14;
};

std::unique_ptr<QWidget> skipButton(bool designFont)
{
    auto top = std::make_unique<QWidget>();
    auto* b = new QPushButton(QStringLiteral("Updateüberprüfung überspringen"), top.get());
    // Without its own font the button follows the desktop's, and its fixed 220 x 26 pixels become
    // too small at 14 points bold.
    if (designFont)
        b->setFont(velmora::widgets::arial(8.25));
    b->setGeometry(10, 10, 220, 26);
    top->resize(240, 50);
    return top;
}

// Text hidden completely behind something opaque is expected to pass, while text that shows
// through a label above it counts as cut. Rows partly out of sight pass as long as another row is
// whole in sight; if there are rows and none is, that counts as cut.
const Case kCases[] = {
    {"fixed button in the desktop font", [] { return skipButton(false); }, false, true},
    {"fixed button in its form's font", [] { return skipButton(true); }, false, false},
    {"label of a fixed low height",
     [] {
         auto top = std::make_unique<QWidget>();
         (new QLabel(QStringLiteral("Gesamt: 123"), top.get()))->setGeometry(0, 0, 150, 18);
         top->resize(160, 30);
         return top;
     },
     false, true},
    {"labels side by side that meet",
     [] {
         // The first label is 200 pixels wide, but the second starts at x = 90, so only 90 pixels
         // are free for its text.
         auto top = std::make_unique<QWidget>();
         (new QLabel(QStringLiteral("Bewertungen"), top.get()))->setGeometry(0, 0, 200, 30);
         (new QLabel(QStringLiteral("Neu"), top.get()))->setGeometry(90, 0, 60, 30);
         top->resize(300, 40);
         return top;
     },
     false, true},
    {"label wholly under a label", [] { return stackedLabels(std::nullopt); }, true, true},
    {"label wholly under a label that fills its background with nothing",
     [] { return stackedLabels(Qt::transparent); }, true, true},
    {"label wholly under a label that fills its background",
     [] { return stackedLabels(Qt::white); }, false, false},
    {"label wholly under a widget that paints all of itself",
     [] {
         auto top = std::make_unique<QWidget>();
         (new QLabel(QStringLiteral("Anzahl Dateien:"), top.get()))->setGeometry(0, 0, 150, 30);
         auto* panel = new QWidget(top.get());
         // Declares that the panel paints all its pixels. A plain child widget without this lets
         // the label beneath show through.
         panel->setAttribute(Qt::WA_OpaquePaintEvent);
         panel->setGeometry(0, 0, 200, 30);
         top->resize(210, 40);
         return top;
     },
     false, false},
    {"group title under a child",
     [] {
         auto top = std::make_unique<QWidget>();
         auto* g = new QGroupBox(QStringLiteral("Proxy"), top.get());
         // The child below starts at y = 20, which leaves the title 20 pixels; the larger font is
         // expected to reach under it.
         g->setGeometry(0, 0, 200, 80);
         (new QWidget(g))->setGeometry(8, 20, 180, 50);
         top->resize(220, 90);
         return top;
     },
     false, true},
    {"painted text in a narrow room", [] { return std::unique_ptr<QWidget>(new Painter(60)); },
     true, true},
    {"painted text in a wide room", [] { return std::unique_ptr<QWidget>(new Painter(190)); },
     false, true},
    {"painted text in a room past its row",
     [] { return std::unique_ptr<QWidget>(new Painter(190, QRect(0, 0, 200, 10))); }, true, true},
    {"painted rows, the last cut by the bottom edge", [] { return paintedRows(3, 0); }, false,
     false},
    {"painted rows scrolled, the last in sight", [] { return paintedRows(3, 40); }, false, false},
    {"painted rows all pushed out of sight", [] { return paintedRows(3, 100); }, true, true},
    {"painted rows with none to show", [] { return paintedRows(0, 0); }, false, false},
    {"combo box narrower than its choice", [] { return reminderCombo(34, false); }, true, true},
    {"combo box wide enough for its choice", [] { return reminderCombo(120, false); }, false,
     false},
    {"editable combo box narrower than its text", [] { return reminderCombo(50, true); }, true,
     true},
    {"editable combo box wide enough for its text", [] { return reminderCombo(120, true); }, false,
     false},
};

// The sweep sees each kind of cut text and passes what stands whole.
TEST(FontSweep, FindsEachKindOfCutText)
{
    // The first entry serves as the default font, so the list must not be empty and its order
    // matters.
    const auto fonts = velmora::test::desktopFontCases();
    const QFont qtDefault = fonts.front().font;
    QFont big(QStringLiteral("DejaVu Sans"), 14);
    big.setBold(true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& [font, expectCut] : {std::pair{qtDefault, c.cutInDefault}, std::pair{big, c.cutAt14}}) {
            // Set before the tree is built, so that widgets without a font of their own take it
            // up, and declared before it so that it outlives the widget.
            const velmora::test::DesktopFont desktop(font);
            auto w = c.make();
            w->show();
            // Lets pending show and layout events run before the sweep looks at the geometry.
            QCoreApplication::processEvents();
            // Compares only whether anything was found, not which text. As an EXPECT it lets the
            // remaining fonts and cases run after a mismatch.
            EXPECT_EQ(!cutTexts(*w).empty(), expectCut) << font.toString().toStdString();
        }
    }
}

} // namespace

#include "fontsweep_test.moc"
