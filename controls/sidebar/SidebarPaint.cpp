/*
 * Paints the sidebar's surface: headers stacked at the top and bottom edges, the open menu's items
 * between them, and arrows where items are out of view. Menus::Paint either paints in place or
 * sets up a slide; slides and scrolls then advance one step per stepAnimation call, shifting rows
 * already on the surface, and endPaint redraws the items when they are done. The canvas's two
 * pictures are the shared state: headers, icons and plain background rows are copied from the
 * cache to the surface.
 */
#include "controls/sidebar/SidebarColors.h"
#include "controls/sidebar/SidebarModel.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace faltari::detail {

namespace {

// Row BH + 3 of the cache is plain background; the animations fill vacated rows from it.
int stripRow(int buttonHeight)
{
    // A scroll step copies two rows from here, so the row after this one must be plain background
    // too: rows 21 and 22 for a header height of 18.
    return buttonHeight + 3;
}

QColor backColor()
{
    return toQColor(sharedBackColor());
}

// Items stand 64 pixels apart; an item's hit area reaches 6 pixels round its
// icon, and its caption starts 36 below the icon's top.
constexpr int kItemPitch = 64;
constexpr int kHitMargin = 6;
constexpr int kCaptionBelowIcon = 36;

// Between an item's caption and the next item's hit area, less the 5 pixels
// its own hit area keeps below the caption.
constexpr int kItemCaptionRoom = kItemPitch - kCaptionBelowIcon - kHitMargin - 1;

} // namespace

QRect MenuItem::Row() const
{
    return QRect(0, Top - kHitMargin, Parent ? Parent->width() : 0, kItemPitch);
}

// A caption too large for its room is set a little smaller, down to a legible
// size, and only then cut with an ellipsis: the bar keeps its width and its
// rows their height.
namespace {

PrintedCaption fitCaptionNow(const QFont& font, const QString& caption, const QRect& room)
{
    // An empty caption still keeps a line's height under its icon.
    PrintedCaption fitted{caption, font, room, 0, QFontMetrics(font).height()};
    if (caption.isEmpty())
        return fitted;
    auto fits = [&] {
        const QSize need = QFontMetrics(fitted.font).size(Qt::TextSingleLine, fitted.text);
        fitted.width = need.width();
        fitted.height = need.height();
        return fitted.width <= room.width() && fitted.height <= room.height();
    };
    if (fits())
        return fitted;
    // A font of 13 pixels is retried at 12, 11, 10 and 9. One that is already 9 or smaller skips
    // the loop and is only cut.
    for (int size = QFontInfo(font).pixelSize() - 1; size >= 9; --size) {
        fitted.font.setPixelSize(size);
        if (fits())
            return fitted;
    }
    fitted.text = QFontMetrics(fitted.font).elidedText(caption, Qt::ElideRight, room.width());
    // Called for its measuring only: width and height must be those of the cut text, since the
    // caption is centred by them.
    fits();
    return fitted;
}

} // namespace

PrintedCaption fitCaption(const QFont& font, const QString& caption, const QRect& room)
{
    // The bar repaints its few captions often and unchanged: each is laid out
    // once for its font and room.
    static QHash<QString, PrintedCaption> fitted;
    // The room's size is part of the key but its position isn't, so equal captions on different
    // rows share an entry; that is why a hit gets the caller's room put in.
    const QString key = caption + QChar(0) + font.key() + QChar(0) + QString::number(room.width()) +
                        QLatin1Char('x') + QString::number(room.height());
    if (const auto it = fitted.constFind(key); it != fitted.constEnd()) {
        PrintedCaption c = *it;
        c.room = room;
        return c;
    }
    if (fitted.size() >= 256)
        fitted.clear();
    const PrintedCaption c = fitCaptionNow(font, caption, room);
    fitted.insert(key, c);
    return c;
}

