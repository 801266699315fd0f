/*
 * Turns the exception being handled into an ErrorInfo, puts it to the installed prompt and returns
 * an answer code that the header's guard templates carry out. Number and text come from the
 * exception's type; module, procedure and line come from the registration takeSite() finds.
 * Prompt, end action, asking flag and end counter are shared by the process, while guard depth,
 * pass-up depth and the current answer list are kept per thread. For a store that is run again,
 * GoOnAnswers remembers each "next": startRun() first, noteLeaving() in the catch block, then
 * goOnNextRun().
 */
#include "common/errors/ErrorReporter.h"
#include "common/errors/Report.h"
#include "common/errors/WriteLock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <new>
#include <stdexcept>

namespace velmora::errors {

namespace detail {
bool takeSite(const Procedure*& proc, int& line, bool preferUnwound);
void setLastError(const ErrorInfo& error);
} // namespace detail

namespace {

Prompt& prompt()
{
    // Built on first use, so a prompt can be installed even while other static objects are still
    // being initialised.
    static Prompt p;
    return p;
}

EndAction& endAction()
{
    static EndAction a;
    return a;
}

bool g_asking = false;
unsigned g_endRequests = 0;
thread_local int t_guards = 0;
thread_local int t_passUp = 0;
// Not owned: points at the list given to the innermost FailuresPassUp that has one.
thread_local GoOnAnswers* t_answers = nullptr;

// Number and description of the exception being handled.
void describeCurrent(ErrorInfo& info)
{
    const std::exception_ptr ex = std::current_exception();
    // Outside a catch block the number stays 0 and the description empty.
    if (!ex)
        return;
    // Rethrowing recovers the type. The std::exception handler must stay below bad_alloc and
    // out_of_range, which derive from it and would otherwise be reported as 5 instead of 7 and 9.
    try {
        std::rethrow_exception(ex);
    } catch (const Error& e) {
        info.number = e.number();
        info.description = e.description();
    } catch (const std::bad_alloc&) {
        info.number = 7;
        info.description = QStringLiteral("Nicht genügend Speicher");
    } catch (const std::out_of_range& e) {
        info.number = 9;
        info.description = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        info.number = 5;
        info.description = QString::fromUtf8(e.what());
    } catch (...) {
        info.number = 5;
        info.description = QStringLiteral("Unbekannter Fehler");
    }
}

ErrorInfo pending(bool preferUnwound)
{
    ErrorInfo info;
    describeCurrent(info);
    const Procedure* proc = nullptr;
    int line = 0;
    if (detail::takeSite(proc, line, preferUnwound)) {
        info.module = QString::fromUtf8(proc->module);
        info.procedure = procedureName(QString::fromUtf8(proc->declaration));
        info.line = line;
    }
    return info;
}

} // namespace

ErrorInfo pendingError()
{
    return pending(true);
}

short OnError(const QString& AktModul, const QString& AktProc)
{
    // The caller reports under its own name, so the line is its own as well.
    ErrorInfo info = pending(false);
    info.module = AktModul;
    info.procedure = AktProc;
    return report(info);
}

short report(const ErrorInfo& error)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Only the thread of the user interface may ask; elsewhere the work is left.
        qWarning().noquote() << "error outside the user-interface thread:" << error.number
                             << error.description << error.module << error.procedure;
        return Leave;
    }
    if (g_asking) {
        // The window is already open for an earlier error (a timer ran while it
        // waited): this one is dropped rather than stacking a second window.
        qWarning().noquote() << "error while the report window is open:" << error.number
                             << error.description << error.module << error.procedure;
        return Leave;
    }
    if (writeLockHeld())
        boxUnderWriteLock(QStringLiteral("error report %1 \"%2\" of %3.%4")
                              .arg(QString::number(error.number), error.description, error.module,
                                   error.procedure));
    // Stored before the steps below, since AppendReport() and buildReport() are not handed the
    // error.
    detail::setLastError(error);
    if (progInfo().isEmpty())
        SetProgInfo(defaultProgInfo());
    if (options().AppendEveryReport)
        AppendReport();
    short answer = Leave;
    if (!prompt()) {
        qWarning().noquote() << buildReport();
    } else {
        g_asking = true;
        try {
            answer = prompt()(error);
        } catch (...) {
            // Without this reset a prompt that throws would leave the flag set, and every later
            // report would be answered Leave unasked.
            g_asking = false;
            throw;
        }
        g_asking = false;
    }
    // An answer outside 0 to 3, say 7, comes back as 2.
    return (answer == Retry || answer == Next || answer == End) ? answer : short(Leave);
}

