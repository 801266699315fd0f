#pragma once

#include "common/db/Database.h"

struct sqlite3;

// The errors the wrapper throws for the engine (inside common/db only).
namespace velmora::db {

// SQLITE_ABORT_ROLLBACK with SQLite's text: the work belonged to a transaction
// of ours that SQLite has rolled back by itself.
Error rolledBack();
// The error of a statement that failed on `db`, `text` its message. A commit
// refused by the commit gate is rolledBack().
Error engineError(sqlite3* db, const QString& text);

} // namespace velmora::db