void copyRows(const QImage& src, int srcTop, int height, QImage& dst, int dstTop)
{
    if (src.isNull() || dst.isNull() || height <= 0)
        return;
    // Clip both ends against both pictures.
    if (srcTop < 0) {
        height += srcTop;
        dstTop -= srcTop;
        srcTop = 0;
    }
    if (dstTop < 0) {
        height += dstTop;
        srcTop -= dstTop;
        dstTop = 0;
    }
    height = std::min({height, src.height() - srcTop, dst.height() - dstTop});
    if (height <= 0)
        return;
    // Counts four bytes per pixel, so both pictures must be in a 32-bit format; the narrower one
    // sets the width.
    const qsizetype bytes = qsizetype(std::min(src.width(), dst.width())) * qsizetype(sizeof(QRgb));
    // Moving rows down within one picture has to start at the last row, or a source row would be
    // overwritten before it is copied. Moving up needs the opposite order.
    if (&src == &dst && dstTop > srcTop) {
        for (int r = height - 1; r >= 0; --r)
            std::memmove(dst.scanLine(dstTop + r), src.constScanLine(srcTop + r), size_t(bytes));
    } else {
        for (int r = 0; r < height; ++r)
            std::memmove(dst.scanLine(dstTop + r), src.constScanLine(srcTop + r), size_t(bytes));
    }
}

// --- items and arrows --------------------------------------------------------

bool MenuItem::PaintButton(int t, int s, int c, int L)
{
    if (Index < t) {
        Displayed = false;
        return true;
    }
    if (!Parent || !Parent->ready())
        return false;
    Canvas& cv = *Parent;
    const int W = cv.width();
    const int r = Index - t + 1;
    // r is 1 for the first visible item. With c = 1 and a header height of 18 its icon starts at
    // 64 - 32 = 32, 14 pixels below the header, and the next one at 96.
    Top = kItemPitch * r + (c - 1) * ButtonHeight - 32;
    Left = W / 2 - 16;
    if (L < Top) {
        Displayed = false;
        return false;
    }
    const bool cut = L < Bottom();
    const int b = cut ? L : Bottom();
    CaptionY = Top + kCaptionBelowIcon;
    // The room is 64 - 36 - 6 - 1 = 21 pixels high. A caption that fills it ends the hit area at
    // Top + 32 + 21 + 5 = Top + 58, exactly where the next item's begins, so the two don't
    // overlap.
    Printed = fitCaption(cv.font, Caption, QRect(1, CaptionY, W - 2, kItemCaptionRoom));
    const QFontMetrics fm(Printed.font);
    const int captionHeight = Printed.height;
    Displayed = true;
    CaptionWhole = false;
    CaptionX = W / 2 - Printed.width / 2;
    HitRect = Rect{Left - kHitMargin, Top - kHitMargin, Right() + kHitMargin,
                   cut ? L : Bottom() + captionHeight + 5};
    BorderRect = Rect{Left - 2, Top - 2, Right() + 2, cut ? L : Bottom() + 2};

    // Copy the icon block from the cache, as far as it is visible.
    const int srcY = 2 * ButtonHeight + 32 * (r + s);
    const int h = cut ? b - Top : 32;
    for (int row = 0; row < h; ++row) {
        const int sy = srcY + row;
        const int dy = Top + row;
        if (sy < 0 || sy >= cv.cache.height() || dy < 0 || dy >= cv.menu.height())
            continue;
        const auto* from = reinterpret_cast<const QRgb*>(cv.cache.constScanLine(sy));
        auto* to = reinterpret_cast<QRgb*>(cv.menu.scanLine(dy));
        for (int x = 0; x < 32; ++x) {
            const int dx = Left + x;
            if (dx >= 0 && dx < W && x < cv.cache.width())
                to[dx] = from[x];
        }
    }
    if (cut)
        return false;

    QPainter p(&cv.menu);
    p.setFont(Printed.font);
    p.setPen(toQColor(sharedForeColor()));
    const bool whole = L > CaptionY + captionHeight;
    if (!whole)
        p.setClipRect(QRect(0, CaptionY, W, L - CaptionY));
    if (!Caption.isEmpty())
        p.drawText(CaptionX, CaptionY + fm.ascent(), Printed.text);
    CaptionWhole = whole;
    return whole;
}

