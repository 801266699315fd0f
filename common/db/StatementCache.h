#pragma once

#include <QHash>
#include <QString>

struct sqlite3_stmt;

namespace velmora::db {

// The idle prepared statements of one connection, one per statement text.
class StatementCache
{
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The idle statement for the text, now taken out; nullptr when there is none.
    sqlite3_stmt* take(const QString& sql);
    // Takes a statement back, reset and without bindings. A second one for a
    // text already waiting, or one past the limit, is finalized.
    void put(const QString& sql, sqlite3_stmt* stmt);
    void clear();
    int size() const { return int(m_idle.size()); }

private:
    // Texts built from a number (a flag column) stay few; this only bounds a mistake.
    static constexpr int kLimit = 64;
    QHash<QString, sqlite3_stmt*> m_idle;
};

} // namespace velmora::db
