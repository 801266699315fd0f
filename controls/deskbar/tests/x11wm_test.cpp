/*
 * Runs a docked bar in a process of its own, on a private X server under openbox, and asks xprop
 * and xwininfo what came of it. Server, window manager and peer start in that order, and each must
 * print a line before the next step, because each needs the one before it. The peer then takes one
 * command per line and answers each with one line. At the end they are stopped in reverse order.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Reads one line within `ms` milliseconds; empty when none came.
QString readLine(QProcess& p, int ms = 60000)
{
    // Output may arrive in pieces, so the loop waits until a whole line is there; each wait gets
    // the full time again.
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(ms))
            return QString();
    }
    // Trimming drops the line end, so a blank line looks the same as no line.
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Returns standard output followed by the error output. A tool that fails to start or runs too
// long is not reported here; the caller notices that the expected text is absent.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    // The process is asked to end first and killed only after five seconds. The last wait collects
    // it before the QProcess is destroyed.
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// A bar docked right under a real window manager (openbox on Xvfb): a dock
// window with a strut while docked, neither after release, and a maximised
// window beside it leaves its strip free.
TEST(X11WindowManager, DockedBarReservesItsStrip)
{
    // A machine without these tools skips the test instead of failing it.
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    QProcess xvfb;
    // With -displayfd the server picks a free display number itself and writes it to standard
    // output, here descriptor 1. Parallel runs therefore do not clash, and the line also tells
    // that the server is up.
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    const QString number = readLine(xvfb);
    ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
    // Overrides a platform such as offscreen that may be set for the other tests; this one needs
    // real X11 windows.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An empty home keeps the user's own openbox settings out of the result. It is declared before
    // openbox and peer, so it is removed after they are destroyed.
    QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));

    QProcess openbox;
    openbox.setProcessEnvironment(env);
    // openbox runs the startup command once it manages the screen. Without this signal the bar
    // could appear before there is a window manager to place it.
    openbox.start(QStringLiteral("openbox"),
                  {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                   QStringLiteral("echo openbox-ready")});
    QString line;
    // Other output lines are skipped; an empty line means a timeout or the end of openbox and ends
    // the loop.
    do {
        line = readLine(openbox);
    } while (!line.isEmpty() && line != QLatin1String("openbox-ready"));
    ASSERT_EQ(line, QStringLiteral("openbox-ready"));

    QProcess peer;
    peer.setProcessEnvironment(env);
    peer.start(QStringLiteral(APPBAR_X11_PEER), {});
    ASSERT_EQ(readLine(peer), QStringLiteral("ready"));
    // Commands and answers must alternate strictly, or an answer would be read for the wrong
    // command.
    const auto command = [&](const QString& c) {
        peer.write((c + QLatin1Char('\n')).toUtf8());
        return readLine(peer);
    };

    const QString docked = command(QStringLiteral("dock"));
    ASSERT_TRUE(docked.startsWith(QLatin1String("docked "))) << docked.toStdString();
    // The second word of the answer is the window id, in a form that xprop and xwininfo take after
    // -id.
    const QString id = docked.section(QLatin1Char(' '), 1, 1);
    // Where the bar shows once the window manager has placed it.
    const auto placeOf = [&](const QString& window) -> QString {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, env);
        const auto value = [&](const char* label) {
            const QRegularExpression re(QString::fromLatin1(label) +
                                        QStringLiteral(":\\s*(-?\\d+)"));
            // A label that is not found gives an empty string, so a failed query yields ",,," and
            // the loop below simply asks again.
            return re.match(info).captured(1);
        };
        return value("Absolute upper-left X") + QLatin1Char(',') + value("Absolute upper-left Y") +
               QLatin1Char(',') + value("Width") + QLatin1Char(',') + value("Height");
    };
    QString place = placeOf(id);
    // The window manager places the window in its own time, so the place is polled every 20 ms for
    // up to 30 seconds. 944 is 1024 - 80.
    for (QDeadlineTimer wait(30000); place != QLatin1String("944,0,80,768") && !wait.hasExpired();
         place = placeOf(id))
        QThread::msleep(20);
    EXPECT_EQ(place, QStringLiteral("944,0,80,768"));
    QStringList props{QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE"),
                      QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("_NET_WM_STRUT")};
    QString shown = run(QStringLiteral("xprop"), props, env);
    EXPECT_TRUE(shown.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DOCK"))) << shown.toStdString();
    // The second value reserves 80 pixels on the right; the seventh and eighth are the first and
    // last row of the strip, 0 to 767 on a screen 768 high.
    EXPECT_TRUE(shown.contains(
        QLatin1String("_NET_WM_STRUT_PARTIAL(CARDINAL) = 0, 80, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0")))
        << shown.toStdString();

    const QString maximised = command(QStringLiteral("maximise"));
    ASSERT_TRUE(maximised.startsWith(QLatin1String("maximised "))) << maximised.toStdString();
    const QString info =
        run(QStringLiteral("xwininfo"),
            {QStringLiteral("-id"), maximised.section(QLatin1Char(' '), 1, 1)}, env);
    const auto value = [&](const char* label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    const int left = value("Absolute upper-left X");
    const int width = value("Width");
    // A failed query reads as 0, which would pass the next check; this one catches it.
    EXPECT_GT(width, 500) << info.toStdString();
    EXPECT_LE(left + width, 944) << info.toStdString(); // the bar's strip stays free

    const QString shot = qEnvironmentVariable("APPBAR_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_EQ(command(QStringLiteral("grab ") + shot), QStringLiteral("grabbed"));
    }

    const QString released = command(QStringLiteral("release"));
    ASSERT_TRUE(released.startsWith(QLatin1String("released "))) << released.toStdString();
    // The answer names the window again, and the checks below use that id, not the earlier one.
    props[1] = released.section(QLatin1Char(' '), 1, 1);
    shown = run(QStringLiteral("xprop"), props, env);
    EXPECT_FALSE(shown.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DOCK"))) << shown.toStdString();
    // This text also proves that xprop reached the window; an error message alone would pass the
    // check above.
    EXPECT_TRUE(shown.contains(QLatin1String("_NET_WM_STRUT_PARTIAL:  not found")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("_NET_WM_STRUT:  not found"))) << shown.toStdString();

    command(QStringLiteral("quit"));
    peer.waitForFinished(5000);
    stop(peer);
    stop(openbox);
    stop(xvfb);
}

} // namespace