void MenuItem::DrawBorder(int d)
{
    if (!Displayed || !Parent || Parent->menu.isNull())
        return;
    QImage& pic = Parent->menu;
    State = d;
    const auto [l, t, r, b] = BorderRect;
    // The border round a whole icon is 32 + 2 + 2 = 36 high. A cut one ends at the clip line, is
    // shorter, and gets no bottom side.
    const bool whole = b - t == 36;
    const unsigned sides = whole ? unsigned(AllSides) : unsigned(SideLeft | SideTop | SideRight);
    if (d == 1) {
        drawEdge(pic, l, t, r, b, RaisedOuter, sides);
    } else if (d == -1) {
        drawEdge(pic, l, t, r, b, SunkenInner, sides);
    } else if (whole) {
        PaintRect(pic, l, t, r - l, b - t, backColor(), true);
    } else {
        PaintLine(pic, l, t, r - 1, t, backColor());
        PaintLine(pic, l, t, l, b, backColor());
        PaintLine(pic, r - 1, t, r - 1, b, backColor());
    }
}

void Arrow::Show(int /*direction*/, int above, int below, int /*count*/)
{
    if (!Parent || Parent->menu.isNull())
        return;
    int x = Parent->width() - 6 - 16;
    int y = 0;
    if (ArrowType == 1) {
        if (above == 0)
            return;
        y = above * ButtonHeight + 6;
    } else {
        // PaintItems passes one more than the number of lower headers, which lifts the arrow clear
        // of them. At height 300, header height 18 and one lower header, y is 294 - 36 = 258 and
        // the arrow ends at 274, above the header at 282.
        y = (Parent->height() - 6) - ButtonHeight * below;
    }
    ArrowRect = Rect{x, y, x + 16, y + 16};
    if (x == 0)
        return;
    IsDisplayed = true;
    DrawBorder(1);
}

void Arrow::Hide()
{
    if (!IsDisplayed)
        return;
    if (Parent && !Parent->menu.isNull())
        PaintRect(Parent->menu, ArrowRect.left, ArrowRect.top, 16, 16, backColor(), false);
    IsDisplayed = false;
}

void Arrow::DrawBorder(int d)
{
    if (!IsDisplayed || !Parent || Parent->menu.isNull())
        return;
    QImage& pic = Parent->menu;
    const auto [l, t, r, b] = ArrowRect;
    {
        QPainter p(&pic);
        if (d == 1)
            p.drawPixmap(l, t, Bitmap);
        else
            p.drawPixmap(QRect(l + 1, t + 1, 15, 15), Bitmap);
    }
    drawEdge(pic, l, t, r, b, d == 1 ? Raised : Sunken, AllSides);
    EdgeState = d == 1 ? 1 : -1;
}

void VMenu::PaintItems(int s, int c, int L, int n)
{
    const int t = TopMenuItem();
    const bool a = Items.Paint(t, s, c, L);
    if (a)
        DownArrow.Hide();
    else
        DownArrow.Show(1, 0, n - c + 1, n);
    if (t < 2)
        UpArrow.Hide();
    else
        UpArrow.Show(1, c, 0, n);
}

// --- the whole surface ---------------------------------------------------------

int Menus::ItemsAreaBottom() const
{
    return (Menu ? Menu->height() : 0) - (Count() - MenuCur) * ButtonHeight;
}

// Counts the icons before the first visible item: those of the earlier menus, then those scrolled
// off in the current one. After menus of 3 and 4 items, with top item 2, that is 3 + 4 + 1 = 8;
// for a header height of 18, PaintButton then reads its first icon at row 36 + 32 * 9 = 324 of the
// cache.
int Menus::IconStartIndex()
{
    int s = 0;
    for (int k = 1; k < MenuCur; ++k)
        if (VMenu* menu = Item(k))
            s += menu->MenuItemCount();
    if (VMenu* current = Item(MenuCur))
        s += current->TopMenuItem() - 1;
    return s;
}

void Menus::PlaceHeaders()
{
    if (!Menu)
        return;
    for (int k = 1; k <= Count(); ++k)
        Item(k)->setButtonTop(headerRow(k).top());
}

