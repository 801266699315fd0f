#pragma once

// Shows the database messages as critical message boxes; a program with
// windows calls this once at start.
namespace velmora::db {

void installMessageBox();

} // namespace velmora::db
