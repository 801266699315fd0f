#pragma once

// The error reporter every procedure of the programs registers with.
//
// On entry a procedure registers its signature (module and declaration line) with
//     VELMORA_PROC("frmAbout", "Private Sub cmdOK_Click()");
// and, where a report should name the spot, marks the line with VELMORA_LINE;
// (its own line counts as entered). Lines count from the VELMORA_PROC line: the
// next source line is 50010, the one after 50020, and so on; a throw of
// velmora::errors::Error written in the registered function marks its own line.
// Before any mark a report says 50010, the body's first line. Registration
// stores two words in a 20-entry ring; nothing is formatted until a report is
// built. A procedure that registers but handles no failure of its own
//     VELMORA_PROC_NO_HANDLER("modData", "Public Function save_Tikora(...) As Boolean");
// stands in the call-stack list, yet a failure inside it is its caller's: the
// report names the nearest registered caller with a handler, at the line that
// caller has marked for the call.
//
// Failures are exceptions. An event entry (slot, timer, socket event) runs its
// handler through guard() or guarded(), which asks the reporter and carries out
// the answer: retry runs the handler again, next goes on after it, leave drops
// it, end quits the event loop. The error names the innermost registered
// procedure with a handler that the exception left (or, when it came from a
// procedure that did not register or has no handler, that procedure's
// registered caller and the caller's line).
//
// Each thread keeps its own call-stack list; reports and the window belong to the
// thread of the user interface.

#include "common/errors/ErrorsExport.h"
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <source_location>
#include <type_traits>
#include <utility>

namespace velmora::errors {

// A procedure as it registers: both texts are string literals that live for the run.
struct Procedure
{
    const char* module;      // "frmAbout"
    const char* declaration; // "Private Sub cmdOK_Click()"
    // False for a procedure whose failures its caller reports (VELMORA_PROC_NO_HANDLER).
    bool handles = true;
};

// "[frmAbout] Private Sub cmdOK_Click()"
VELMORA_ERRORS_EXPORT QString signature(const Procedure& proc);
// The name a report shows: "cmdOK_Click"; accessors "Flags [GET]", "bEbaycancel [LET]".
VELMORA_ERRORS_EXPORT QString procedureName(const QString& declaration);

// A later step of a procedure that lets events run between its steps: it
// names the procedure in reports without a second entry in the call-stack list.
struct Continued
{
};
inline constexpr Continued continued{};

// Registers a procedure for the time it runs; use it through VELMORA_PROC.
class VELMORA_ERRORS_EXPORT ProcedureScope
{
public:
    ProcedureScope(const Procedure& proc, int sourceLine,
                   const std::source_location& where = std::source_location::current()) noexcept;
    ProcedureScope(const Procedure& proc, int sourceLine, Continued,
                   const std::source_location& where = std::source_location::current()) noexcept;
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;

    // The source line about to run.
    void at(int sourceLine) noexcept { m_line = sourceLine; }
    // A second entry for the same call, as a program that lists each call twice does.
    void registerAgain() noexcept;

    const Procedure& procedure() const noexcept { return *m_proc; }
    // 50000 + 10 per source line after the registration; 50010 before any line was marked.
    int lineNumber() const noexcept;

