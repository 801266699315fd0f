#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora {

// The private folder for the suite's sockets and lock files:
// $XDG_RUNTIME_DIR/velmora, else velmora-<uid> in the temp folder. It is created
// with mode 0700 and used only when it is a real folder owned by this user, so no
// other user can reach what lies in it. Empty, with a reason in `error`, when no
// safe folder can be had.
QString privateRuntimeDir(QString* error = nullptr);

// A name safe to use as a file name inside that folder: letters, digits, '.', '_'
// and '-', 1 to 64 characters, not starting with '.'.
bool isSafeRuntimeName(const QString& name);

// Whether the process at the other end of a connected local socket runs as this
// user; the folder's rights already keep others out, this holds where they were
// loosened by hand.
bool isOwnUserPeer(qintptr socketDescriptor);

} // namespace velmora
