#pragma once

#include "common/db/Database.h"

#include <QStringList>
#include <QVariant>

namespace velmora::data::test {

// Every column of a member's watcher row of an item as "name=type:value",
// joined by "|": what the row stores, down to the storage type.
inline QString storedWatcherRow(db::Database& db, const QString& member, const QString& item)
{
    db::Statement st = db.prepare(QStringLiteral("SELECT * FROM TabAuktionenWatcher WHERE "
                                                 "Artikelnummer = ?1 AND StandardUser = ?2"));
    st.bind(1, item).bind(2, member);
    QStringList out;
    if (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const QVariant v = st.value(c);
            out << st.columnName(c) + QLatin1Char('=') +
                       QLatin1String(v.isValid() ? v.typeName() : "null") + QLatin1Char(':') +
                       v.toString();
        }
    }
    return out.join(QLatin1Char('|'));
}

} // namespace velmora::data::test
