/*
 * Checks the list of registered calls and the place that a report names for a failure.
 * VELMORA_PROC registers a procedure, VELMORA_LINE marks a line about to make a call, and guard or
 * OnError turns the failure into a report, which ScriptedPrompt keeps. Expected lines are 50000
 * plus ten for each source line below the registration, so a line added between a VELMORA_PROC and
 * its mark or throw, even a comment, changes the number. The list outlives a single test, so the
 * fixture empties it first.
 */
#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"
#include "common/errors/tests/PromptFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmora::errors;
using velmora::test::FakeClock;

namespace {

// Each test gets a new clock at 14:03:00; the expected entry texts count on it standing still
// between advances.
class CallStackTest : public ::testing::Test
{
protected:
    void SetUp() override { clearCallStack(); }
    FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(14, 3, 0))};
};

// An even i registers modA and an odd one modB, so i = 20 gives modA and i = 1 gives modB. The
// scope ends on return, but the entry stays in the list.
void registered(int i)
{
    static const Procedure procs[] = {{"modA", "Public Sub A(ByVal n As Long)"},
                                      {"modB", "Private Function B() As String"}};
    ProcedureScope scope(procs[i % 2], __LINE__);
}

} // namespace

TEST_F(CallStackTest, KeepsTwentyNewestFirst)
{
    for (int i = 0; i < 21; ++i) {
        registered(i);
        clock.advanceSecs(1);
    }
    const QStringList entries = callStackEntries();
    ASSERT_EQ(entries.size(), 20);
    // Call 21 (i = 20) ran at 14:03:20, call 2 (i = 1) at 14:03:01; call 1 is gone.
    EXPECT_EQ(entries.first(), QStringLiteral("14:03:20 [modA] Public Sub A(ByVal n As Long)"));
    EXPECT_EQ(entries.last(), QStringLiteral("14:03:01 [modB] Private Function B() As String"));
}

TEST_F(CallStackTest, TextRegistrationReturnsTheEntry)
{
    QString a = QStringLiteral("[frmAbout] Private Sub cmdOK_Click()");
    // The argument is rewritten in place, with the time put before it, so it has to be a variable.
    CallStack(a);
    EXPECT_EQ(a, QStringLiteral("14:03:00 [frmAbout] Private Sub cmdOK_Click()"));
    registered(0);
    // Both entries carry the same second, so their order comes from the registration and not from
    // the time.
    EXPECT_EQ(callStackEntries(),
              (QStringList{QStringLiteral("14:03:00 [modA] Public Sub A(ByVal n As Long)"),
                           QStringLiteral("14:03:00 [frmAbout] Private Sub cmdOK_Click()")}));
}

TEST_F(CallStackTest, RegisterAgainListsTheCallTwice)
{
    VELMORA_PROC("frmCal", "Private Sub Form_Load()");
    velmoraProc_.registerAgain();
    EXPECT_EQ(callStackEntries(),
              QStringList(2, QStringLiteral("14:03:00 [frmCal] Private Sub Form_Load()")));
}

