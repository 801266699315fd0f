#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace faltari::detail {

// Right and bottom are exclusive.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};

// The drawing surface (what the user sees) and the cache picture beside it.
struct Canvas
{
    QImage menu;
    QImage cache;
    QFont font;
    int width() const { return menu.width(); }
    int height() const { return menu.height(); }
    bool ready() const { return !menu.isNull() && !cache.isNull(); }
};

// A caption as it is printed: the font that fits its room (set smaller when
// the desktop's is too large for it), the text, cut with an ellipsis only when
// no legible size fits, and the room, in surface coordinates.
struct PrintedCaption
{
    QString text;
    QFont font;
    QRect room;
    int width = 0;
    int height = 0;
};

// Fits `caption` into `room`, printed from its top and centred across it.
PrintedCaption fitCaption(const QFont& font, const QString& caption, const QRect& room);

class Arrow
{
public:
    QPixmap Bitmap;
    Canvas* Parent = nullptr;
    int ArrowType = 1;
    int ButtonHeight = 18;
    bool IsDisplayed = false;
    Rect ArrowRect;
    int EdgeState = 0;
    bool Pressed = false;

    void Show(int direction, int above, int below, int count);
    void Hide();
    void DrawBorder(int d);
    bool HitTest(int phase, int x, int y);
};

class MenuItem
{
public:
    QString Caption;
    int Index = 0;
    QPixmap Button;
    QString Key;
    QString Tag;
    QString PictureURL;
    int ButtonHeight = 18;
    Canvas* Parent = nullptr;
    int Left = 0;
    int Top = 0;
    int Right() const { return Left + 32; }
    int Bottom() const { return Top + 32; }
    int State = 0;
    int CaptionX = 0;
    int CaptionY = 0;
    PrintedCaption Printed;
    // The band the item stands in, from its hit area's top to the next item's.
    QRect Row() const;
    // The caption stands whole above the clip line.
    bool CaptionWhole = false;
    bool Displayed = false;
    Rect HitRect;
    Rect BorderRect;
    bool Pressed = false;

    bool PaintButton(int t, int s, int c, int L);
    void DrawBorder(int d);
    bool HitTest(int phase, int x, int y);
};

class MenuItems
{
public:
    int PressedIndex = 0;

    MenuItem* Add(const QString& caption, int index, int buttonHeight, const QPixmap& icon);
    void Delete(int index);
    MenuItem* Item(int index) const;
    int Count() const { return int(m_items.size()); }
    bool Paint(int t, int s, int c, int L);
    // `armOnPress` false: a press that only sinks the item and can never
    // become a click (the second press of a double click).
    int MouseProcess(int phase, int x, int y, bool armOnPress = true);

private:
    std::vector<std::unique_ptr<MenuItem>> m_items;
};

class VMenu
{
public:
    VMenu(Canvas* surface, int buttonHeight);

    QString Caption;
    int Index = 0;
    Canvas* Control = nullptr;
    int ButtonHeight = 18;
    MenuItems Items;
    Arrow UpArrow;
    Arrow DownArrow;
    int ButtonTop = 0;
    Rect ButtonRect;
    int ArrowPress[2] = {0, 0};

    int TopMenuItem();
    void setTopMenuItem(int t);
    void setButtonTop(int t);

    MenuItem* AddMenuItem(const QString& caption, int index, const QPixmap& icon);
    void DeleteMenuItem(int index) { Items.Delete(index); }
    int MenuItemCount() const { return Items.Count(); }
    MenuItem* MenuItemItem(int index) const { return Items.Item(index); }
    void HideButton(int which, int n);
    void PaintItems(int s, int c, int L, int n);
    bool IsMenuSelected(int x, int y) const { return ButtonRect.contains(x, y); }
    int MouseProcessForArrows(int phase, int x, int y);

private:
    int m_topMenuItem = 1;
};

// The menu collection with its painting, animations and pointer handling.
class Menus
{
public:
    Canvas* Menu = nullptr;
    int ButtonHeight = 18;
    int MenuCur = 0;
    int PrevMenuCur = 0;
    bool NumberOfMenusChanged = false;
    // Header caption colour.
    QColor ButtonTextColor;
    // Called after each animation frame and when an animation ends.
    std::function<void()> onFrame;
    std::function<void()> onAnimationEnd;

    VMenu* Add(const QString& caption, int index, Canvas* surface);
    void Delete(int index);
    VMenu* Item(int index) const;
    int Count() const { return int(m_menus.size()); }
    int TotalMenuItems() const;

    void Paint();
    void PaintHeaders();
    // Header k's row: the first MenuCur at the top, the others at the bottom.
    QRect headerRow(int k) const;
    // Header k's caption where PaintHeaders prints it.
    PrintedCaption headerCaption(int k) const;
    void ScrollItemsUp();
    void ScrollItemsDown();
    void PaintCurrentItems();
    int ItemsAreaBottom() const;
    int IconStartIndex();
    void PlaceHeaders();

    int MouseProcess(int phase, int x, int y, int& hit, bool armOnPress = true);
    int IsMenuButtonClicked(int x, int y) const;

    bool animating() const { return m_anim.has_value(); }
    // One frame; false once the animation has ended.
    bool stepAnimation();
    // Runs what is left of the animation at once.
    void finishAnimation();

private:
    enum class Kind { SlideLater, SlideEarlier, ScrollUp, ScrollDown };
    struct Animation
    {
        Kind kind;
        int step = 1;
        int last = 0;
        int y0 = 0;
        int oldL = 0;
        int newL = 0;
        int J = 1;
        int d = 0;
    };
    void SlideMenus(int direction);
    void startScroll(Kind kind);
    void runStep(Animation& a);
    void endPaint();

    std::vector<std::unique_ptr<VMenu>> m_menus;
    std::optional<Animation> m_anim;
};

// Row copies within one picture (overlap allowed) or between two, clipped to both.
void copyRows(const QImage& src, int srcTop, int height, QImage& dst, int dstTop);

} // namespace faltari::detail
