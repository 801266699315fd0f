/*
 * Finds texts that do not fit where a window draws them, in a range of desktop fonts. Sweep walks
 * the visible widgets, measures each text in its font against the room it has, and collects a line
 * for each one that is cut, clipped by a parent or drawn over another. sweepFonts opens every
 * window in every font and turns those lines into test failures. With VELMORA_DESK_SWEEP set it
 * goes through DeskSweep instead, which uses one font and also holds the window's frame and
 * buttons against the desk's work area.
 */
#include "testsupport/FontSweep.h"

#include "testsupport/FormChecks.h"
#include "testsupport/X11Desk.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVariantMap>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::test {

namespace {

// The advance of a line carries its last glyph's bearing: one pixel may go.
constexpr int kBearing = 1;
// A button keeps a few pixels of frame either side of its caption and one
// above and below it.
constexpr int kButtonFrameWidth = 12;
// Both frame sizes are totals of two sides: checkButton takes 6 px off left and right, 1 px off
// top and bottom.
constexpr int kButtonFrameHeight = 2;

// The application's font as it was at the first call, kept from then on. The first call therefore
// has to come before the test changes the font, which sweepFonts sees to.
QFont qtDefaultFont()
{
    static const QFont font = QApplication::font();
    return font;
}

QString nameOf(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// Line breaks become bars, so that each finding stays on one line of the failure message.
QString shown(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return text;
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString rectText(QRect r)
{
    return QStringLiteral("%1,%2 %3").arg(r.x()).arg(r.y()).arg(sizeText(r.size()));
}

// One text on screen: its widget, the text and the rectangle its glyphs
// take, in the top window's coordinates.
struct Ink
{
    const QWidget* widget;
    QString text;
    QRect rect;
};

// One pass over one window. The inks and findings pile up in the members and are not cleared, so
// each pass needs a new object, and the window must outlive it.
class Sweep
{
public:
    explicit Sweep(const QWidget& top) : m_top(top) {}

    // At a fractional scale a line's height is rounded up to a whole pixel of
    // the program's, where layouts reckon with the exact one: one pixel may go.
    int lineSlack() const
    {
        // A ratio of 1.25 allows one pixel, a ratio of 2 none.
        const qreal ratio = m_top.devicePixelRatioF();
        return ratio == std::floor(ratio) ? 0 : 1;
    }

    std::vector<std::string> run()
    {
        QList<QWidget*> all = m_top.findChildren<QWidget*>();
        // The top window is checked as well, since it may paint texts itself, and it is not asked
        // whether it is visible.
        all.prepend(const_cast<QWidget*>(&m_top));
        for (QWidget* w : std::as_const(all)) {
            if (w != &m_top && (!w->isVisibleTo(&m_top) || covered(*w)))
                continue;
            check(*w);
        }
        // Runs last because it compares the inks that all the single checks have recorded.
        checkOverlaps();
        return m_cut;
    }

private:
    void cut(const QWidget& w, const QString& text, const QString& why)
    {
        const QString line = nameOf(w) + QStringLiteral(": \"") + shown(text) + QStringLiteral("\" ") + why;
        m_cut.push_back(line.toStdString());
    }

    // `need` against `room`, both in the widget's coordinates; records the ink.
    void fit(const QWidget& w, const QString& text, QSize need, QRect room, int align)
    {
        // With the one pixel of bearing, a text of 101 px passes in a room of 100 and one of 102
        // is reported. The height gets slack at fractional scales only.
        if (need.width() - kBearing > room.width() || need.height() - lineSlack() > room.height())
            cut(w, text, QStringLiteral("needs %1, has %2").arg(sizeText(need), sizeText(room.size())));
        // The ink is held to the size of the room, so that the excess of a text already reported
        // does not count again as clipped or overlapping. At least 1x1 is kept, so that a text in
        // an empty room still has a place. The layout direction mirrors left and right where
        // needed.
        const QRect ink = QStyle::alignedRect(w.layoutDirection(), Qt::Alignment(align),
                                              need.boundedTo(room.size()).expandedTo(QSize(1, 1)), room);
        addInk(w, text, ink);
    }

    // A widget wholly under a sibling stacked above it shows nothing, if that
    // sibling paints every pixel of its own. Under a transparent one both show,
    // one's text drawn over the other's.
    static bool covered(const QWidget& w)
    {
        const QWidget* parent = w.parentWidget();
        if (!parent || w.isWindow())
            return false;
        const QObjectList& siblings = parent->children();
        // Qt keeps child widgets in stacking order, so only the siblings after this one can lie
        // above it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&w)) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<const QWidget*>(siblings.at(i));
            if (s && !s->isWindow() && s->isVisible() && opaque(*s) &&
                s->geometry().contains(w.geometry()))
                return true;
        }
        return false;
    }

    static bool opaque(const QWidget& w)
    {
        // Either the widget promises to paint all its pixels, or Qt fills its background with an
        // opaque brush first. Otherwise it counts as transparent, and what lies beneath is still
        // checked.
        if (w.testAttribute(Qt::WA_OpaquePaintEvent))
            return true;
        return w.autoFillBackground() && w.palette().brush(w.backgroundRole()).isOpaque();
    }

    void addInk(const QWidget& w, const QString& text, QRect inWidget)
    {
        // The ink is recorded in either case, so texts inside a scroll area still take part in the
        // overlap check; only the clipping check leaves them out.
        recordInk(w, text, inWidget);
        if (!scrolls(w))
            checkClipped(w, text, inWidget);
    }

    // Scrolled out of a view, a text shows nowhere to overlap another.
    void recordInk(const QWidget& w, const QString& text, QRect inWidget)
    {
        // All inks are kept in the top window's coordinates, since those of different parents
        // could not be compared otherwise.
        const QRect inTop(w.mapTo(&m_top, inWidget.topLeft()), inWidget.size());
        if (const QRect seen = inTop & inSight(w); !seen.isEmpty())
            m_inks.push_back({&w, text, seen});
    }

    // The part of the top window where `w` may show: the views of the scroll
    // areas it lies in.
    QRect inSight(const QWidget& w) const
    {
        // Starts with the whole window and is narrowed by every viewport on the way up, so nested
        // scroll areas leave only what all of them show.
        QRect sight = m_top.rect();
        for (const QWidget* p = w.parentWidget(); p && p != &m_top; p = p->parentWidget()) {
            // A scroll area's contents sit in its viewport, whose parent is the area; a widget
            // placed directly on the area, outside the viewport, is not limited by it.
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                sight &= QRect(p->mapTo(&m_top, QPoint(0, 0)), p->size());
        }
        return sight;
    }

    // Inside a scroll area's viewport a text may lie out of sight by design.
    bool scrolls(const QWidget& w) const
    {
        for (const QWidget* p = w.parentWidget(); p && p != &m_top; p = p->parentWidget()) {
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                return true;
        }
        return false;
    }

    // A text running past the edge of its widget or of any parent is cut there.
    void checkClipped(const QWidget& w, const QString& text, QRect inWidget)
    {
        // Climbs from the widget to the top window, shifting the rectangle into each parent's
        // coordinates. A text 20 px wide at x 90 ends at 109 and so leaves a widget 100 px wide.
        // Only the first edge crossed is reported, as the parents further up would repeat the same
        // finding.
        const QWidget* p = &w;
        QRect r = inWidget;
        while (true) {
            if (!p->rect().contains(r)) {
                cut(w, text,
                    QStringLiteral("runs past the edge of %1 (%2,%3 %4 in %5)")
                        .arg(nameOf(*p))
                        .arg(r.x())
                        .arg(r.y())
                        .arg(sizeText(r.size()), sizeText(p->size())));
                return;
            }
            if (p == &m_top || !p->parentWidget())
                return;
            r.translate(p->pos());
            p = p->parentWidget();
        }
    }

    void check(const QWidget& w)
    {
        // A widget that draws its own texts can list them through an invokable paintedTexts(),
        // looked up by its signature. Its list takes the place of the checks by class below.
        const int painted = w.metaObject()->indexOfMethod("paintedTexts()");
        if (painted >= 0) {
            checkPainted(w, w.metaObject()->method(painted));
            return;
        }
        // The first match decides, so the order matters: check boxes and radio buttons are
        // abstract buttons too and have to be asked before them. The line edit inside a combo or
        // spin box is left to its owner's check. A widget of none of these classes is measured as
        // a button if it has a Caption property.
        if (auto* l = qobject_cast<const QLabel*>(&w))
            checkLabel(*l);
        else if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w))
            checkCheck(static_cast<const QAbstractButton&>(w));
        else if (auto* b = qobject_cast<const QAbstractButton*>(&w))
            checkButton(w, b->text(), b);
        else if (auto* g = qobject_cast<const QGroupBox*>(&w))
            checkGroup(*g);
        else if (auto* t = qobject_cast<const QTabBar*>(&w))
            checkTabs(*t);
        else if (auto* h = qobject_cast<const QHeaderView*>(&w))
            checkHeader(*h);
        else if (w.inherits("QComboBox") || w.inherits("QAbstractSpinBox") ||
                 (w.inherits("QLineEdit") && !w.parentWidget()->inherits("QComboBox") &&
                  !w.parentWidget()->inherits("QAbstractSpinBox")))
            checkBox(w);
        else if (const QVariant caption = w.property("Caption"); caption.isValid())
            checkButton(w, caption.toString(), nullptr);
    }

