#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every text of a window stands whole, in whatever font the desktop hands
// the program: checked over a table of windows and a table of fonts.
namespace velmora::test {

struct FontCase
{
    std::string name;
    QFont font;
};

// Qt's default font as the program found it at start, then DejaVu Sans and
// Liberation Sans at 10, 11, 12, 14 and 14 bold.
std::vector<FontCase> desktopFontCases();

struct WindowCase
{
    std::string name;
    // Opens the window in the desktop font of the moment; the sweep shows it
    // if the opener did not.
    std::function<std::unique_ptr<QWidget>()> open;
};

// The texts under `top` (itself included) that do not stand whole: wider or
// taller than the room their control or paint code gives them, running past
// a parent's edge, or overlapping another text; and a widget that paints
// its texts itself but shows none of them whole. One line each, empty when
// every text is whole.
std::vector<std::string> cutTexts(const QWidget& top);

// Opens every window in every desktop font and adds a failure for each cut
// text, naming window and font. Run on a laptop's desk by
// velmora_desk_sweep ($VELMORA_DESK_SWEEP names the run), it opens every
// window once, at the desk's font scale and font, and adds a failure besides
// for a frame or a button that leaves the work area the window manager
// keeps, and for a button cut by its window's edge.
void sweepFonts(const std::vector<WindowCase>& windows);

// Whether the sweep runs on a laptop's desk: a window opens there as the
// program opens it, as large as the program makes it.
bool onLaptopDesk();

} // namespace velmora::test
