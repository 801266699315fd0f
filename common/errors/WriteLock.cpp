/*
 * Keeps the process's two hooks, the lock query and the box handler, and passes a box's
 * description, completed with the running procedure, to the handler or, with none installed, to
 * the log.
 */
#include "common/errors/WriteLock.h"

#include "common/errors/ErrorReporter.h"

#include <QDebug>

#include <atomic>
#include <utility>

namespace velmora::errors {

namespace {

std::atomic<WriteLockQuery> g_query{nullptr};

// Built on first use, so it is ready even for a call made during static initialization.
BoxUnderWriteLock& handler()
{
    static BoxUnderWriteLock h;
    return h;
}

} // namespace

void setWriteLockQuery(WriteLockQuery query) noexcept
{
    g_query.store(query, std::memory_order_relaxed);
}

bool writeLockHeld() noexcept
{
    const WriteLockQuery query = g_query.load(std::memory_order_relaxed);
    // Without a query the lock counts as not held.
    return query && query();
}

BoxUnderWriteLock setBoxUnderWriteLock(BoxUnderWriteLock h)
{
    return std::exchange(handler(), std::move(h));
}

void boxUnderWriteLock(const QString& box)
{
    QString what = box;
    if (const ProcedureScope* scope = ProcedureScope::current())
        what += QStringLiteral(", inside ") + signature(scope->procedure());
    if (handler()) {
        handler()(what);
        return;
    }
    qWarning().noquote() << "a box opens while this program holds the database's write lock:"
                         << what;
}

} // namespace velmora::errors