    void checkPainted(const QWidget& w, const QMetaMethod& method)
    {
        QVariantList texts;
        // A direct call, so that the list is filled when invoke returns.
        method.invoke(const_cast<QWidget*>(&w), Qt::DirectConnection, Q_RETURN_ARG(QVariantList, texts));
        QString firstHeld;
        int held = 0;
        bool anyInSight = false;
        for (const QVariant& v : std::as_const(texts)) {
            // Each entry is a map with the text, its font, its flags and its room in the widget's
            // coordinates; "row" and "inSight" may be missing, and a text without "inSight" counts
            // as in sight.
            const QVariantMap t = v.toMap();
            const QString text = t.value(QStringLiteral("text")).toString();
            if (text.trimmed().isEmpty())
                continue;
            // Texts out of sight are counted too, as the check after the loop compares them with
            // those in sight.
            if (held++ == 0)
                firstHeld = text;
            // A text scrolled partly out of sight is not drawn whole by design.
            if (!t.value(QStringLiteral("inSight"), true).toBool())
                continue;
            anyInSight = true;
            const QRect room = t.value(QStringLiteral("room")).toRect();
            // A room reaching past its row passes texts that run into the next
            // row, whatever the font of the moment.
            if (const QRect row = t.value(QStringLiteral("row")).toRect();
                row.isValid() && !row.contains(room))
                cut(w, text,
                    QStringLiteral("has a room of %1 reaching past its row %2")
                        .arg(rectText(room), rectText(row)));
            // The flags carry alignment and text options in one number: the alignment is taken out
            // for measuring and used again to place the ink.
            const int flags = t.value(QStringLiteral("flags")).toInt();
            const QFontMetrics fm(t.value(QStringLiteral("font")).value<QFont>());
            // Vertical centring would add a pixel of rounding to the line's height.
            const int measure = flags & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
            // Wrapped text is measured at the width of its room with practically unlimited height,
            // so the result tells how tall it grows there.
            QSize need;
            if (flags & Qt::TextWordWrap)
                need = fm.boundingRect(QRect(0, 0, room.width(), 100000), measure, text).size();
            else
                need = fm.size(measure | Qt::TextShowMnemonic, text);
            fit(w, text, need, room, flags & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask));
        }
        // Scrolling keeps some text in sight; a font that pushes them all out
        // of the widget's room leaves it showing nothing.
        if (held > 0 && !anyInSight)
            cut(w, firstHeld,
                QStringLiteral("lies out of sight, as does every text it holds (%1 in all)")
                    .arg(held));
    }

    void checkLabel(const QLabel& l)
    {
        const QString text = l.text();
        // A label showing a picture draws no text, and blank text cannot be cut.
        if (text.trimmed().isEmpty() || !l.pixmap().isNull())
            return;
        const QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        // For automatic format the decision is left to Qt::mightBeRichText, so that tags are not
        // measured as plain characters.
        const bool rich = l.textFormat() == Qt::RichText ||
                          (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l.font());
            // A text document has a margin of its own by default, which would be added to the size
            // needed.
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (l.wordWrap())
                doc.setTextWidth(room.width());
            // The document measures in fractions; rounding up keeps a part of a pixel from passing
            // as fitting. With word wrap the width is then capped at the room, so wrapped rich
            // text can fail by its height only.
            need = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
            if (l.wordWrap())
                need.setWidth(std::min(need.width(), room.width()));
        } else {
            // With this flag an ampersand marks the shortcut letter and takes no width of its own.
            int flags = Qt::TextShowMnemonic | Qt::TextExpandTabs;
            if (l.wordWrap())
                flags |= Qt::TextWordWrap;
            const QFontMetrics fm(l.font());
            need = l.wordWrap() ? fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size()
                                : fm.size(flags, text);
        }
        fit(l, text, need, room, int(l.alignment()));
    }

    void checkCheck(const QAbstractButton& b)
    {
        const QString text = b.text();
        if (text.isEmpty())
            return;
        QStyle* s = b.style();
        // The text begins behind the box and its spacing: with 16 px and 6 px the room's left edge
        // moves by 22.
        const int indicator = s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) +
                              s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
        const QSize need = QFontMetrics(b.font()).size(Qt::TextShowMnemonic, text);
        QRect room = b.contentsRect();
        room.setLeft(room.left() + indicator);
        fit(b, text, need, room, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // `b` is null for a widget known only by its Caption property. The casts below then yield null
    // as well, and the general frame sizes decide the room.
    void checkButton(const QWidget& w, const QString& text, const QAbstractButton* b)
    {
        if (text.isEmpty())
            return;
        QSize need = QFontMetrics(w.font()).size(Qt::TextShowMnemonic, text);
        QRect room = w.rect().adjusted(kButtonFrameWidth / 2, kButtonFrameHeight / 2, -kButtonFrameWidth / 2,
                                       -kButtonFrameHeight / 2);
        if (auto* tool = qobject_cast<const QToolButton*>(b)) {
            // An icon-only button draws no text, so its caption may be of any length.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // The icon takes its share of the room: its height from the top when the text stands
            // below it, its width and a gap of 4 px from the left when the text stands beside it.
            if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                room.setTop(room.top() + tool->iconSize().height());
            else if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                room.setLeft(room.left() + tool->iconSize().width() + 4);
        } else if (auto* push = qobject_cast<const QPushButton*>(b)) {
            // The style's own room for the label, as the button paints it.
            QStyleOptionButton opt;
            // initFrom fills in only what every widget has, such as rectangle, state and palette;
            // caption, icon and flatness have to be added, as a style may reckon with them.
            opt.initFrom(push);
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            // Replaces the room estimated above, which stays in use for the other kinds of button.
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            if (!push->icon().isNull())
                room.setLeft(room.left() + push->iconSize().width() + 4);
        } else if (b && !b->icon().isNull()) {
            room.setLeft(room.left() + b->iconSize().width() + 4);
        }
        fit(w, text, need, room, Qt::AlignCenter);
    }

    void checkGroup(const QGroupBox& g)
    {
        if (g.title().isEmpty())
            return;
        // The group box's own initStyleOption is protected, so the option is filled by hand. It
        // has to match what the box paints, check box and alignment included, or the style would
        // place the title elsewhere.
        QStyleOptionGroupBox opt;
        opt.initFrom(&g);
        opt.text = g.title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::Alignment(g.alignment());
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g.isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.features = g.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
        const QSize need = QFontMetrics(g.font()).size(Qt::TextShowMnemonic, g.title());
        // The part of the label outside the group box does not count as room, as it would not be
        // painted.
        fit(g, g.title(), need, label.intersected(g.rect()), Qt::AlignCenter);
        // Children are painted over their parent, so one that reaches into the title hides it.
        // Direct children suffice, because deeper ones are clipped to them. checkOverlaps cannot
        // find this, as it skips a widget and its ancestors.
        for (const QWidget* child : g.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(&g) && child->geometry().intersects(label))
                cut(g, g.title(), QStringLiteral("is covered by %1").arg(nameOf(*child)));
        }
    }

    void checkTabs(const QTabBar& t)
    {
        const QFontMetrics fm(t.font());
        for (int i = 0; i < t.count(); ++i) {
            if (!t.isTabVisible(i))
                continue;
            const QString text = t.tabText(i);
            if (text.isEmpty())
                continue;
            // Two pixels on either side are kept free of text, and an icon takes its width and 4
            // px more. Tab texts are only measured: they record no ink and so take no part in the
            // overlap check.
            QRect room = t.tabRect(i).adjusted(2, 0, -2, 0);
            if (!t.tabIcon(i).isNull())
                room.setLeft(room.left() + t.iconSize().width() + 4);
            const QSize need = fm.size(Qt::TextShowMnemonic, text);
            if (need.width() - kBearing > room.width() || need.height() > room.height())
                cut(t, text, QStringLiteral("needs %1, its tab has %2").arg(sizeText(need), sizeText(room.size())));
        }
    }

    void checkHeader(const QHeaderView& h)
    {
        // Only column heads are measured; without a model there are no texts to ask for.
        if (!h.model() || h.orientation() != Qt::Horizontal)
            return;
        const QFontMetrics fm(h.font());
        const int margin = 2 * h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
        // The sort mark takes room only in the section that is sorted, so it is subtracted there
        // alone.
        const int mark = h.isSortIndicatorShown() ? h.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &h) : 0;
        for (int i = 0; i < h.count(); ++i) {
            if (h.isSectionHidden(i) || h.sectionSize(i) <= 0)
                continue;
            const QString text = h.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            const QSize need = fm.size(0, text);
            // A section of 100 px with a margin of 4 px on both sides and a mark of 16 px leaves
            // 76 for the text.
            const int room = h.sectionSize(i) - margin - (h.sortIndicatorSection() == i ? mark : 0);
            if (need.width() - kBearing > room || need.height() > h.height())
                cut(h, text,
                    QStringLiteral("needs %1, its column head has %2x%3")
                        .arg(sizeText(need))
                        .arg(room)
                        .arg(h.height()));
        }
    }

    // Combo boxes, spin boxes and line edits must be high enough for one line of their font. Only
    // a combo box is checked for width as well.
    void checkBox(const QWidget& w)
    {
        const int frame = w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
        const int need = QFontMetrics(w.font()).height();
        // The text serves the message and the ink; the height is checked for an empty field too.
        QString text;
        if (auto* c = qobject_cast<const QComboBox*>(&w))
            text = c->currentText();
        else if (auto* e = qobject_cast<const QLineEdit*>(&w))
            text = e->text();
        else if (auto* s = qobject_cast<const QAbstractSpinBox*>(&w))
            text = s->text();
        // A box 24 px high with a frame of 2 px has 20 px left, too little for a line of 21 px
        // unless a fractional scale allows the one pixel.
        if (w.height() - 2 * frame < need - lineSlack())
            cut(w, text, QStringLiteral("box %1 px high for a line of %2 px").arg(w.height()).arg(need));
        if (auto* c = qobject_cast<const QComboBox*>(&w))
            checkComboWidth(*c);
        // The whole box counts as ink, even when empty, so that a neighbour's text over its frame
        // or arrow is reported too.
        recordInk(w, text, w.rect());
    }

    // The choice a combo box shows, across the field its style draws it in.
    void checkComboWidth(const QComboBox& c)
    {
        const QString text = c.currentText();
        if (text.trimmed().isEmpty())
            return;
        QRect room;
        QFont font = c.font();
        // An editable combo box shows its choice in a line edit, whose font and margins apply.
        // That room is in the line edit's coordinates, which does no harm as only its width is
        // used.
        if (const QLineEdit* e = c.lineEdit()) {
            room = lineEditRoom(*e);
            font = e->font();
        } else {
            QStyleOptionComboBox opt;
            opt.initFrom(&c);
            opt.editable = false;
            opt.frame = c.hasFrame();
            opt.currentText = text;
            opt.currentIcon = c.itemIcon(c.currentIndex());
            opt.iconSize = c.iconSize();
            opt.subControls = QStyle::SC_All;
            // The style knows how much the arrow and the frame take, so its edit field is the room
            // to start from.
            room = c.style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                             QStyle::SC_ComboBoxEditField, &c);
            // The label keeps a pixel either side, and a choice's icon its width and 4 more.
            if (!opt.currentIcon.isNull())
                room.setLeft(room.left() + opt.iconSize.width() + 4);
            room.adjust(1, 0, -1, 0);
        }
        const int need = QFontMetrics(font).horizontalAdvance(text);
        if (need - kBearing > room.width())
            cut(c, text,
                QStringLiteral("needs %1 px across, its field has %2").arg(need).arg(room.width()));
    }

    // Where a line edit draws its text: inside its frame and text margins,
    // less the two pixels it keeps either side.
    static QRect lineEditRoom(const QLineEdit& e)
    {
        QStyleOptionFrame opt;
        opt.initFrom(&e);
        // A line edit without a frame must pass zero here, or the style would take off a frame
        // that is not drawn.
        opt.lineWidth =
            e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (e.isReadOnly())
            opt.state |= QStyle::State_ReadOnly;
        const QRect contents = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
        return contents.marginsRemoved(e.textMargins()).adjusted(2, 0, -2, 0);
    }

    static bool related(const QWidget* a, const QWidget* b)
    {
        return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
    }

    void checkOverlaps()
    {
        for (size_t i = 0; i < m_inks.size(); ++i) {
            // Starts behind i, so each pair is compared once and reported under the widget checked
            // first.
            for (size_t j = i + 1; j < m_inks.size(); ++j) {
                const Ink& a = m_inks[i];
                const Ink& b = m_inks[j];
                // A widget and its ancestor are left out, since a child lies on its parent by
                // design. Two texts painted by the same widget are still compared.
                if (a.widget != b.widget && related(a.widget, b.widget))
                    continue;
                if (a.rect.intersects(b.rect))
                    cut(*a.widget, a.text,
                        QStringLiteral("at %1 overlaps %2 \"%3\" at %4")
                            .arg(rectText(a.rect), nameOf(*b.widget), shown(b.text), rectText(b.rect)));
            }
        }
    }

    const QWidget& m_top;
    std::vector<Ink> m_inks;
    std::vector<std::string> m_cut;
};