    // The innermost live registration of this thread, or nullptr.
    static ProcedureScope* current() noexcept;

private:
    friend class Error;
    friend struct ScopeAccess;
    const Procedure* m_proc;
    ProcedureScope* m_outer;
    const char* m_function;
    int m_base;
    int m_line = 0;
    int m_uncaught;
};

#define VELMORA_PROC(module, declaration)                                                          \
    static constexpr ::velmora::errors::Procedure velmoraProcInfo_{module, declaration};           \
    ::velmora::errors::ProcedureScope velmoraProc_(velmoraProcInfo_, __LINE__)
#define VELMORA_PROC_NO_HANDLER(module, declaration)                                               \
    static constexpr ::velmora::errors::Procedure velmoraProcInfo_{module, declaration, false};    \
    ::velmora::errors::ProcedureScope velmoraProc_(velmoraProcInfo_, __LINE__)
#define VELMORA_PROC_CONTINUED(module, declaration)                                                \
    static constexpr ::velmora::errors::Procedure velmoraProcInfo_{module, declaration};           \
    ::velmora::errors::ProcedureScope velmoraProc_(velmoraProcInfo_, __LINE__,                     \
                                                   ::velmora::errors::continued)
#define VELMORA_LINE velmoraProc_.at(__LINE__)

// A run-time error with a number and a German description, as the report shows it.
class VELMORA_ERRORS_EXPORT Error : public std::exception
{
public:
    Error(int number, const QString& description,
          const std::source_location& where = std::source_location::current());
    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// What a report says about one error.
struct ErrorInfo
{
    int number = 0;
    QString description;
    QString module;    // AktModul
    QString procedure; // AktProc
    int line = 0;
};

// The answer codes of the report window.
enum Answer : short { Retry = 0, Next = 1, Leave = 2, End = 3 };

// The exception being handled (call inside a catch block) with the procedure it
// left and that procedure's line. Outside a catch block: the innermost live
// registration with number 0.
VELMORA_ERRORS_EXPORT ErrorInfo pendingError();

// Reports the exception being handled under the given module and procedure and
// returns the user's answer 0 to 3; the line is the caller's current one. For a
// procedure that handles its own failures:
//     try { ... } catch (...) {
//         switch (OnError(QStringLiteral("frmOptions"), QStringLiteral("cmdKat_Click"))) { ... }
//     }
// On End the caller calls endProgram() and returns.
VELMORA_ERRORS_EXPORT short OnError(const QString& AktModul, const QString& AktProc);
// Reports a known error; returns 0 to 3 (any other answer of a prompt reads as 2).
VELMORA_ERRORS_EXPORT short report(const ErrorInfo& error);

// Asks the user; the report window installs itself here. Tests install their own
// so that no window is ever shown. Without any prompt every error answers Leave.
using Prompt = std::function<short(const ErrorInfo&)>;
// Installs `prompt` and returns the one it replaces.
VELMORA_ERRORS_EXPORT Prompt setPrompt(Prompt prompt);

// What "end" does; by default it quits every running event loop with exit code 1.
using EndAction = std::function<void()>;
VELMORA_ERRORS_EXPORT EndAction setEndAction(EndAction action);
// Ends the program: runs the end action and, inside guard(), leaves every guarded
// handler up to the outermost one at once (it throws EndRequested, which guard()
// takes; code must not swallow it).
VELMORA_ERRORS_EXPORT void endProgram();
struct VELMORA_ERRORS_EXPORT EndRequested
{
};
// How often the end was asked for so far: what waits for later (a request kept
// until a run ends) can tell that the program was asked to end meanwhile.
VELMORA_ERRORS_EXPORT unsigned endRequests() noexcept;

// Registers a signature given as text (a copy of it; the fast path is VELMORA_PROC).
// On return `a` holds the call-stack entry: "hh:mm:ss " + signature.
VELMORA_ERRORS_EXPORT void CallStack(QString& a);
// The call-stack list, newest first, each entry as "hh:mm:ss [module] declaration".
VELMORA_ERRORS_EXPORT QStringList callStackEntries();
// Empties the list (for tests; the programs never clear it).
VELMORA_ERRORS_EXPORT void clearCallStack();
// Changes with every registration, so a shown list can tell when to refresh.
VELMORA_ERRORS_EXPORT unsigned callStackVersion() noexcept;

namespace detail {
// Reports the exception being handled at an event entry; 0 to 3.
VELMORA_ERRORS_EXPORT short answerPending();
VELMORA_ERRORS_EXPORT void runEndAction();
// Counts the guard() calls the current code runs inside.
struct VELMORA_ERRORS_EXPORT GuardDepth
{
    GuardDepth();
    ~GuardDepth();
    bool nested() const noexcept;
};
} // namespace detail

// Runs an event handler under the reporter and carries out the answer. Returns
// true when the handler finished or the user chose to go on after it, false when
// the rest of the event is to be dropped (leave or end):
//     void frmmain::tmrUhr2_Timer()
//     {
//         VELMORA_PROC("frmmain", "Private Sub tmrUhr2_Timer()");
//         if (!guard([&] { VELMORA_LINE; readReminders(); }))
//             return;              // leave, or end (the event loop is quitting)
//         restartTimer();          // next goes on here
//     }
// A procedure may guard its own body the same way and then return what its
// result holds. After "end" no guarded code goes on, nested guards included.
template <class F> bool guard(F&& handler)
{
    const detail::GuardDepth depth;
    for (;;) {
        try {
            handler();
            return true;
        } catch (const EndRequested&) {
            if (depth.nested())
                throw;
            return false;
        } catch (...) {
            switch (detail::answerPending()) {
            case Retry:
                continue;
            case Next:
                return true;
            case End:
                detail::runEndAction();
                if (depth.nested())
                    throw EndRequested{};
                return false;
            default:
                return false;
            }
        }
    }
}

// Runs a step whose failures are passed over without a report; the request to
// end the program passes through untouched.
template <class F> void ignoringErrors(F&& step)
{
    try {
        step();
    } catch (const EndRequested&) {
        throw;
    } catch (...) {
    }
}

class GoOnAnswers;

// While one lives on this thread, a step run by runHandled() that fails is not
// reported there: the failure goes up to the caller. For a store that spans
// several such steps in one transaction, which is undone before its report
// opens (the other programs' writes wait while it is open), so that the one
// report comes from the guard or handler around the store.
class VELMORA_ERRORS_EXPORT FailuresPassUp
{
public:
    FailuresPassUp() noexcept;
    // For a run of runStore(): a failure that the user has answered "next" to
    // in an earlier run goes on after its step as that step's own report would.
    explicit FailuresPassUp(GoOnAnswers& answers) noexcept;
    ~FailuresPassUp();
    FailuresPassUp(const FailuresPassUp&) = delete;
    FailuresPassUp& operator=(const FailuresPassUp&) = delete;
    static bool active() noexcept;
    // For runHandled(), in the catch block of its step's failure while active():
    // true when that failure is answered "next" already.
    static bool answeredNext(const char* module, const char* procedure);

private:
    GoOnAnswers* m_answers = nullptr;
    GoOnAnswers* m_outer = nullptr;
};

// The failures of one store that the user answered "next" to, for runStore().
class VELMORA_ERRORS_EXPORT GoOnAnswers
{
public:
    GoOnAnswers();
    ~GoOnAnswers();
    GoOnAnswers(const GoOnAnswers&) = delete;
    GoOnAnswers& operator=(const GoOnAnswers&) = delete;

