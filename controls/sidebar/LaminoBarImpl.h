#pragma once

#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/SidebarModel.h"

#include <QPointF>
#include <QTimer>

#include <optional>

class QNetworkAccessManager;

namespace faltari {

struct LaminoBar::Impl
{
    detail::Canvas canvas;
    detail::Menus menus;
    QPixmap upBitmap;
    QPixmap downBitmap;
    // One animation frame per turn of the event loop, each shown before the next.
    QTimer frameTimer;
    // A move that arrived during an animation, handled when it ends.
    std::optional<QPoint> pendingMove;
    QNetworkAccessManager* network = nullptr;

    detail::MenuItem* currentItem(int menuCur, int itemCur) const
    {
        detail::VMenu* menu = menus.Item(menuCur);
        return menu ? menu->MenuItemItem(itemCur) : nullptr;
    }
};

} // namespace faltari
