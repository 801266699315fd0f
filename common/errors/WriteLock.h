#pragma once

// Every program of the suite writes to one database file. While this process
// holds a write transaction open, another program's write waits its busy
// time-out and then fails; so no box may stand meanwhile. Whatever is about to
// ask the user (a report, a message box, a prompter's question) calls boxOpens()
// first, which tells the installed handler when the lock is held.

#include "common/errors/ErrorsExport.h"

#include <QString>

#include <functional>
#include <source_location>

namespace velmora::errors {

// Whether a write transaction is open; the database layer installs it.
using WriteLockQuery = bool (*)() noexcept;
VELMORA_ERRORS_EXPORT void setWriteLockQuery(WriteLockQuery query) noexcept;
VELMORA_ERRORS_EXPORT bool writeLockHeld() noexcept;

// Told of each box that opens under the lock, with what it is and where it
// was asked for. By default it writes a warning to the log; tests fail on it.
using BoxUnderWriteLock = std::function<void(const QString& what)>;
VELMORA_ERRORS_EXPORT BoxUnderWriteLock setBoxUnderWriteLock(BoxUnderWriteLock handler);
VELMORA_ERRORS_EXPORT void boxUnderWriteLock(const QString& what);

inline void boxOpens(const char* what,
                     const std::source_location& where = std::source_location::current())
{
    if (writeLockHeld())
        boxUnderWriteLock(QString::fromUtf8(what) + QStringLiteral(" at ") +
                          QString::fromUtf8(where.file_name()) + QLatin1Char(':') +
                          QString::number(where.line()));
}

} // namespace velmora::errors
