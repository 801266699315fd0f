/*
 * Runs the drop-down palette on an off-screen image: the drawing methods change m_surface and
 * request an update, and paintEvent only copies it to the window. Moving the pointer sets
 * m_hotCell, a press turns that into m_pressedCell, and a release inside the same cell picks it.
 * PickCell stores the result before it closes the window, because hiding leads through hideEvent
 * to closed(), whose receivers read the result. The result starts out as cancelled, so closing
 * without a pick needs no further step.
 */
#include "controls/colour-picker/frmColorPalette.h"

#include "controls/colour-picker/frmTip.h"

#include <QColorDialog>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmora::tintaro {

namespace {

constexpr int kTipDelayMs = 1000;
constexpr int kTipShowMs = 4000;
// These must match kLeft and kRight in the layout code; 4 + 139 gives the width of 143, with equal
// margins on both sides.
constexpr int kLeftMargin = 4;
constexpr int kRightEnd = 139;

QColor background()
{
    return sysColor(kColorBtnFace);
}

} // namespace

frmColorPalette::frmColorPalette(const PaletteOptions& options, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_options(options)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(8);
    setFont(f);
    // Without tracking, Qt sends move events only while a button is held, and cells would not
    // light up under the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_tipTimer1.setInterval(kTipDelayMs);
    m_tipTimer2.setInterval(kTipShowMs);
    connect(&m_tipTimer1, &QTimer::timeout, this, [this] { TipTimer(1); });
    connect(&m_tipTimer2, &QTimer::timeout, this, [this] { TipTimer(2); });

    // The layout has to exist before the window can take its height. The outer edge is drawn once
    // only: cells keep four pixels away from the border, so redrawing them never touches it.
    BuildPalette();
    setFixedSize(kLeftMargin + kRightEnd, m_layout.height);
    QPainter p(&m_surface);
    drawEdge(p, {0, 0, width(), height()}, Edge::RaisedInner);
    p.end();
    m_tip = new frmTip(this);
}

frmColorPalette::~frmColorPalette()
{
    // The handlers of both timers use m_tip, so the timers stop before it is deleted.
    m_tipTimer1.stop();
    m_tipTimer2.stop();
    delete m_tip;
}

void frmColorPalette::BuildPalette()
{
    m_layout = buildPaletteLayout(m_options);
    m_surface = QImage(kLeftMargin + kRightEnd, m_layout.height, QImage::Format_RGB32);
    m_surface.fill(background());
    QPainter p(&m_surface);
    for (const int y : m_layout.separators) {
        p.fillRect(QRect(kLeftMargin, y, kRightEnd - kLeftMargin, 1), sysColor(kColorBtnShadow));
        p.fillRect(QRect(kLeftMargin, y + 1, kRightEnd - kLeftMargin, 1),
                   sysColor(kColorBtnHighlight));
    }
    // DrawCell opens its own painter on m_surface, and an image takes only one active painter at a
    // time.
    p.end();
    for (int cell = 1; cell <= kCellCount; ++cell)
        DrawCell(cell, 0);
}

// Repaints the whole cell from the background up, which also removes its edge; a caller that wants
// an edge must call DrawCellEdge afterwards. A nonzero state only shifts the caption of a button
// cell.
void frmColorPalette::DrawCell(int cell, int state)
{
    const WinRect& r = m_layout.cell(cell);
    if (r.isEmpty())
        return;
    const CellContent content = cellContent(cell, m_options, m_systemMode, customColors());
    const QColor grey = sysColor(kColorGrayText);
    QPainter p(&m_surface);
    p.setFont(font());
    p.setPen(sysColor(kColorBtnText));
    fillRect(p, r, background());
    if (cell == kDefaultCell) {
        frameRect(p, r.adjusted(3, 3, -3, -3), grey);
        const WinRect swatch{r.left + 5, r.top + 5, r.left + 17, r.top + 17};
        fillRect(p, swatch, toQColor(content.color));
        frameRect(p, swatch, grey);
        const widgets::PaintedText caption = cellCaption(cell, state);
        p.drawText(caption.room, caption.flags, caption.text);
    } else if (cell <= kLastCustomCell) {
        // The inset of 2 turns a 16 pixel cell into a 12 pixel swatch and leaves the outermost
        // ring free for the edge.
        const WinRect swatch = r.adjusted(2, 2, -2, -2);
        fillRect(p, swatch, toQColor(content.color));
        frameRect(p, swatch, grey);
    } else {
        const widgets::PaintedText caption = cellCaption(cell, state);
        p.drawText(caption.room, caption.flags, caption.text);
    }
    p.end();
    update(r.toQRect());
}