// The name ends at the opening bracket, whatever modifiers precede it. A property also gets its
// accessor, which keeps the Get and Let of one property apart.
TEST(ProcedureName, FromDeclaration)
{
    const struct
    {
        const char* declaration;
        const char* name;
    } cases[] = {
        {"Private Sub cmdOK_Click()", "cmdOK_Click"},
        {"Public Function GetKeyValue(KeyRoot As Long, KeyName As String) As Boolean",
         "GetKeyValue"},
        {"Friend Property Get Flags() As TAppBarFlags", "Flags [GET]"},
        {"Public Property Let bEbaycancel(ByVal vData As Boolean)", "bEbaycancel [LET]"},
        {"Function StripTerminator(ByVal strString As String) As String", "StripTerminator"},
        {"Sub Main()", "Main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        EXPECT_EQ(procedureName(QString::fromUtf8(c.declaration)), QString::fromUtf8(c.name));
    }
}

namespace {

// Not registered: a failure here is its caller's.
void unregisteredHelper()
{
    throw std::runtime_error("Datei nicht gefunden");
}

// The mark stands two lines below the registration, hence 50020 in the tests. The helper's
// standard exception carries no line, so the mark has to supply it.
void callerOfHelper()
{
    VELMORA_PROC("modData", "Public Function read_Anzahl(sUser As String) As Long");

    VELMORA_LINE;
    unregisteredHelper();
}

// Needs no mark: an Error thrown in the registered procedure itself is reported at the line of its
// throw, here one below the registration, 50010.
void throwsOnFirstBodyLine()
{
    VELMORA_PROC("cAuktion", "Public Property Get sTitel() As String");
    throw Error(91, QStringLiteral("Objektvariable nicht festgelegt"));
}

// The failing call on the body's first line, unmarked.
void callsHelperOnFirstBodyLine()
{
    VELMORA_PROC("modGlobal", "Sub Main()");
    unregisteredHelper();
}

// The failure passes through read_Anzahl before it is caught here, so a later report must not pick
// up that place.
void swallowsAFailure()
{
    VELMORA_PROC("modData", "Public Function checkinhalt() As Boolean");
    try {
        callerOfHelper();
    } catch (const std::exception&) {
        // handled here: no report
    }
}

// Registered, without a handler: a failure here is its caller's.
void writesWithoutHandler(int how)
{
    // The value of how picks the failure: 0 is a standard exception, 1 an Error, and 2 the
    // standard exception again, through a nested call.
    VELMORA_PROC_NO_HANDLER("modData",
                            "Public Function save_Tikora(tempauktion As cAuktion) As Boolean");
    if (how == 0)
        throw std::runtime_error("Datensatz gesperrt");
    if (how == 1)
        throw Error(3022, QStringLiteral("Doppelter Wert"));
    writesWithoutHandler(0); // one without a handler calling another
}

void callsTheWrite(int how)
{
    VELMORA_PROC("modData", "Public Sub checkTikoraData()");

    VELMORA_LINE;
    writesWithoutHandler(how);
}

} // namespace

// Each how fails twice: under guard, through callsTheWrite, reported as checkTikoraData at 50020;
// then called directly from this body and reported by OnError. The second mark stands eight lines
// below this test's registration, hence 50080.
TEST_F(CallStackTest, AFailureWithoutItsOwnHandlerIsTheCallersAtTheCallingLine)
{
    ScriptedPrompt prompt(Leave);
    VELMORA_PROC("frmmain", "Private Sub tmrTikora_Timer()");
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        prompt.reports.clear();
        // Reported at the event entry.
        EXPECT_FALSE(guard([how] { callsTheWrite(how); }));
        // Reported by the caller's own handler.
        try {
            VELMORA_LINE;
            writesWithoutHandler(how);
        } catch (...) {
            OnError(QStringLiteral("frmmain"), QStringLiteral("tmrTikora_Timer"));
        }
        ASSERT_EQ(prompt.reports.size(), 2u);
        EXPECT_EQ(prompt.reports[0].module, QStringLiteral("modData"));
        EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("checkTikoraData"));
        EXPECT_EQ(prompt.reports[0].line, 50020);
        EXPECT_EQ(prompt.reports[1].procedure, QStringLiteral("tmrTikora_Timer"));
        EXPECT_EQ(prompt.reports[1].line, 50080);
    }
    // It still stands in the call-stack list.
    EXPECT_TRUE(callStackEntries().first().endsWith(
        QStringLiteral("[modData] Public Function save_Tikora(tempauktion As cAuktion) As Boolean")));
}

TEST_F(CallStackTest, ReportsTheFailingProcedureAndLine)
{
    ScriptedPrompt prompt(Leave);
    VELMORA_PROC("frmmain", "Private Sub tmrUhr2_Timer()");
    EXPECT_FALSE(guard([] { callerOfHelper(); }));
    EXPECT_FALSE(guard([] { throwsOnFirstBodyLine(); }));
    EXPECT_FALSE(guard([] { throw std::logic_error("kaputt"); }));
    EXPECT_FALSE(guard([] { callsHelperOnFirstBodyLine(); }));
    ASSERT_EQ(prompt.reports.size(), 4u);

    // A procedure that did not register: its caller, at the line that called it.
    EXPECT_EQ(prompt.reports[0].module, QStringLiteral("modData"));
    EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("read_Anzahl"));
    EXPECT_EQ(prompt.reports[0].line, 50020);
    EXPECT_EQ(prompt.reports[0].description, QStringLiteral("Datei nicht gefunden"));

    EXPECT_EQ(prompt.reports[1].module, QStringLiteral("cAuktion"));
    EXPECT_EQ(prompt.reports[1].procedure, QStringLiteral("sTitel [GET]"));
    EXPECT_EQ(prompt.reports[1].line, 50010);
    EXPECT_EQ(prompt.reports[1].number, 91);

    // Raised in the entry's own handler: the entry itself, no line marked yet,
    // so its body's first line.
    EXPECT_EQ(prompt.reports[2].procedure, QStringLiteral("tmrUhr2_Timer"));
    EXPECT_EQ(prompt.reports[2].line, 50010);

    EXPECT_EQ(prompt.reports[3].module, QStringLiteral("modGlobal"));
    EXPECT_EQ(prompt.reports[3].procedure, QStringLiteral("Main"));
    EXPECT_EQ(prompt.reports[3].line, 50010);
}

