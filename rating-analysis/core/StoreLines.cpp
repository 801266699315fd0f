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

template <class Insert>
int storeLines(RatingStore& store, const QStringList& lines, bool skipUnsplit,
               const StoreProgress& progress, const char* module, const char* procedure,
               Insert&& insert)
{
    if (progress.setMax)
        progress.setMax(lines.isEmpty() ? 2 : int(lines.size()));
    int stored = 0;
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
        db::Transaction tx(store.db());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const Row& row = rows.at(r);
            if (insert(row.kind, row.f, long(start + r + 1)))
                ++stored;
        }
        tx.commit();
        for (qsizetype i = start; i < end; ++i) {
            if (progress.setValue)
                progress.setValue(int(i + 1));
            if (progress.yield)
                progress.yield();
        }
    }
    return stored;
}

} // namespace

int storeOwnLines(RatingStore& store, const QStringList& lines, const QString& owner,
                  const StoreProgress& progress)
{
    VELMORA_PROC("frmAnzeige", "Private Sub Command7_Click()");
    return storeLines(store, lines, false, progress, "frmAnzeige", "Command7_Click",
                      [&](int kind, const QStringList& f, long i) {
                          return store.save_Bewerungen(kind, f[1], f[2], f[3], f[4], f[5], owner,
                                                       i);
                      });
}

int storeTempLines(RatingStore& store, const QStringList& lines, const QString& owner,
                   const StoreProgress& progress)
{
    VELMORA_PROC("frmAnzeige", "Public Sub saveTemp()");
    return storeLines(store, lines, true, progress, "frmAnzeige", "saveTemp",
                      [&](int kind, const QStringList& f, long i) {
                          return store.save_BewertungenTemp(kind, f[1], f[2], f[3], f[4], f[5],
                                                            owner, i);
                      });
}

int addPlaceholders(RatingStore& store, const QString& owner, long onlineCount)
{
    const long have = data::read_Anzahl(store.db(), owner);
    if (have >= onlineCount)
        return 0;
    int added = 0;
    db::Transaction tx(store.db());
    for (long i = 1; i <= onlineCount - have; ++i)
        if (store.save_Bewerungen(0, QStringLiteral("Bewertung wurde von Ebay nicht geliefert"),
                                  QStringLiteral("???"), QStringLiteral("01.01.1970 00:00"),
                                  QStringLiteral("???"), QStringLiteral("???"), owner, i))
            ++added;
    tx.commit();
    return added;
}

} // namespace velmora::rating