// Handling one event can post others, such as a new layout after a resize, so several rounds are
// run before anything is measured.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

std::vector<FontCase> desktopFontCases()
{
    // Asked through the kept copy, so that the first case remains Qt's default even while another
    // font is set.
    const QFont qt = qtDefaultFont();
    std::vector<FontCase> cases{
        {"Qt default (" + qt.family().toStdString() + " " + std::to_string(qt.pointSize()) + ")", qt}};
    for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
        // Four sizes and one bold font for each family make eleven cases together with the
        // default.
        for (int size : {10, 11, 12, 14}) {
            cases.push_back({std::string(family) + " " + std::to_string(size),
                             QFont(QString::fromLatin1(family), size)});
        }
        QFont bold(QString::fromLatin1(family), 14);
        bold.setBold(true);
        cases.push_back({std::string(family) + " 14 bold", bold});
    }
    return cases;
}

// Measures the window as it stands, so it has to be shown and laid out before, as sweepFonts does
// with settle.
std::vector<std::string> cutTexts(const QWidget& top)
{
    return Sweep(top).run();
}

namespace {

QString rectOnScreen(QRect r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The desktop's font on a desk run: "family,points", or Qt's own default.
QFont deskFont()
{
    // "DejaVu Sans,12" gives that family at 12 points. An unset variable splits into a single part
    // and so falls back to the default.
    const QStringList spec = qEnvironmentVariable("VELMORA_DESK_FONT").split(QLatin1Char(','));
    if (spec.size() != 2)
        return qtDefaultFont();
    return QFont(spec[0], spec[1].toInt());
}

// The windows on a laptop's desk (testsupport/tools/DeskSweepRunner.cpp),
// as its window manager frames and places them.
class DeskSweep
{
public:
    explicit DeskSweep(QString run) : m_run(std::move(run)), m_desk(X11Desk::Attach{}) {}
    QString missing() const { return m_desk.missing(); }

    // Checks one window from opening to closing. A failed ASSERT leaves only this method, so the
    // sweep goes on with the next window.
    void check(const WindowCase& window)
    {
        SCOPED_TRACE(window.name + " on " + m_run.toStdString());
        std::unique_ptr<QWidget> w = window.open();
        ASSERT_TRUE(w) << "it did not open";
        if (!w->isVisible())
            w->show();
        // The X window Qt shows: a widget's own id may name one it made
        // before and left.
        const auto id = [&w] {
            // Asked anew at each use instead of being stored, since the number may change while
            // the window is being shown; 0 stands for no window yet.
            return w->windowHandle() ? X11Desk::Window(w->windowHandle()->winId()) : 0;
        };
        ASSERT_TRUE(X11Desk::waitFor([&] { return m_desk.viewable(id()); }, 10000))
            << "it never showed; Qt takes it for " << (w->isVisible() ? "shown" : "hidden");
        // The frame has to be at rest before anything is compared, as the button positions below
        // are derived from the window's place.
        const QRect outer = settledFrame(id);
        // A dock may stand anywhere on the screen; other windows have to stay within the work
        // area.
        const QRect room = m_desk.isDock(id()) ? m_desk.screen() : m_desk.workArea();
        EXPECT_TRUE(room.contains(outer))
            << "its frame " << rectOnScreen(outer).toStdString() << " leaves the work area "
            << rectOnScreen(room).toStdString();
        checkButtons(*w, id(), room);
        for (const std::string& c : cutTexts(*w))
            ADD_FAILURE() << c;
        // The window is destroyed and the events that follow are handled before the next one
        // opens, so that it cannot cover its successor.
        w.reset();
        settle();
    }

private:
    QRect frameOf(X11Desk::Window id)
    {
        // Without a valid outer rectangle the window's own place serves as its frame.
        const QRect outer = m_desk.outerPlaceOf(id);
        return outer.isValid() ? outer : m_desk.placeOf(id);
    }

    // The frame once the window manager has placed and framed the window and
    // the program has answered that: the same over two rounds of asking both.
    QRect settledFrame(const std::function<X11Desk::Window()>& id)
    {
        // Starts out invalid, so the first round can never count as a match: places A, B, B end
        // the loop in the third round.
        QRect last;
        for (int round = 0; round < 20; ++round) {
            // The program's events go first, so that its requests are out before the window
            // manager is waited for; the second call then handles what came back.
            settle();
            EXPECT_TRUE(m_desk.settle()) << "the window manager did not answer within 30 s";
            settle();
            const QRect now = frameOf(id());
            if (now.isValid() && now == last)
                return now;
            last = now;
        }
        // The failure is recorded, and the last place is still returned so that the other checks
        // can run.
        ADD_FAILURE() << "the window did not come to rest: " << rectOnScreen(last).toStdString();
        return last;
    }

    // What shows of each button lies within `room`, uncovered.
    void checkButtons(const QWidget& top, X11Desk::Window id, const QRect& room)
    {
        // The desk counts in screen pixels and Qt in its own scaled ones, so positions inside the
        // window are multiplied by the ratio before the window's origin is added.
        const QPoint origin = m_desk.placeOf(id).topLeft();
        const qreal ratio = top.windowHandle() ? top.windowHandle()->devicePixelRatio() : 1.0;
        for (const QWidget* b : top.findChildren<QWidget*>()) {
            // Takes in the widgets that checkButton measures by their Caption property, which are
            // no Qt buttons.
            const bool button = qobject_cast<const QAbstractButton*>(b) ||
                                b->property("Caption").isValid();
            if (!button || !b->isVisibleTo(&top))
                continue;
            const QString name = nameOf(*b);
            // The visible region is already clipped by the parents, so a button scrolled wholly
            // out of sight is skipped and a partly visible one is judged by what shows.
            const QRect seen = b->visibleRegion().boundingRect();
            if (seen.isEmpty())
                continue;
            const QRect inWindow(b->mapTo(&top, seen.topLeft()), seen.size());
            // The edges are scaled rather than the size, and the right and bottom ones through the
            // pixel after them. At a ratio of 1.5 the columns 10 to 19 become 15 to 29, which is
            // 15 pixels.
            const QRect onScreen =
                QRect(QPoint(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio)),
                      QPoint(qRound((inWindow.right() + 1) * ratio) - 1,
                             qRound((inWindow.bottom() + 1) * ratio) - 1))
                    .translated(origin);
            EXPECT_TRUE(room.contains(onScreen))
                << name.toStdString() << " at " << rectOnScreen(onScreen).toStdString()
                << " leaves the work area " << rectOnScreen(room).toStdString();
            // Taken back into the window's own coordinates, which `uncovered` expects. Only the
            // centre is asked for, so a window lying over a corner goes unnoticed.
            const QPoint centre = onScreen.center() - origin;
            EXPECT_TRUE(m_desk.uncovered(id, centre.x(), centre.y()))
                << name.toStdString() << " is covered at " << centre.x() << "," << centre.y();
        }
    }

    QString m_run;
    X11Desk m_desk;
};

} // namespace

