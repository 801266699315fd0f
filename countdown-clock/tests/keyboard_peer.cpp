// The clock with its item-number dialog and a report over it, on a desk of a
// test's own.
#include "TikoraFixture.h"

#include "common/errors/Pannix.h"
#include "common/widgets/KeyboardReturn.h"
#include "countdown-clock/ui/frmartikelinput.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using velmora::test::windowId;

namespace {

// Runs the clock as a separate program that a desk test steers by named commands. main sets up the
// fixture by hand, hands the command table to runPeer, and tears the fixture down once that
// returns. Commands answer with text: a window id, "0" for a window that isn't up, or a word
// saying the step was started. The dialog and the report are shared between commands through
// guarded pointers.
class ClockWindow : public tikora::test::TikoraFixture
{
public:
    // Pure virtual in gtest's Test; without a body the fixture could not be created outside a test
    // run.
    void TestBody() override {}
    void start()
    {
        SetUp();
        load();
    }
    void stop() { TearDown(); }
    tikora::ui::frmmain& window() { return *m_win; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    widgets::keepKeyboardWithTheUser();
    ClockWindow clock;
    clock.start();
    // Both turn null when deleteLater destroys the window, so a later "inputshown" or
    // "reportshown" answers "0".
    QPointer<tikora::ui::frmartikelinput> input;
    QPointer<errors::Pannix> report;
    const std::map<QString, test::PeerCommand> commands{
        {QStringLiteral("clock"),
         [&](const QStringList&) {
             clock.window().show();
             clock.window().activateWindow();
             return windowId(&clock.window());
         }},
        {QStringLiteral("input"),
         [&](const QStringList&) {
             input = new tikora::ui::frmartikelinput(clock.window());
             // exec() blocks until the dialog closes, so it starts from the event loop after
             // "opening" is returned. The lambda's own copy keeps deleteLater on this dialog even
             // if input is set anew.
             QTimer::singleShot(0, input, [i = input] {
                 i->exec();
                 i->deleteLater();
             });
             return QStringLiteral("opening");
         }},
        {QStringLiteral("inputshown"),
         [&](const QStringList&) {
             return input && input->isVisible() ? windowId(input) : QStringLiteral("0");
         }},
        // A failure inside the dialog: the report asks over it.
        {QStringLiteral("report"),
         [&](const QStringList&) {
             report = new errors::Pannix;
             QTimer::singleShot(0, report, [r = report] {
                 r->ask();
                 r->deleteLater();
             });
             return QStringLiteral("asking");
         }},
        {QStringLiteral("reportshown"),
         [&](const QStringList&) {
             return report && report->isVisible() ? windowId(report) : QStringLiteral("0");
         }},
        {QStringLiteral("next"),
         [&](const QStringList&) {
             report->cmdContinue(errors::Next)->click();
             return QStringLiteral("answered");
         }},
        {QStringLiteral("escape"),
         [&](const QStringList&) {
             // Sent straight to Qt's focus widget, so one of this program's windows must be active
             // first.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             return QStringLiteral("pressed");
         }},
    };
    const int code = test::runPeer(commands);
    clock.stop();
    return code;
}