void Menus::PaintCurrentItems()
{
    VMenu* current = Item(MenuCur);
    if (!current)
        return;
    const int s = IconStartIndex();
    current->PaintItems(s, MenuCur, ItemsAreaBottom(), Count());
}

void Menus::PaintHeaders()
{
    if (!Menu)
        return;
    Canvas& cv = *Menu;
    if (NumberOfMenusChanged) {
        if (!cv.menu.isNull())
            cv.menu.fill(toQColor(sharedBackColor()));
        NumberOfMenusChanged = false;
    }
    const int n = Count();
    if (n == 0 || !cv.ready())
        return;
    const int W = cv.width();
    QPainter p(&cv.menu);
    p.setPen(ButtonTextColor);
    auto header = [&](int k) {
        const PrintedCaption caption = headerCaption(k);
        copyRows(cv.cache, 0, ButtonHeight, cv.menu, caption.room.top() - 2);
        if (!caption.text.isEmpty()) {
            p.setFont(caption.font);
            p.drawText(W / 2 - caption.width / 2, caption.room.top() + QFontMetrics(caption.font).ascent(),
                       caption.text);
        }
    };
    for (int k = 1; k <= std::min(MenuCur, n); ++k)
        header(k);
    for (int k = n; k >= MenuCur + 1; --k)
        header(k);
}

QRect Menus::headerRow(int k) const
{
    const int W = Menu ? Menu->width() : 0;
    const int H = Menu ? Menu->height() : 0;
    // With four menus, the second open, height 300 and header height 18, headers 1 and 2 stand at
    // 0 and 18, headers 3 and 4 at 264 and 282.
    const int top = k <= MenuCur ? (k - 1) * ButtonHeight : H - (Count() - k + 1) * ButtonHeight;
    return QRect(0, top, W, ButtonHeight);
}

PrintedCaption Menus::headerCaption(int k) const
{
    const VMenu* menu = Item(k);
    return fitCaption(Menu ? Menu->font : QFont(), menu ? menu->Caption : QString(),
                      headerRow(k).adjusted(2, 2, -2, 0));
}

void Menus::Paint()
{
    // Ending a running animation passes through endPaint, which sets PrevMenuCur to MenuCur.
    // Unless onAnimationEnd changes MenuCur, the headers are then painted in place without a new
    // slide.
    finishAnimation();
    if (PrevMenuCur == 0)
        PrevMenuCur = MenuCur;
    if (PrevMenuCur == MenuCur)
        PaintHeaders();
    else
        SlideMenus(PrevMenuCur < MenuCur ? 1 : -1);
    // A slide that was just set up gets its endPaint when it ends; calling it here would draw the
    // new items over the old ones before they have moved.
    if (!m_anim)
        endPaint();
}

void Menus::endPaint()
{
    PaintCurrentItems();
    PlaceHeaders();
    PrevMenuCur = MenuCur;
}

void Menus::SlideMenus(int direction)
{
    // Nothing to slide: the headers are painted in place (the surface keeps
    // what was drawn, so it must not keep menus that are gone).
    if (Count() == 0 || !Menu || !Menu->ready()) {
        PaintHeaders();
        return;
    }
    const int H = Menu->height();
    const int n = Count();
    const int p = PrevMenuCur;
    const int c = MenuCur;
    const int BH = ButtonHeight;
    Animation a;
    a.oldL = H - (n - p) * BH;
    if (direction > 0) {
        a.kind = Kind::SlideLater;
        a.y0 = p * BH;
        a.newL = H - (n - c) * BH;
        // Headers p + 1 to c travel up from oldL to y0, a row per step and the last row in the
        // closing copy. At height 300 with three menus, header height 18, going from 1 to 2: y0 =
        // 18, oldL = 264 and J = 245, so the header moves 246 rows.
        a.J = std::max(a.oldL - a.y0 - 1, 1);
    } else {
        a.kind = Kind::SlideEarlier;
        a.y0 = c * BH;
        // Headers c + 1 to p, together d rows high, travel down until they end at oldL. In the
        // same bar from 2 to 1, oldL = 282 and J = 282 - 36 = 246, which brings the header from 18
        // to 264.
        a.J = std::max(a.oldL - p * BH, 1);
        a.d = (p - c) * BH;
    }
    // Steps 1 to J, then the closing copy.
    a.last = a.J + 1;
    m_anim = a;
}

