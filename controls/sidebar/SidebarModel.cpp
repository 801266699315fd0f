/*
 * Keeps the menus, their items and their scroll arrows, and turns mouse events into results. The
 * phase is -1 for a press, 0 for a move and 1 for a release. Menus::MouseProcess tries the headers
 * on a press, then the current menu's items, then its arrows, and the HitTest methods redraw
 * borders on the way. An item or arrow click needs press and release on the same element,
 * remembered between calls in PressedIndex and ArrowPress. Item() looks up by position from 1,
 * while hit tests report the Index given to Add.
 */
#include "controls/sidebar/SidebarModel.h"

namespace faltari::detail {

namespace {

// Collections insert as the host's numbering asks: empty or next number at the
// end, number 1 at the front, otherwise after position index - 1.
template <typename T>
T* insertNumbered(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> obj, int index)
{
    // The list takes ownership, and this pointer stays valid when others are inserted, because
    // only the unique_ptrs move. With three elements, index 3 inserts before the third, while 0 or
    // 9 appends.
    T* raw = obj.get();
    const int count = int(list.size());
    if (list.empty() || index == count + 1)
        list.push_back(std::move(obj));
    else if (index == 1)
        list.insert(list.begin(), std::move(obj));
    else if (index - 1 >= 1 && index - 1 <= count)
        list.insert(list.begin() + (index - 1), std::move(obj));
    else
        list.push_back(std::move(obj));
    return raw;
}

template <typename T> void deleteNumbered(std::vector<std::unique_ptr<T>>& list, int index)
{
    if (index >= 1 && index <= int(list.size()))
        list.erase(list.begin() + (index - 1));
}

} // namespace

// --- items -----------------------------------------------------------------

MenuItem* MenuItems::Add(const QString& caption, int index, int buttonHeight, const QPixmap& icon)
{
    auto item = std::make_unique<MenuItem>();
    item->Caption = caption;
    item->Index = index;
    item->ButtonHeight = buttonHeight;
    item->Button = icon;
    return insertNumbered(m_items, std::move(item), index);
}

void MenuItems::Delete(int index)
{
    deleteNumbered(m_items, index);
}

MenuItem* MenuItems::Item(int index) const
{
    if (index < 1 || index > int(m_items.size()))
        return nullptr;
    return m_items[size_t(index - 1)].get();
}

bool MenuItems::Paint(int t, int s, int c, int L)
{
    bool result = false;
    for (auto& item : m_items)
        result = item->PaintButton(t, s, c, L);
    return result;
}

int MenuItems::MouseProcess(int phase, int x, int y, bool armOnPress)
{
    int result = 0;
    // Only the press that starts on an item may make its release a click.
    if (phase == -1)
        PressedIndex = 0;
    // There is no early exit, because HitTest also takes the border off items the pointer has
    // left. A press on item 2 released over item 3 compares 3 with 2 and returns 0.
    for (auto& item : m_items) {
        if (!item->HitTest(phase, x, y))
            continue;
        if (phase != 1)
            result = item->Index;
        else if (item->Index == PressedIndex)
            result = item->Index;
        if (phase == -1 && armOnPress)
            PressedIndex = item->Index;
    }
    if (phase == 1)
        PressedIndex = 0;
    return result;
}

// Asks for border -1 on a press, 1 under the pointer and 0 elsewhere, and draws only when State
// calls for a change. An item that is not displayed cannot be hit.
bool MenuItem::HitTest(int phase, int x, int y)
{
    if (!Displayed)
        return false;
    if (HitRect.contains(x, y)) {
        if (phase == 1) {
            if (State == -1 || State == 0)
                DrawBorder(1);
            Pressed = false;
        } else if (phase == -1) {
            if (State != -1) {
                DrawBorder(-1);
                Pressed = true;
            }
        } else if (State == 0) {
            DrawBorder(Pressed ? -1 : 1);
        }
        return true;
    }
    // A move off the item keeps Pressed, so dragging back with the button held draws it pressed
    // again; a press or release elsewhere clears it.
    if (phase != 0)
        Pressed = false;
    if (State != 0)
        DrawBorder(0);
    return false;
}

// --- menus -----------------------------------------------------------------

VMenu::VMenu(Canvas* surface, int buttonHeight)
{
    // The canvas is borrowed. LaminoBar::Impl declares it before the menus, so it is destroyed
    // after them.
    Control = surface;
    UpArrow.Parent = surface;
    DownArrow.Parent = surface;
    UpArrow.ArrowType = 1;
    DownArrow.ArrowType = -1;
    ButtonHeight = buttonHeight;
    UpArrow.ButtonHeight = buttonHeight;
    DownArrow.ButtonHeight = buttonHeight;
}

int VMenu::TopMenuItem()
{
    if (m_topMenuItem == 0)
        m_topMenuItem = 1;
    return m_topMenuItem;
}

void VMenu::setTopMenuItem(int t)
{
    if (t != 0)
        m_topMenuItem = t;
}

void VMenu::setButtonTop(int t)
{
    ButtonTop = t;
    // The width is taken at the time of the call, so the rectangle has to be set again after the
    // canvas changes width. With t = 36 and a height of 18 it ends at 54.
    ButtonRect = Rect{0, t, Control ? Control->width() : 0, t + ButtonHeight};
}

MenuItem* VMenu::AddMenuItem(const QString& caption, int index, const QPixmap& icon)
{
    MenuItem* item = Items.Add(caption, index, ButtonHeight, icon);
    item->Parent = Control;
    return item;
}

void VMenu::HideButton(int which, int /*n*/)
{
    if (which == 1)
        UpArrow.Hide();
    else
        DownArrow.Hide();
}

// Entry 0 is the down arrow, entry 1 the up arrow. A press stores -1, moves leave it there, and a
// release on the same arrow returns 100 for up or -100 for down; a release elsewhere clears it.
int VMenu::MouseProcessForArrows(int phase, int x, int y)
{
    int result = 0;
    Arrow* arrows[2] = {&DownArrow, &UpArrow};
    for (int k = 0; k < 2; ++k) {
        const bool h = arrows[k]->HitTest(phase, x, y);
        if (h) {
            if (phase == 1) {
                if (ArrowPress[k] == -1)
                    result = k == 1 ? 100 : -100;
                ArrowPress[k] = 1;
            } else if (phase == -1) {
                ArrowPress[k] = -1;
            } else if (ArrowPress[k] != -1) {
                ArrowPress[k] = 0;
            }
        } else if (phase == 1) {
            ArrowPress[k] = 1;
        }
    }
    return result;
}

// Unlike an item, an arrow goes back to border 1, not 0, when the pointer leaves. Pressed survives
// such a move, so coming back draws it pressed again.
bool Arrow::HitTest(int phase, int x, int y)
{
    if (!IsDisplayed)
        return false;
    if (ArrowRect.contains(x, y)) {
        if (phase == 1) {
            if (EdgeState == -1)
                DrawBorder(1);
            Pressed = false;
        } else if (phase == -1) {
            if (EdgeState != -1)
                DrawBorder(-1);
            Pressed = true;
        } else if (EdgeState == 1 && Pressed) {
            DrawBorder(-1);
        }
        return true;
    }
    if (phase == 1) {
        Pressed = false;
    } else if (phase == -1) {
        if (EdgeState == -1)
            DrawBorder(1);
        Pressed = false;
    } else if (EdgeState == -1) {
        DrawBorder(1);
    }
    return false;
}

VMenu* Menus::Add(const QString& caption, int index, Canvas* surface)
{
    // The menu copies ButtonHeight, so a later change reaches only menus added after it.
    auto menu = std::make_unique<VMenu>(surface, ButtonHeight);
    menu->Caption = caption;
    menu->Index = index;
    return insertNumbered(m_menus, std::move(menu), index);
}

void Menus::Delete(int index)
{
    deleteNumbered(m_menus, index);
}

VMenu* Menus::Item(int index) const
{
    if (index < 1 || index > int(m_menus.size()))
        return nullptr;
    return m_menus[size_t(index - 1)].get();
}

int Menus::TotalMenuItems() const
{
    int total = 0;
    for (const auto& menu : m_menus)
        total += menu->MenuItemCount();
    return total;
}

int Menus::IsMenuButtonClicked(int x, int y) const
{
    for (const auto& menu : m_menus)
        if (menu->IsMenuSelected(x, y))
            return menu->Index;
    return 0;
}

// hit tells what happened: 1 for a header pressed, 2 for an item clicked, 3 or 4 for a scroll up
// or down. It is written only in those cases, so callers pass it in as 0.
int Menus::MouseProcess(int phase, int x, int y, int& hit, bool armOnPress)
{
    int result = 0;
    if (phase == -1) {
        result = IsMenuButtonClicked(x, y);
        if (result != 0)
            hit = 1;
    }
    VMenu* current = Item(MenuCur);
    if (!current)
        return result;
    // A press on a header is not passed on to the items, so it arms none of them.
    if (result == 0) {
        const int r = current->Items.MouseProcess(phase, x, y, armOnPress);
        if (phase == 1 && r > 0) {
            hit = 2;
            result = r;
        }
    }
    // Checked last: a clicked arrow replaces hit 2 with 3 or 4, so an item beneath it is not
    // reported as clicked.
    const int arrow = current->MouseProcessForArrows(phase, x, y);
    if (arrow == 100) {
        ScrollItemsUp();
        hit = 3;
    } else if (arrow == -100) {
        ScrollItemsDown();
        hit = 4;
    }
    return result;
}

} // namespace faltari::detail