// Used both by DrawCell and by paintedTexts, so the reported captions match the painted ones.
// Cells without a caption return an empty text, which paintedTexts leaves out.
widgets::PaintedText frmColorPalette::cellCaption(int cell, int state) const
{
    const WinRect& r = m_layout.cell(cell);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (r.isEmpty())
        return {};
    if (cell == kDefaultCell) {
        const WinRect room{r.left + 17, r.top + 3, r.right - 2, r.bottom - 3};
        return {m_options.DefaultCaption, room.toQRect(), font(), flags};
    }
    if (!isButtonCell(cell))
        return {};
    const QString text = cell == kNormalCell   ? QStringLiteral("Normal")
                         : cell == kSystemCell ? QStringLiteral("System")
                                               : m_options.MoreColorsCaption;
    // A pressed button's caption moves down and right by a pixel.
    const int shift = state != 0 ? 1 : 0;
    return {text, r.toQRect().translated(shift, shift), font(), flags};
}

QVariantList frmColorPalette::paintedTexts() const
{
    QList<widgets::PaintedText> texts;
    for (const int cell : {kDefaultCell, kNormalCell, kSystemCell, kMoreCell}) {
        widgets::PaintedText t = cellCaption(cell, cell == m_pressedCell ? 1 : 0);
        if (!t.text.isEmpty())
            texts.append(t);
    }
    return widgets::toVariantList(texts);
}

// State 1 is raised, 2 sunken, and 0 wipes the edge. All three draw the same one-pixel ring, so
// each replaces the last without repainting the cell.
void frmColorPalette::DrawCellEdge(int cell, int state)
{
    if (cell < 1 || cell > kCellCount || m_layout.cell(cell).isEmpty())
        return;
    QPainter p(&m_surface);
    const Edge edge = state == 1   ? Edge::RaisedInner
                      : state == 2 ? Edge::SunkenOuter
                                   : Edge::RaisedInnerFlat;
    drawEdge(p, m_layout.cell(cell), edge);
    p.end();
    update(m_layout.cell(cell).toQRect());
}

bool frmColorPalette::CursorInCell(int cell, QPoint pos) const
{
    return m_layout.cell(cell).containsInclusive(pos.x(), pos.y());
}

void frmColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

void frmColorPalette::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, the pressed cell stays hot and sunken wherever the pointer goes.
    if (m_pressedCell != kNoCell)
        return;
    const int cell = m_layout.hitTest(event->position().toPoint());
    // The old cell is left before the new one is entered: ShowTip(false) stops both timers, so it
    // must come before timer 1 starts for the new cell. Moves within one cell do not restart the
    // delay.
    if (m_hotCell != kNoCell && m_hotCell != cell) {
        DrawCellEdge(m_hotCell, 0);
        m_hotCell = kNoCell;
        ShowTip(false);
    }
    if (cell != kNoCell && cell != m_hotCell) {
        m_hotCell = cell;
        DrawCellEdge(m_hotCell, 1);
        if (m_options.ShowToolTips)
            m_tipTimer1.start();
    }
    if (cell == kNoCell && m_tipTimer1.isActive())
        m_tipTimer1.stop();
}

void frmColorPalette::mousePressEvent(QMouseEvent* event)
{
    // A press outside does not close the palette here: the release decides.
    if (event->button() != Qt::LeftButton || m_hotCell == kNoCell)
        return;
    // The caption comes first, since DrawCell would paint over the sunken edge.
    if (isButtonCell(m_hotCell))
        DrawCell(m_hotCell, 1);
    DrawCellEdge(m_hotCell, 2);
    m_pressedCell = m_hotCell;
    ShowTip(false);
}