void Menus::ScrollItemsUp()
{
    finishAnimation();
    VMenu* current = Item(MenuCur);
    if (!current)
        return;
    // The index changes before the animation, since the steps only shift rows already painted and
    // endPaint draws the items from the new index.
    current->setTopMenuItem(current->TopMenuItem() - 1);
    current->HideButton(1, 0);
    startScroll(Kind::ScrollUp);
}

void Menus::ScrollItemsDown()
{
    finishAnimation();
    VMenu* current = Item(MenuCur);
    if (!current)
        return;
    current->setTopMenuItem(current->TopMenuItem() + 1);
    current->HideButton(0, 0);
    startScroll(Kind::ScrollDown);
}

void Menus::startScroll(Kind kind)
{
    if (Count() == 0 || !Menu || !Menu->ready())
        return;
    Animation a;
    a.kind = kind;
    a.y0 = MenuCur * ButtonHeight;
    a.newL = ItemsAreaBottom();
    // 32 steps of 2 rows make 64, the distance between two items, so the shifted picture ends
    // where endPaint repaints it.
    a.last = 32;
    m_anim = a;
}

void Menus::runStep(Animation& a)
{
    QImage& surface = Menu->menu;
    const QImage& cache = Menu->cache;
    const int strip = stripRow(ButtonHeight);
    const int j = a.step;
    switch (a.kind) {
    case Kind::SlideLater:
        if (j == 1) {
            copyRows(surface, a.y0 + 1, a.newL - (a.y0 + 1), surface, a.y0);
            copyRows(cache, strip, 1, surface, a.newL - 1);
        } else if (j <= a.J) {
            copyRows(surface, a.y0 + 1, (a.newL - j + 2) - (a.y0 + 1), surface, a.y0);
        } else {
            copyRows(surface, a.oldL - a.J, a.newL - a.y0 - a.J, surface, a.y0);
        }
        break;
    case Kind::SlideEarlier:
        if (j == 1) {
            copyRows(surface, a.y0, a.oldL - 1 - a.y0, surface, a.y0 + 1);
            copyRows(cache, strip, 1, surface, a.y0);
        } else if (j <= a.J) {
            copyRows(surface, a.y0 + j - 2, a.oldL - a.y0 - j + 1, surface, a.y0 + j - 1);
        } else {
            copyRows(surface, a.y0 + a.J - 1, a.d + 1, surface, a.oldL - a.d - 1);
        }
        break;
    case Kind::ScrollUp:
        copyRows(surface, a.y0, a.newL - a.y0 - 2, surface, a.y0 + 2);
        copyRows(cache, strip, 2, surface, a.y0);
        break;
    case Kind::ScrollDown:
        copyRows(surface, a.y0 + 2, a.newL - a.y0, surface, a.y0);
        copyRows(cache, strip, 2, surface, a.newL - 2);
        break;
    }
}

bool Menus::stepAnimation()
{
    if (!m_anim)
        return false;
    if (Menu && Menu->ready())
        runStep(*m_anim);
    ++m_anim->step;
    if (m_anim->step <= m_anim->last) {
        if (onFrame)
            onFrame();
        return true;
    }
    // Reset first, so that animating() is already false in endPaint and when the callbacks below
    // begin, and a callback can start the next animation.
    m_anim.reset();
    endPaint();
    if (onFrame)
        onFrame();
    if (onAnimationEnd)
        onAnimationEnd();
    return false;
}

void Menus::finishAnimation()
{
    // A loop because onAnimationEnd may start another animation, which is then run to its end too.
    // onFrame isn't called for these steps.
    while (m_anim) {
        if (Menu && Menu->ready())
            runStep(*m_anim);
        if (++m_anim->step > m_anim->last) {
            m_anim.reset();
            endPaint();
            if (onAnimationEnd)
                onAnimationEnd();
        }
    }
}

} // namespace faltari::detail
