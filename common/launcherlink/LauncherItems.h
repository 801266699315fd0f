#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The launcher's text items, one per tool, and the text each holds from the
// launcher's start until it is first written.
namespace velmora::link {

// Item name and its start text, in the launcher's order.
QList<std::pair<QString, QString>> launcherItems();
// The start text of an item (names compare without regard to case); nothing
// for a name that is not one of the launcher's items.
std::optional<QString> startTextOf(const QString& item);

} // namespace velmora::link
