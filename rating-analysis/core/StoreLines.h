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

struct StoredLines
{
    int rows = 0;
    // Every batch was stored and the step was not left: the rest of the
    // marketplace's count may be made up with placeholders.
    bool complete = true;
};

// The store steps of frmAnzeige's Command7_Click and saveTemp, which register
// for them: these register nothing of their own.

// Writes downloaded rating lines as rows of `owner`, one transaction per page
// of 200 lines. A line that cannot be split is reported under
// `module`/`procedure`; the answer retries, skips it or leaves the step. A
// batch is stored whole or not at all: a row the engine refused undoes it and
// is reported there too (retry, skip the batch, leave). Empty members become
// "???".
StoredLines storeOwnLines(RatingStore& store, const QStringList& lines, const QString& owner,
                          const StoreProgress& progress = {});
// A search's lines in place of `owner`'s rows of BewertungenTemp, as above but
// whole or not at all: lines without "#//#" are skipped; once every batch is
// stored the owner's earlier rows are deleted, else the batches stored are, and
// the owner keeps the earlier rows as they were (rows 0, not complete). The
// store ends at the first batch not stored.
StoredLines replaceTempLines(RatingStore& store, const QStringList& lines, const QString& owner,
                             const StoreProgress& progress = {});

// Tops the owner's rows up to `onlineCount` with placeholder rows (ratings the
// marketplace counts but did not deliver), all or none; a refused row is
// reported as the store step's. Returns the rows added.
int addPlaceholders(RatingStore& store, const QString& owner, long onlineCount);

} // namespace velmora::rating
