/*
 * Paints the sidebar into an off-screen image and feeds mouse events to the menu model.
 * paintSurface fits the surface to the widget, lets the model draw, and starts the frame timer if
 * an animation is under way; paintEvent then only copies the image. A second image, the cache,
 * holds the header bitmap and a strip of icons, and SetupCache has to rebuild it when width,
 * colours, items or icons change. Press and release end a running animation before hit testing,
 * while a move waits until it is over.
 */
#include "controls/sidebar/LaminoBar.h"

#include "controls/sidebar/LaminoBarImpl.h"
#include "common/widgets/PaintedText.h"
#include "controls/sidebar/SidebarColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace faltari {

using namespace detail;

// Draws the header into the top 18 rows of the cache: either a raised edge in system colours, or a
// shaded face with a frame and bevel lines. The order matters, since later lines overwrite earlier
// pixels.
void LaminoBar::PaintHeaderBitmap()
{
    QImage& cache = d->canvas.cache;
    if (cache.isNull())
        return;
    const int Wc = cache.width();
    if (!m_newButtons) {
        drawEdge(cache, 0, 0, Wc, 18, Raised, AllSides, true, true);
        return;
    }
    const quint32 base = ShiftColor(0xC0C0C0, 48, true, true);
    const quint32 white = ShiftColor(base, 80, true, true);
    // Row 17 gets a shift of -1 and row 0 a shift of -18.
    for (int i = 1; i <= 18; ++i)
        PaintLine(cache, 0, 18 - i, Wc, 18 - i, toQColor(ShiftColor(white, -i, true, true)));
    PaintRect(cache, 1, 1, Wc - 1, 17, toQColor(0x733C00), true);
    const QColor corner = toQColor(sharedBackColor());
    // The lines below stop short of these four pixels, so the corners keep the shared back colour:
    // with Wc = 100, the line on row 1 covers x 2 to 97 and leaves 98 alone.
    PaintPixel(cache, 1, 1, corner);
    PaintPixel(cache, 1, 16, corner);
    PaintPixel(cache, Wc - 2, 1, corner);
    PaintPixel(cache, Wc - 2, 16, corner);
    PaintLine(cache, 2, 16, Wc - 2, 16, toQColor(ShiftColor(white, 16, true, true)));
    PaintLine(cache, 1, 15, Wc - 2, 15, toQColor(ShiftColor(white, 10, true, true)));
    PaintLine(cache, Wc - 2, 2, Wc - 2, 16, toQColor(ShiftColor(white, 5, true, true)));
    PaintLine(cache, Wc - 3, 3, Wc - 3, 15, toQColor(base));
    PaintLine(cache, 2, 1, Wc - 2, 1, toQColor(ShiftColor(white, -32, true, true)));
    PaintLine(cache, 1, 2, Wc - 2, 2, toQColor(ShiftColor(white, -24, true, true)));
    PaintLine(cache, 1, 2, 1, 16, toQColor(ShiftColor(white, -32, true, true)));
    PaintLine(cache, 2, 2, 2, 16, toQColor(ShiftColor(white, -22, true, true)));
}

void LaminoBar::SetupCache()
{
    const int W = width();
    if (W <= 0) {
        d->canvas.cache = QImage();
        return;
    }
    const int total = d->menus.TotalMenuItems();
    // The top 68 rows are followed by 32 rows per item, counted through all menus. If menu 1 has 3
    // items, item 2 of menu 2 has k = 4 and starts at row 68 + 128 = 196.
    d->canvas.cache = QImage(W, 68 + 32 * total, QImage::Format_RGB32);
    d->canvas.cache.fill(toQColor(m_backgroundcolor));
    // Writes scan lines directly, so it runs before a QPainter opens on the same image.
    PaintHeaderBitmap();
    QPainter p(&d->canvas.cache);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int k = 0;
    for (int m = 1; m <= d->menus.Count(); ++m) {
        const VMenu* menu = d->menus.Item(m);
        for (int i = 1; i <= menu->MenuItemCount(); ++i) {
            const QPixmap& icon = menu->MenuItemItem(i)->Button;
            if (!icon.isNull())
                p.drawPixmap(QRect(0, 68 + 32 * k, 32, 32), icon);
            // Items without an icon are counted too, so every slot keeps matching its item's
            // place.
            ++k;
        }
    }
}

// Returns at once while the size matches and the cache exists, so each paint can call it. A
// running animation is finished first, because the surface under it is about to be replaced.
void LaminoBar::ensureSurface()
{
    if (d->canvas.menu.size() == size() && !d->canvas.cache.isNull())
        return;
    d->menus.finishAnimation();
    if (width() <= 0 || height() <= 0) {
        d->canvas.menu = QImage();
    } else {
        d->canvas.menu = QImage(size(), QImage::Format_RGB32);
        d->canvas.menu.fill(toQColor(m_backgroundcolor));
    }
    d->canvas.font = font();
    // The cache follows the width and keeps every icon; a fresh surface has
    // nothing on it to slide.
    SetupCache();
    d->menus.PrevMenuCur = d->menus.MenuCur;
}

