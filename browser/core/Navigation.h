#pragma once

#include "browser/core/SurfanoSettings.h"

#include <QString>
#include <QStringList>

// The browser's navigation rules that need no window: the first page chosen
// from the command line, the address history and the hand-over targets.
namespace velmora::browser {

enum class FirstPage { Home, Address, Paste };

// Empty: the home address; containing "HTML" (with case): paste mode;
// anything else is the address.
FirstPage firstPageOf(const QString& commandLine);

// The history after a page title arrived at `address`: the address moves to
// the top, at most nine entries, and the last entry stays while position 8 is
// replaced. False (unchanged) while the address holds the redirect prefix.
bool updateHistory(QStringList& entries, const QString& address);

// The installed hand-over targets in their order.
QStringList targetNames(const Settings& s);

// The item page address of a result row.
QString itemAddress(const QString& sArtikelURL, const QString& nr);

} // namespace velmora::browser