FailuresPassUp::FailuresPassUp() noexcept
{
    ++t_passUp;
}

FailuresPassUp::FailuresPassUp(GoOnAnswers& answers) noexcept
    : m_answers(&answers), m_outer(t_answers)
{
    ++t_passUp;
    t_answers = &answers;
}

FailuresPassUp::~FailuresPassUp()
{
    --t_passUp;
    // Only the constructor that took a list changed t_answers; a plain FailuresPassUp inside a
    // store leaves the store's list in force.
    if (m_answers)
        t_answers = m_outer;
}

bool FailuresPassUp::active() noexcept
{
    return t_passUp > 0;
}

bool FailuresPassUp::answeredNext(const char* module, const char* procedure)
{
    GoOnAnswers* answers = t_answers;
    if (!answers)
        return false;
    ErrorInfo info;
    describeCurrent(info);
    const GoOnAnswers::Step step{QByteArray(module), QByteArray(procedure), info.number,
                                 info.description};
    if (answers->take(step)) {
        // Handled here, as after a report: the spot noted for one is spent.
        const Procedure* proc = nullptr;
        int line = 0;
        detail::takeSite(proc, line, true);
        return true;
    }
    // The innermost step that passes it up is the one that goes on after it.
    const std::exception_ptr ex = std::current_exception();
    // An outer step that meets the same exception object again after a rethrow compares equal here
    // and keeps the inner step's entry.
    if (answers->m_passingException != ex) {
        answers->m_passing = step;
        answers->m_passingException = ex;
    }
    return false;
}

GoOnAnswers::GoOnAnswers() = default;

GoOnAnswers::~GoOnAnswers() = default;

void GoOnAnswers::startRun()
{
    // Works on a copy, because take() uses entries up. With the same failure answered twice, the
    // next run goes on after its first two occurrences and passes the third up.
    m_open = m_answered;
    m_passingException = nullptr;
    m_leftByPassing = false;
}

void GoOnAnswers::noteLeaving()
{
    // False when the passed-up failure was caught inside the store and a different one ends the
    // run. Holding the exception_ptr keeps the old object alive, so the comparison cannot match a
    // new one by chance.
    m_leftByPassing = m_passingException && m_passingException == std::current_exception();
}

bool GoOnAnswers::goOnNextRun()
{
    const bool again = m_leftByPassing;
    if (again)
        m_answered.append(m_passing);
    m_passingException = nullptr;
    m_leftByPassing = false;
    return again;
}

bool GoOnAnswers::take(const Step& step)
{
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        const Step& s = m_open[i];
        if (s.module == step.module && s.procedure == step.procedure && s.number == step.number &&
            s.description == step.description) {
            // Removes one entry only, and returns at once because `s` no longer refers to the
            // matched step.
            m_open.removeAt(i);
            return true;
        }
    }
    return false;
}

Prompt setPrompt(Prompt p)
{
    return std::exchange(prompt(), std::move(p));
}

EndAction setEndAction(EndAction action)
{
    return std::exchange(endAction(), std::move(action));
}

void endProgram()
{
    detail::runEndAction();
    // Outside any guard this returns normally, so the caller has to return by itself.
    if (t_guards > 0)
        throw EndRequested{};
}

unsigned endRequests() noexcept
{
    return g_endRequests;
}

namespace detail {

void runEndAction()
{
    // Counted before the action runs, so code called from it already sees the new count.
    ++g_endRequests;
    if (endAction()) {
        endAction()();
        return;
    }
    // Leaves every event loop of the thread, nested modal ones included.
    QCoreApplication::exit(1);
}

GuardDepth::GuardDepth()
{
    ++t_guards;
}

GuardDepth::~GuardDepth()
{
    --t_guards;
}

bool GuardDepth::nested() const noexcept
{
    // The asking guard counts itself: 1 means it is the outermost and takes EndRequested, 2 or
    // more means it must throw it on.
    return t_guards > 1;
}

short answerPending()
{
    return report(pending(true));
}

} // namespace detail

} // namespace velmora::errors