bool onLaptopDesk()
{
    return qEnvironmentVariableIsSet("VELMORA_DESK_SWEEP");
}

void sweepFonts(const std::vector<WindowCase>& windows)
{
    // Called for its side effect: it fixes Qt's default font before a DesktopFont is made below.
    qtDefaultFont();
    if (const QString run = qEnvironmentVariable("VELMORA_DESK_SWEEP"); !run.isEmpty()) {
        const DesktopFont desktop(deskFont());
        DeskSweep desk(run);
        // A desk that cannot be used is a failure here and not a skip, because the variable asked
        // for this run.
        ASSERT_TRUE(desk.missing().isEmpty()) << desk.missing().toStdString();
        for (const WindowCase& window : windows)
            desk.check(window);
        return;
    }
    // Every window is opened anew for each font, after the DesktopFont is made, so it is built in
    // that font and not changed to it later.
    for (const FontCase& font : desktopFontCases()) {
        const DesktopFont desktop(font.font);
        for (const WindowCase& window : windows) {
            std::unique_ptr<QWidget> w = window.open();
            // A window that did not open is reported, and the sweep goes on with the others.
            if (!w) {
                ADD_FAILURE() << window.name << " did not open in " << font.name;
                continue;
            }
            if (!w->isVisible())
                w->show();
            settle();
            const std::vector<std::string> cut = cutTexts(*w);
            if (!cut.empty()) {
                // All findings of one window in one font are joined into a single failure, one to
                // a line.
                std::string lines;
                for (const std::string& c : cut)
                    lines += "\n  " + c;
                ADD_FAILURE() << window.name << " in " << font.name << ":" << lines;
            }
            // Closed and settled before the next window opens, and before the font's object goes
            // out of scope.
            w.reset();
            settle();
        }
    }
}

} // namespace velmora::test