    // At the start of each run: every answer counts again.
    void startRun();
    // In the catch block of the failure that leaves the run.
    void noteLeaving();
    // After "next" to that failure: true when a step that handles its own
    // failures passed it up; the next run then goes on after it there.
    bool goOnNextRun();

private:
    friend class FailuresPassUp;
    struct Step
    {
        QByteArray module;
        QByteArray procedure;
        int number;
        QString description;
    };
    bool take(const Step& step);

    QList<Step> m_answered; // one entry for each time the failure was met
    QList<Step> m_open;     // those not met yet in this run
    Step m_passing{};
    std::exception_ptr m_passingException;
    bool m_leftByPassing = false;
};

// What became of a step that handles its own failures; see runHandled().
enum class Handled { Done, Next, Leave };

// Runs one step of a procedure that handles its own failures: a failure is
// reported under `module` and `procedure`; retry runs the step again, next and
// leave come back to the caller, end ends the program and comes back as leave.
// The request to end the program passes through untouched, and so does every
// failure under FailuresPassUp that is not answered already (see runStore()).
//     long n = 0;
//     runHandled("modData", "funcCheckNullLng", [&] { n = convert(v); });
template <class F> Handled runHandled(const char* module, const char* procedure, F&& step)
{
    for (;;) {
        try {
            step();
            return Handled::Done;
        } catch (const EndRequested&) {
            throw;
        } catch (...) {
            if (FailuresPassUp::active()) {
                if (FailuresPassUp::answeredNext(module, procedure))
                    return Handled::Next;
                throw;
            }
            switch (OnError(QString::fromLatin1(module), QString::fromLatin1(procedure))) {
            case Retry:
                continue;
            case Next:
                return Handled::Next;
            case End:
                endProgram();
                return Handled::Leave;
            default:
                return Handled::Leave;
            }
        }
    }
}

// A slot that runs its handler under guard(); see guarded().
template <class F> struct Guarded
{
    F handler;
    template <class... A>
    auto operator()(A&&... args) -> decltype(std::declval<F&>()(args...), void())
    {
        guard([&] { handler(args...); });
    }
};

// connect(timer, &QTimer::timeout, this, guarded([this] { ... }));
template <class F> Guarded<std::decay_t<F>> guarded(F&& handler)
{
    return {std::forward<F>(handler)};
}

// Runs a store that is undone before its failure is reported: `store(answers)`
// holds its transaction and a FailuresPassUp(answers), both gone when the
// failure leaves it, so the report under guard() stands outside them. Retry
// runs the store again. "Next" runs it again as well when a step that handles
// its own failures passed the failure up: that step, meeting it again, goes on
// after it as its own report would have (a value that cannot be read keeps its
// empty value), so the store lands with what the user chose; a failure of any
// other step leaves the store out and goes on after it. False for leave and end.
template <class F> bool runStore(F&& store)
{
    GoOnAnswers answers;
    for (;;) {
        bool stored = false;
        const bool goOn = guard([&] {
            answers.startRun();
            try {
                store(answers);
            } catch (const EndRequested&) {
                throw;
            } catch (...) {
                answers.noteLeaving();
                throw;
            }
            stored = true;
        });
        if (!goOn)
            return false;
        if (stored || !answers.goOnNextRun())
            return true;
    }
}

} // namespace velmora::errors
