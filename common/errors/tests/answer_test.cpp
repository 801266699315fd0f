/*
 * Checks what becomes of a failure once its report is answered: the failed body runs again, is
 * passed over, is left, or the program ends. A ScriptedPrompt gives the fixed answer and records
 * the reports; the tests then compare run counts and the results of guard, guarded, runHandled and
 * ignoringErrors. The prompt and the end action are settings shared by the process, so a test that
 * replaces one puts the old one back. The event loops need a QCoreApplication that exists before
 * the tests run.
 */
#include "common/errors/ErrorReporter.h"
#include "common/errors/tests/PromptFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora::errors;

namespace {

// A window whose timer handler fails on its first run.
struct TimerWindow
{
    int runs = 0;
    bool wentOn = false;
    bool left = false;
    QEventLoop* loop = nullptr;

    // Only the first run throws, so Retry comes to an end after the second. guard returns true
    // when the body finished or the answer was Next, and false when the handler is to be left.
    void tmrCheck_Timer()
    {
        VELMORA_PROC("frmTest", "Private Sub tmrCheck_Timer()");
        const bool goOn = guard([this] {
            ++runs;
            if (runs == 1)
                throw Error(13, QStringLiteral("Typen unverträglich"));
        });
        if (goOn)
            wentOn = true;
        else
            left = true;
        if (loop)
            loop->quit();
    }
};

} // namespace

TEST(Answer, EachCodeActsOnTheFailedTimerHandler)
{
    const struct
    {
        short answer;
        int runs;
        bool wentOn;
    } cases[] = {
        {Retry, 2, true},
        {Next, 1, true},
        {Leave, 1, false},
        {42, 1, false}, // any other answer leaves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedPrompt prompt(c.answer);
        TimerWindow w;
        QEventLoop loop;
        w.loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&w] { w.tmrCheck_Timer(); });
        timer.start(0);
        loop.exec();
        EXPECT_EQ(w.runs, c.runs);
        EXPECT_EQ(w.wentOn, c.wentOn);
        EXPECT_EQ(w.left, !c.wentOn);
        ASSERT_EQ(prompt.reports.size(), 1u);
        EXPECT_EQ(prompt.reports[0].number, 13);
        EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("tmrCheck_Timer"));
    }
}

// No end action is installed here, so End takes the default way and the main loop returns 1.
// Should the loop go on instead, the bound ends it after a minute with 99, which fails the check
// rather than hanging the run.
TEST(Answer, EndQuitsTheEventLoop)
{
    ScriptedPrompt prompt(End);
    TimerWindow w;
    QTimer::singleShot(0, [&w] { w.tmrCheck_Timer(); });
    // A bound in case the answer did not end the loop.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    bound.start(60000);
    EXPECT_EQ(QCoreApplication::exec(), 1);
    EXPECT_EQ(w.runs, 1);
    EXPECT_TRUE(w.left);

    // Later loops of the process run as usual.
    QEventLoop after;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        after.quit();
    });
    after.exec();
    EXPECT_TRUE(ran);
}

TEST(Answer, GuardedSlotPassesSignalArguments)
{
    ScriptedPrompt prompt(Leave);
    QObject sender;
    int seen = 0;
    QObject::connect(&sender, &QObject::objectNameChanged, guarded([&](const QString& name) {
                         seen = int(name.size());
                         throw Error(5, name);
                     }));
    // The slot runs inside this call, so the checks need no event loop. The error is reported
    // within the slot and does not travel out through Qt's signal code.
    sender.setObjectName(QStringLiteral("abc"));
    EXPECT_EQ(seen, 3);
    ASSERT_EQ(prompt.reports.size(), 1u);
    EXPECT_EQ(prompt.reports[0].description, QStringLiteral("abc"));
}

TEST(Answer, ErrorWhileTheWindowWaitsIsLeftWithoutASecondWindow)
{
    int prompts = 0;
    // Starts as no answer code, so Leave below shows that the inner report returned.
    short inner = -1;
    const Prompt old = setPrompt([&](const ErrorInfo&) -> short {
        ++prompts;
        // A timer of another window fails while this one waits.
        inner = report({5, QStringLiteral("innen"), QStringLiteral("m"), QStringLiteral("p"), 0});
        return Next;
    });
    EXPECT_EQ(report({5, QStringLiteral("aussen"), QStringLiteral("m"), QStringLiteral("p"), 0}),
              Next);
    // The prompt refers to this test's locals, so it must be replaced before they go.
    setPrompt(old);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(inner, Leave);
}

TEST(Answer, EndStopsEveryGuardedLevel)
{
    ScriptedPrompt prompt(End);
    int ended = 0;
    const EndAction old = setEndAction([&] { ++ended; });
    bool innerWentOn = false;
    bool outerWentOn = false;
    const bool result = guard([&] {
        // On End the inner guard does not return: the request to end travels on to the outer
        // guard, which returns false without a second report or a second end action.
        guard([] { throw Error(6, QStringLiteral("Überlauf")); });
        innerWentOn = true;
    });
    outerWentOn = result;
    setEndAction(old);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(innerWentOn);
    EXPECT_FALSE(outerWentOn);
    EXPECT_EQ(prompt.reports.size(), 1u);
}

// End comes back as Leave too; only the end action tells the two apart.
TEST(Answer, HandledStepCarriesOutEachAnswer)
{
    const struct
    {
        short answer;
        Handled outcome;
        int runs;
        bool ended;
    } cases[] = {
        {Retry, Handled::Done, 2, false},
        {Next, Handled::Next, 1, false},
        {Leave, Handled::Leave, 1, false},
        {End, Handled::Leave, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedPrompt prompt(c.answer);
        bool ended = false;
        const EndAction oldEnd = setEndAction([&] { ended = true; });
        int runs = 0;
        const Handled outcome = runHandled("modTest", "Step", [&] {
            if (++runs == 1)
                throw Error(6, QStringLiteral("Überlauf"));
        });
        setEndAction(oldEnd);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(ended, c.ended);
        ASSERT_EQ(prompt.reports.size(), 1u);
        EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("Step"));
        EXPECT_EQ(prompt.reports[0].number, 6);
    }
}

// A request to end is no failure: it passes through without a report, so the Retry answer is never
// asked for.
TEST(Answer, HandledStepLetsTheRequestToEndPass)
{
    ScriptedPrompt prompt(Retry);
    EXPECT_THROW(runHandled("modTest", "Step", [] { throw EndRequested{}; }), EndRequested);
    EXPECT_TRUE(prompt.reports.empty());
}

TEST(Answer, IgnoredStepPassesOverFailuresButNotTheRequestToEnd)
{
    ScriptedPrompt prompt(Retry);
    EXPECT_NO_THROW(
        ignoringErrors([] { throw Error(5, QStringLiteral("Ungültiger Prozeduraufruf")); }));
    EXPECT_TRUE(prompt.reports.empty());
    EXPECT_THROW(ignoringErrors([] { throw EndRequested{}; }), EndRequested);
}
