#pragma once

#include <QString>

// The marks a refresh sets on the member's row of an item that ended or that
// the marketplace no longer knows. No row, no change.
namespace velmora::watcher {

bool save_bBeendet(const QString& Artikelnummer);
bool save_bebaycancel(const QString& Artikelnummer, bool checked);
// The stored end becomes the present moment.
bool save_setEndet(const QString& Artikelnummer);

} // namespace velmora::watcher