void LaminoBar::clearSurface()
{
    if (!d->canvas.menu.isNull())
        d->canvas.menu.fill(toQColor(m_backgroundcolor));
    update();
}

void LaminoBar::paintSurface()
{
    ensureSurface();
    // Font and text colour are fetched again on each paint, so a change on the desktop reaches the
    // model.
    d->canvas.font = font();
    d->menus.ButtonTextColor = sysColor(velmora::controls::SysButtonText);
    d->menus.Paint();
    if (d->menus.animating() && !d->frameTimer.isActive())
        d->frameTimer.start();
    update();
}

void LaminoBar::repaintUnlessLoading()
{
    if (!m_loading)
        paintSurface();
}

void LaminoBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new desktop font: the captions are fitted again.
    if (event->type() == QEvent::FontChange && !d->canvas.menu.isNull())
        repaintUnlessLoading();
}

// Lists the header captions of all menus, but items of the current menu only, and of those just
// the ones displayed with their whole caption.
QVariantList LaminoBar::paintedTexts() const
{
    if (d->canvas.menu.isNull())
        return {};
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    QList<velmora::widgets::PaintedText> texts;
    for (int k = 1; k <= d->menus.Count(); ++k) {
        const PrintedCaption c = d->menus.headerCaption(k);
        texts.append({c.text, c.room, c.font, flags, d->menus.headerRow(k)});
    }
    if (const VMenu* menu = d->menus.Item(d->menus.MenuCur)) {
        for (int i = 1; i <= menu->MenuItemCount(); ++i) {
            const MenuItem* item = menu->MenuItemItem(i);
            if (item->Displayed && item->CaptionWhole)
                texts.append({item->Printed.text, item->Printed.room, item->Printed.font, flags,
                              item->Row()});
        }
    }
    return velmora::widgets::toVariantList(texts);
}

void LaminoBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (d->canvas.menu.isNull())
        p.fillRect(rect(), toQColor(m_backgroundcolor));
    else
        p.drawImage(0, 0, d->canvas.menu);
}

void LaminoBar::resizeEvent(QResizeEvent*)
{
    d->menus.finishAnimation();
    ensureSurface();
    // The surface's own repaint runs whatever the loading state.
    paintSurface();
    if (m_inResize)
        return;
    // The resize() calls below can re-enter this handler; the flag makes the nested call repaint
    // and return before the align logic.
    m_inResize = true;
    const int align = m_hostAlign;
    if (align != m_lastAlign && align != 0) {
        const bool edgeNow = align == 1 || align == 2;
        const bool sideNow = align == 3 || align == 4;
        // Carries the bar's thickness over to the new docking side: a bar 120 wide under align 3
        // that moves to align 1 gets a height of 120, and one 40 high going the other way gets a
        // width of 40.
        if (edgeNow && (m_lastAlign == 3 || m_lastAlign == 4))
            resize(width(), m_lastWidth);
        else if (sideNow && (m_lastAlign == 1 || m_lastAlign == 2))
            resize(m_lastHeight, height());
    }
    m_lastHeight = height();
    m_lastWidth = width();
    m_lastAlign = align;
    m_inResize = false;
}

// --- pointer ---------------------------------------------------------------------

void LaminoBar::pressAt(int x, int y, bool armItems)
{
    d->menus.finishAnimation();
    d->pendingMove.reset();
    int hit = 0;
    const int r = d->menus.MouseProcess(-1, x, y, hit, armItems);
    if (hit == 1 && r > 0)
        setMenuCur(r);
    if (d->menus.animating() && !d->frameTimer.isActive())
        d->frameTimer.start();
    update();
}

void LaminoBar::moveAt(int x, int y)
{
    if (d->menus.animating()) {
        d->pendingMove = QPoint(x, y);
        return;
    }
    int hit = 0;
    d->menus.MouseProcess(0, x, y, hit);
    update();
}

void LaminoBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    pressAt(at.x(), at.y(), true);
}

void LaminoBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    moveAt(at.x(), at.y());
}

void LaminoBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    d->menus.finishAnimation();
    d->pendingMove.reset();
    const QPoint at = event->position().toPoint();
    int hit = 0;
    const int r = d->menus.MouseProcess(1, at.x(), at.y(), hit);
    if (hit == 2 && r > 0) {
        moveAt(at.x(), at.y());
        // A slot may delete the bar, so no member is touched after the signal unless the bar still
        // exists.
        QPointer<LaminoBar> alive(this);
        emit MenuItemClick(m_menuCur, r);
        if (!alive)
            return;
        // A move to the corner lets HitTest take the border off the clicked item, unless the item
        // lies under that point.
        moveAt(0, 0);
    }
    // A released scroll arrow may have started an animation, which needs the timer for its frames.
    if (d->menus.animating() && !d->frameTimer.isActive())
        d->frameTimer.start();
    update();
}

void LaminoBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: it may open a header or press an
    // arrow, but its release must not start the item a second time.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Unarmed, PressedIndex stays 0, so the release compares an Index of, say, 3 with 0 and
    // reports no click.
    pressAt(at.x(), at.y(), false);
}

} // namespace faltari
