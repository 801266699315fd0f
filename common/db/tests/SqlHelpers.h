#pragma once

#include "common/db/Database.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

// Test helpers: one statement with bound values, run or read back.
namespace velmora::test {

inline void runSql(db::Database& db, const QString& sql, std::initializer_list<QVariant> values)
{
    db::Statement st = db.prepare(sql);
    int i = 1;
    for (const QVariant& v : values)
        st.bind(i++, v);
    st.exec();
}

// The first column of the first row; invalid when there is no row.
inline QVariant scalarSql(db::Database& db, const QString& sql,
                          std::initializer_list<QVariant> values)
{
    db::Statement st = db.prepare(sql);
    int i = 1;
    for (const QVariant& v : values)
        st.bind(i++, v);
    if (!st.step())
        return {};
    QVariant v = st.value(0);
    st.reset();
    return v;
}

} // namespace velmora::test
