#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::rating {

class RatingStore;

struct StoreProgress
{
    std::function<void(int)> setMax;
    std::function<void(int)> setValue;
    // Lets pending events run between lines (the other-member store does).
    std::function<void()> yield;
};

// Writes downloaded rating lines as rows of `owner`, one transaction per page
// of 200 lines. A line that cannot be split is reported under
// `module`/`procedure`; the answer retries, skips it or leaves the step.
// Empty members become "???". Returns the rows stored.
int storeOwnLines(RatingStore& store, const QStringList& lines, const QString& owner,
                  const StoreProgress& progress = {});
// The same into BewertungenTemp; lines without "#//#" are skipped.
int storeTempLines(RatingStore& store, const QStringList& lines, const QString& owner,
                   const StoreProgress& progress = {});

// Tops the owner's rows up to `onlineCount` with placeholder rows (ratings the
// marketplace counts but did not deliver). Returns the rows added.
int addPlaceholders(RatingStore& store, const QString& owner, long onlineCount);

} // namespace velmora::rating
