#pragma once

#include "platform/PlatformExport.h"

#include <QDateTime>

namespace velmora {

// The one source of "now" for code that tests must be able to steer.
class VELMORA_PLATFORM_EXPORT Clock
{
public:
    // Out of line, so the class's type information lives in the platform library alone.
    virtual ~Clock();
    virtual QDateTime now() const = 0;
    // Local wall time as milliseconds counted from Julian day 0, for code that
    // asks very often; a clock may answer it more cheaply than from now().
    virtual qint64 localMsecs() const;
    // A date's wall time counted the same way; compared with localMsecs() it
    // needs no time-zone look-up. An invalid date gives 0.
    static qint64 wallMsecs(const QDateTime& t);

    // The process-wide clock: the system clock unless a test installed another.
    static Clock& instance();
    // Installs a clock (nullptr restores the system clock); the caller keeps ownership.
    static void setInstance(Clock* clock);
};

class VELMORA_PLATFORM_EXPORT SystemClock : public Clock
{
public:
    QDateTime now() const override;
    qint64 localMsecs() const override;
};

} // namespace velmora
