#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the list's icon numbers (1 to 9) and the program's icon.
namespace velmora::watcher::ui {

QPixmap auctionIcon(long number, int size = 16);
QIcon programIcon();

} // namespace velmora::watcher::ui
