#pragma once

#include <QString>
#include <QStringList>

namespace velmora::db {
class Database;
}

// The member names used as standard user and the count of a member's stored
// ratings: shared by the launcher and the rating analysis.
namespace velmora::data {

// Each distinct name of tabUser once, in the order the database delivers them.
// Empty when the table is empty or the read failed (reported).
QStringList read_AllUserStandard(db::Database& db);

// Adds a row for `sUser` (no test for an existing one); false on any error,
// which is not reported.
bool save_UserStandard(db::Database& db, const QString& sUser);

// Removes every row of `sUser`; errors are reported. Always false: no caller reads it.
bool deleteStandardUser(db::Database& db, const QString& sUser);

// Rows of Bewertungeneigen that belong to `sUser`, placeholders included; 0 when
// there are none or the read failed (reported).
long read_Anzahl(db::Database& db, const QString& sUser);

} // namespace velmora::data
