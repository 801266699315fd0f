#pragma once

#include <QString>

// The settings the database connection needs, read at each call so that a
// change by the options dialog is seen at the next open.
namespace velmora::db {

// The password a database file is created and opened with when none is set.
QString defaultPassword();

// Key `Database` of section `Main` in config.ini; a relative path counts from
// the program folder. Empty when the key is missing or empty.
QString databasePath();
// Key `Database2` of section `Main`; when missing, the `Database` value with
// every ".mdb" replaced by "kat.mdb".
QString categoryDatabasePath();
// Value `Password` of the registry key "SOFTWARE\QUOR GMBH\Database" (local
// machine); the default password when missing or empty.
QString databasePassword();

} // namespace velmora::db