// A place kept from the swallowed failure would show up as read_Anzahl at 50020. The report must
// name this body instead, with its mark three lines below the registration, 50030.
TEST_F(CallStackTest, DroppedFailureIsNotReportedLater)
{
    ScriptedPrompt prompt(Leave);
    VELMORA_PROC("frmmain", "Private Sub timermain_Timer()");
    swallowsAFailure();
    EXPECT_TRUE(prompt.reports.empty());
    VELMORA_LINE;
    guard([] { throw std::runtime_error("x"); });
    ASSERT_EQ(prompt.reports.size(), 1u);
    EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("timermain_Timer"));
    EXPECT_EQ(prompt.reports[0].line, 50030);
}

// The failure starts in read_Anzahl, yet the report takes the module given to OnError and this
// body's mark, 50030 rather than 50020. The standard exception has no number of its own and is
// reported as 5.
TEST_F(CallStackTest, OwnHandlerReportsUnderItsNameAndCallingLine)
{
    ScriptedPrompt prompt(Next);
    VELMORA_PROC("frmOptions", "Private Sub cmdKategorie_Click()");
    short answer = -1;
    try {
        VELMORA_LINE;
        callerOfHelper();
    } catch (...) {
        answer = OnError(QStringLiteral("frmOptions"), QStringLiteral("cmdKategorie_Click"));
    }
    EXPECT_EQ(answer, Next);
    ASSERT_EQ(prompt.reports.size(), 1u);
    EXPECT_EQ(prompt.reports[0].module, QStringLiteral("frmOptions"));
    EXPECT_EQ(prompt.reports[0].line, 50030);
    EXPECT_EQ(prompt.reports[0].number, 5);
}

namespace {

// Fails in a call after a line marked past the body's first (50020), or in
// a throw of its own further down (50050); an unmarked step would say 50010.
void laterStepOfTheFill(bool ownThrow)
{
    // The mark stands two lines below this registration and the last throw five, hence 50020 and
    // 50050.
    VELMORA_PROC_CONTINUED("frmmain", "Public Sub FillCalendar()");
    if (!ownThrow) {
        VELMORA_LINE;
        unregisteredHelper();
    }
    throw Error(13, QStringLiteral("Typen unverträglich"));
}

} // namespace

// A later step of a procedure that lets events run between its steps names
// the procedure and its line, without a second entry in the list.
TEST_F(CallStackTest, ALaterStepReportsUnderItsProcedureWithoutASecondEntry)
{
    for (const bool ownThrow : {false, true}) {
        SCOPED_TRACE(ownThrow ? "own throw" : "marked call");
        // SetUp runs once for the whole test, so without this the second case would find two
        // entries.
        clearCallStack();
        ScriptedPrompt prompt(Leave);
        {
            // Plays the first step: it adds the one entry, and its scope has closed before the
            // later step runs.
            VELMORA_PROC("frmmain", "Public Sub FillCalendar()");
        }
        guard([ownThrow] { laterStepOfTheFill(ownThrow); });
        EXPECT_EQ(callStackEntries().size(), 1);
        ASSERT_EQ(prompt.reports.size(), 1u);
        EXPECT_EQ(prompt.reports[0].module, QStringLiteral("frmmain"));
        EXPECT_EQ(prompt.reports[0].procedure, QStringLiteral("FillCalendar"));
        EXPECT_EQ(prompt.reports[0].line, ownThrow ? 50050 : 50020);
    }
}
