#include "common/errors/BoxWatch.h"
#include "common/errors/WriteLock.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// Shared main of every test program: one QApplication on the offscreen platform,
// so widgets, timers and sockets work without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen screen is as wide as a laptop's, so that windows are
    // held at the least sizes they are designed for, not at a narrower one's
    // work area.
    QTemporaryFile screen;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screen.open()) {
        screen.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
                         "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    // The web engine's sandbox refuses to run as root, as CI does; tests only.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ::testing::InitGoogleTest(&argc, argv);
    // The context a web engine shares, there before any test loads one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // A box or report that would stand while this process holds the shared
    // database's write lock fails the test it happens in, test prompts included.
    velmora::errors::setBoxUnderWriteLock([](const QString& what) {
        ADD_FAILURE() << "a box opens inside a write transaction: " << what.toStdString();
    });
    velmora::errors::watchModalBoxes();
    // As every program does at its start.
    velmora::widgets::keepKeyboardWithTheUser();
    return RUN_ALL_TESTS();
}
