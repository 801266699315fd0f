#pragma once

#include <QString>

#include <functional>

namespace velmora::tikora {

// Stores one auction for the clock: `ownSteps` (the auction's own watcher
// writes) and the copy of its reminder row land together or not at all. A
// failure is reported once, after the store is undone: retry stores anew;
// "next" stores it as the step that failed goes on (a value of its row that
// cannot be read is copied empty, as for any other row), or, when that step
// has no handler of its own, leaves the store out. False when the user left
// (or ended). The other flagged auctions are not part of it: copy them
// afterwards, so that a bad row of another auction never undoes or blocks
// this one.
bool storeForClock(const QString& Artikelnummer, const std::function<void()>& ownSteps);

} // namespace velmora::tikora
