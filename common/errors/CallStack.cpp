#include "common/errors/ErrorReporter.h"

#include "platform/Clock.h"

#include <QDateTime>

#include <cstring>
#include <ctime>
#include <typeinfo>

namespace velmora::errors {

namespace {

constexpr int kEntries = 20;

// One call-stack entry; proc is nullptr for a signature registered as text.
struct Slot
{
    const Procedure* proc;
    qint64 msecs;
};

// Trivial thread-locals only, so the entry path pays no initialisation guard.
thread_local Slot t_ring[kEntries];
thread_local unsigned t_registered = 0; // registrations so far; the newest is t_registered - 1
thread_local ProcedureScope* t_current = nullptr;

// Where the exception in flight left the innermost registered procedure. A
// registered procedure that returns normally once nothing is in flight drops it,
// so a failure that someone caught and handled never names a later one.
struct Site
{
    const Procedure* proc;
    int line;
    bool valid;
};
thread_local Site t_site;

QString (&texts())[kEntries]
{
    thread_local QString t[kEntries];
    return t;
}

qint64 nowMSecs()
{
    const Clock& clock = Clock::instance();
    if (typeid(clock) == typeid(SystemClock)) {
        // Seconds are all an entry shows; the coarse clock is a plain memory read.
        timespec ts;
        clock_gettime(CLOCK_REALTIME_COARSE, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    return clock.now().toMSecsSinceEpoch();
}

inline void push(const Procedure* proc)
{
    Slot& s = t_ring[t_registered % kEntries];
    s.proc = proc;
    s.msecs = nowMSecs();
    ++t_registered;
}

QString timeText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString signature(const Procedure& proc)
{
    return QLatin1Char('[') + QString::fromUtf8(proc.module) + QLatin1String("] ") +
           QString::fromUtf8(proc.declaration);
}

QString procedureName(const QString& declaration)
{
    static const char* const kinds[] = {"Property Get ", "Property Let ", "Property Set ",
                                        "Function ", "Sub "};
    for (const char* kind : kinds) {
        const QLatin1String k(kind);
        qsizetype at = declaration.indexOf(k);
        if (at < 0 || (at > 0 && declaration.at(at - 1) != QLatin1Char(' ')))
            continue;
        at += k.size();
        qsizetype end = declaration.indexOf(QLatin1Char('('), at);
        if (end < 0)
            end = declaration.size();
        QString name = declaration.mid(at, end - at).trimmed();
        if (k == QLatin1String("Property Get "))
            name += QLatin1String(" [GET]");
        else if (k != QLatin1String("Function ") && k != QLatin1String("Sub "))
            name += QLatin1String(" [LET]");
        return name;
    }
    return declaration.section(QLatin1Char('('), 0, 0).trimmed();
}

ProcedureScope::ProcedureScope(const Procedure& proc, int sourceLine,
                               const std::source_location& where) noexcept
    : m_proc(&proc), m_outer(t_current), m_function(where.function_name()), m_base(sourceLine),
      m_uncaught(std::uncaught_exceptions())
{
    t_current = this;
    push(&proc);
}

// Written out apart from the registering constructor: a delegating call costs
// registration, which every procedure pays, a measurable share.
ProcedureScope::ProcedureScope(const Procedure& proc, int sourceLine, Continued,
                               const std::source_location& where) noexcept
    : m_proc(&proc), m_outer(t_current), m_function(where.function_name()), m_base(sourceLine),
      m_uncaught(std::uncaught_exceptions())
{
    t_current = this;
}

// Runs when a procedure is left; an exception passing through it notes the spot.
struct ScopeAccess
{
    static void noteUnwind(const ProcedureScope& s)
    {
        // Without a handler the failure is the caller's, at the caller's line.
        if (!t_site.valid && s.m_proc->handles)
            t_site = {s.m_proc, s.lineNumber(), true};
    }
    static void noteThrow(ProcedureScope& s, const std::source_location& where)
    {
        if (!s.m_proc->handles) {
            // The first caller with a handler notes it as the exception leaves it.
            t_site.valid = false;
            return;
        }
        // A throw written in the registered function itself is the line that failed.
        if (std::strcmp(s.m_function, where.function_name()) == 0)
            s.m_line = int(where.line());
        t_site = {s.m_proc, s.lineNumber(), true};
    }
    // The innermost live registration that reports its own failures.
    static const ProcedureScope* nearestHandler()
    {
        const ProcedureScope* s = t_current;
        while (s && !s->m_proc->handles)
            s = s->m_outer;
        return s;
    }
};

ProcedureScope::~ProcedureScope()
{
    t_current = m_outer;
    const int inFlight = std::uncaught_exceptions();
    if (inFlight > m_uncaught) [[unlikely]]
        ScopeAccess::noteUnwind(*this);
    else if (t_site.valid && inFlight == 0)
        t_site.valid = false;
}

void ProcedureScope::registerAgain() noexcept
{
    push(m_proc);
}

int ProcedureScope::lineNumber() const noexcept
{
    // Nothing runs in a body before its first line, so an unmarked one reads 50010.
    return m_line == 0 ? 50010 : 50000 + 10 * (m_line - m_base);
}

ProcedureScope* ProcedureScope::current() noexcept
{
    return t_current;
}

Error::Error(int number, const QString& description, const std::source_location& where)
    : m_number(number), m_description(description), m_what(description.toUtf8())
{
    if (t_current)
        ScopeAccess::noteThrow(*t_current, where);
}

void CallStack(QString& a)
{
    const unsigned index = t_registered % kEntries;
    texts()[index] = a;
    push(nullptr);
    a = timeText(t_ring[index].msecs) + QLatin1Char(' ') + a;
}

QStringList callStackEntries()
{
    QStringList out;
    const unsigned n = t_registered < unsigned(kEntries) ? t_registered : unsigned(kEntries);
    out.reserve(int(n));
    for (unsigned i = 1; i <= n; ++i) {
        const unsigned index = (t_registered - i) % kEntries;
        const Slot& s = t_ring[index];
        out << timeText(s.msecs) + QLatin1Char(' ') +
                   (s.proc ? signature(*s.proc) : texts()[index]);
    }
    return out;
}

unsigned callStackVersion() noexcept
{
    return t_registered;
}

void clearCallStack()
{
    t_registered = 0;
    t_site.valid = false;
}

namespace detail {

// The failure spot for a report: where the exception left a registered procedure
// with a handler, else the innermost live one. Consumes the noted spot.
bool takeSite(const Procedure*& proc, int& line, bool preferUnwound)
{
    const bool fresh = t_site.valid;
    t_site.valid = false;
    if (preferUnwound && fresh) {
        proc = t_site.proc;
        line = t_site.line;
        return true;
    }
    if (const ProcedureScope* s = ScopeAccess::nearestHandler()) {
        proc = &s->procedure();
        line = s->lineNumber();
        return true;
    }
    return false;
}

} // namespace detail

} // namespace velmora::errors
