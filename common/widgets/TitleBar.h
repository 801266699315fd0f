#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QWidget;

// The title bar is the window manager's: it draws the caption in its theme's
// font, which Qt cannot ask for, beside the window icon and three buttons, and
// cuts the caption short where the window is too narrow. A small dialog sized
// only for its controls loses its caption that way.
namespace velmora::widgets {

// The estimate of the bar's font: bold sans at 9 points. Openbox's default
// theme draws 8 points bold in the same sans, Xfce's 9 points bold.
QFont titleBarFont();

// Room of the bar besides the caption: four places of 24 pixels (window icon,
// minimise, maximise, close) and 8 pixels at either end.
inline constexpr int kTitleBarFurniture = 4 * 24 + 2 * 8;

// The least width of a window whose title bar shows `caption` whole.
int titleBarWidth(const QString& caption);

// Fixes `dialog` at `size`, made wider where its caption needs it. Placed
// controls keep their places to one another, moved by half the added width so
// that they stay centred: call it once they are placed.
void setFixedDialogSize(QWidget& dialog, QSize size);

} // namespace velmora::widgets