void frmColorPalette::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a quick pair as a double click; it counts here as an ordinary
    // press.
    mousePressEvent(event);
}

void frmColorPalette::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressedCell != kNoCell) {
        const int cell = m_pressedCell;
        if (isButtonCell(cell))
            DrawCell(cell, 0);
        DrawCellEdge(cell, 1);
        if (CursorInCell(cell, pos))
            PickCell(cell);
        m_pressedCell = kNoCell;
    }
    // Dragging from a cell to outside the window picks nothing and closes the palette as
    // cancelled.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > width() || pos.y() > height())
        closePalette();
}

void frmColorPalette::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        closePalette();
}

void frmColorPalette::PickCell(int cell)
{
    if (cell <= kLastCustomCell) {
        m_selectedColor = cellContent(cell, m_options, m_systemMode, customColors()).color;
        m_isCanceled = false;
        closePalette();
    } else if (cell == kNormalCell || cell == kSystemCell) {
        const bool wanted = cell == kSystemCell;
        // Switching the mode keeps the palette open and redraws just the grid, as the other cells
        // do not depend on it.
        if (m_systemMode == wanted)
            return;
        m_systemMode = wanted;
        for (int i = kFirstGridCell; i <= kLastGridCell; ++i)
            DrawCell(i, 0);
    } else if (cell == kMoreCell) {
        // The 64-bit result leaves room for -1 beside every 32-bit colour. Cancelling the dialog
        // closes the palette too.
        const qint64 chosen = ChooseMoreColor();
        if (chosen == -1) {
            m_isCanceled = true;
        } else {
            m_selectedColor = static_cast<OleColor>(chosen);
            customColors().AddCustomColor(m_selectedColor);
            m_isCanceled = false;
        }
        closePalette();
    }
}

qint64 frmColorPalette::ChooseMoreColor()
{
    // The dialog's own custom colours are not kept from one opening to the next.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::black));
    QColorDialog dialog(QColor(Qt::black), this);
    // exec() runs its own event loop, in which the pop-up may be hidden; the flag makes hideEvent
    // hold back closed() until the choice is known. It must be cleared before PickCell calls
    // closePalette, or that hide would go unreported.
    m_inColorDialog = true;
    const int result = dialog.exec();
    m_inColorDialog = false;
    if (result != QDialog::Accepted)
        return -1;
    return fromQColor(dialog.selectedColor());
}

void frmColorPalette::TipTimer(int timerId)
{
    if (timerId == 1) {
        ShowTip(true);
        // The timers repeat by default, so timer 1 is stopped after its first shot; ShowTip(false)
        // does this for timer 2.
        m_tipTimer1.stop();
    } else if (timerId == 2) {
        ShowTip(false);
    }
}

bool frmColorPalette::tipTimerActive(int timerId) const
{
    return timerId == 1 ? m_tipTimer1.isActive() : m_tipTimer2.isActive();
}

void frmColorPalette::ShowTip(bool show)
{
    if (!show) {
        m_tip->hide();
        m_tipTimer2.stop();
        m_tipTimer1.stop();
        return;
    }
    if (m_hotCell == kNoCell)
        return;
    const QString tip = cellContent(m_hotCell, m_options, m_systemMode, customColors()).tip;
    if (tip.isEmpty())
        return;
    m_tip->drawTip(tip);
    m_tip->move(QCursor::pos() + QPoint(2, 20));
    m_tip->raise();
    m_tip->show();
    m_tipTimer2.start();
}

void frmColorPalette::closePalette()
{
    ShowTip(false);
    // If the window was already hidden during the colour dialog, hide() would bring no hideEvent,
    // so closed() is sent directly.
    if (isVisible())
        hide();
    else
        notifyClosed();
}

void frmColorPalette::notifyClosed()
{
    // Several paths can end here for one closing, but closed() goes out once. The flag is not
    // reset, so each opening needs a new palette object.
    if (m_closedSent)
        return;
    m_closedSent = true;
    emit closed();
}

void frmColorPalette::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The colour dialog may take the pointer away from the pop-up; the result
    // is only known once the dialog is over.
    if (m_inColorDialog)
        return;
    ShowTip(false);
    notifyClosed();
}

} // namespace velmora::tintaro
