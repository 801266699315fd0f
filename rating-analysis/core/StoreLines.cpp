#include "rating-analysis/core/StoreLines.h"

#include "rating-analysis/core/DownloadShared.h"
#include "rating-analysis/core/RatingStore.h"

#include "common/basic/Conversions.h"
#include "common/data/UserData.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::rating {

namespace {

struct Row
{
    int kind;
    QStringList f;
};

// The kind as a whole number; 13 for a text that is none.
int kindOf(const QString& text)
{
    return errors::converted([&] {
        const auto n = basic::toNumber(text);
        if (!n)
            basic::failTypeMismatch();
        return int(basic::CInt(*n));
    });
}

// Runs `rows` (the inserts of one batch) in a transaction of its own. A row
// the engine refused undoes the whole batch, and the failure is reported under
// `module`/`procedure`: retry runs the batch again, next skips it, leave stops.
template <class Rows>
errors::Handled storeBatch(RatingStore& store, const char* module, const char* procedure,
                           Rows&& rows)
{
    return errors::runHandled(module, procedure, [&] {
        store.takeFailedWrite();
        db::Transaction tx(store.db());
        rows([&](bool stored) {
            if (!stored)
                if (auto failed = store.takeFailedWrite())
                    throw *failed;
            return stored;
        });
        tx.commit();
    });
}

// With `wholeOnly` a batch that is not stored ends the store: nothing of it
// will be kept, so later batches would be stored (and reported) for nothing.
// `lines` is the store's own (shared, not copied): a download started while
// it yields or reports empties the program's list, not this one.
template <class Insert>
StoredLines storeLines(RatingStore& store, const QStringList lines, bool skipUnsplit,
                       bool wholeOnly, const StoreProgress& progress, const char* module,
                       const char* procedure, Insert&& insert)
{
    if (progress.setMax)
        progress.setMax(lines.isEmpty() ? 2 : int(lines.size()));
    StoredLines result;
    bool left = false;
    for (qsizetype start = 0; start < lines.size() && !left; start += kPageRows) {
        const qsizetype end = qMin(lines.size(), start + kPageRows);
        QList<Row> rows;
        for (qsizetype i = start; i < end && !left; ++i) {
            const QString& line = lines.at(i);
            if (skipUnsplit && !line.contains(QStringLiteral("#//#")))
                continue;
            const auto handled = errors::runHandled(module, procedure, [&] {
                QStringList f = splitLine(line);
                if (f[4].isEmpty())
                    f[4] = QStringLiteral("???");
                rows.append({kindOf(f[0]), f});
            });
            left = handled == errors::Handled::Leave;
        }
        int batch = 0;
        const auto handled = storeBatch(store, module, procedure, [&](auto&& checked) {
            batch = 0;
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const Row& row = rows.at(r);
                if (checked(insert(row.kind, row.f, long(start + r + 1))))
                    ++batch;
            }
        });
        if (handled == errors::Handled::Done) {
            result.rows += batch;
        } else {
            result.complete = false;
            left = left || wholeOnly || handled == errors::Handled::Leave;
        }
        for (qsizetype i = start; i < end; ++i) {
            if (progress.setValue)
                progress.setValue(int(i + 1));
            if (progress.yield)
                progress.yield();
        }
    }
    if (left)
        result.complete = false;
    return result;
}

} // namespace

StoredLines storeOwnLines(RatingStore& store, const QStringList& lines, const QString& owner,
                          const StoreProgress& progress)
{
    return storeLines(store, lines, false, false, progress, "frmAnzeige", "Command7_Click",
                      [&](int kind, const QStringList& f, long i) {
                          return store.save_Bewerungen(kind, f[1], f[2], f[3], f[4], f[5], owner,
                                                       i);
                      });
}

StoredLines replaceTempLines(RatingStore& store, const QStringList& lines, const QString& owner,
                             const StoreProgress& progress)
{
    constexpr const char* module = "frmAnzeige";
    constexpr const char* procedure = "saveTemp";
    const auto done = [&](auto&& step) {
        return errors::runHandled(module, procedure, step) == errors::Handled::Done;
    };
    // The member's earlier rows lie at or below the mark, the search's above
    // it. Each batch commits on its own, so that no write transaction spans
    // the yields or a report; the earlier rows go once all batches are in.
    qint64 mark = 0;
    if (!done([&] { mark = store.lastTempRow(); }))
        return {0, false};
    const StoredLines stored = storeLines(store, lines, true, true, progress, module, procedure,
                                          [&](int kind, const QStringList& f, long i) {
                                              return store.save_BewertungenTemp(
                                                  kind, f[1], f[2], f[3], f[4], f[5], owner, i);
                                          });
    if (stored.complete && done([&] { store.deleteTempRowsUpTo(owner, mark); }))
        return stored;
    done([&] { store.deleteTempRowsAbove(owner, mark); });
    return {0, false};
}

int addPlaceholders(RatingStore& store, const QString& owner, long onlineCount)
{
    const long have = data::read_Anzahl(store.db(), owner);
    if (have >= onlineCount)
        return 0;
    int added = 0;
    const auto handled = storeBatch(store, "frmAnzeige", "Command7_Click", [&](auto&& checked) {
        added = 0;
        for (long i = 1; i <= onlineCount - have; ++i)
            if (checked(store.save_Bewerungen(
                    0, QStringLiteral("Bewertung wurde von Ebay nicht geliefert"),
                    QStringLiteral("???"), QStringLiteral("01.01.1970 00:00"),
                    QStringLiteral("???"), QStringLiteral("???"), owner, i)))
                ++added;
    });
    return handled == errors::Handled::Done ? added : 0;
}

} // namespace velmora::rating
