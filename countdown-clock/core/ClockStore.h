#pragma once

#include <QString>

#include <functional>

namespace velmora::tikora {

// Stores one auction for the clock: `ownSteps` (the auction's own watcher
// writes) and the copy of its reminder row land together or not at all. A step
// that fails is passed up to the caller's guard, which reports it once after
// the store is undone. The other flagged auctions are not part of it: copy
// them afterwards, so that a bad row of another auction never undoes or blocks
// this one.
void storeForClock(const QString& Artikelnummer, const std::function<void()>& ownSteps);

} // namespace velmora::tikora
