// Runs a program's font sweep on laptop desks: an X server with the window
// manager named by --desk-wm=, with or without a desktop panel along the foot
// of the screen, once for each scale and font a user of that screen is
// likely to set. The sweep (testsupport/FontSweep.h) sees the desk in its environment
// and checks every window against the work area the window manager keeps.
//
//     velmora_desk_sweep --desk-wm=openbox <test program> [<argument>...]
//
// Ends with 0 when every run passed, 77 when no desk could stand here.
#include "testsupport/X11Desk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace {

constexpr int kPanelHeight = 32;
constexpr int kNoDesk = 77;

struct Run
{
    const char* name;
    int fontDpi;     // Qt's font DPI, as desktops scale (Xft.dpi, QT_FONT_DPI)
    const char* font; // the desktop's font, "" for Qt's own default
};

struct Desk
{
    QSize screen;
    bool panel;
    std::vector<Run> runs;
};

const Desk kDesks[] = {
    {{1280, 800}, false, {{"1280 x 800 at 133 %", 128, ""}, {"1280 x 800 at 155 %", 149, ""}}},
    {{1366, 768},
     true,
     {{"1366 x 768 with a panel, DejaVu Sans 12", 96, "DejaVu Sans,12"},
      {"1366 x 768 with a panel, DejaVu Sans 14", 96, "DejaVu Sans,14"}}},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString wm = velmora::test::X11Desk::windowManager();
    args.removeIf([](const QString& a) { return a.startsWith(QLatin1String("--desk-wm=")); });
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: velmora_desk_sweep --desk-wm=<window manager> <program> [<argument>...]\n");
        return 2;
    }
    const QString program = args.takeFirst();
    int failed = 0;
    for (const Desk& d : kDesks) {
        velmora::test::X11Desk desk(d.screen);
        if (!desk.missing().isEmpty()) {
            std::printf("no desk: %s\n", qUtf8Printable(desk.missing()));
            return kNoDesk;
        }
        if (d.panel && !desk.addPanel(kPanelHeight)) {
            std::printf("%s kept no room for the panel\n", qUtf8Printable(wm));
            return 1;
        }
        for (const Run& r : d.runs) {
            QProcessEnvironment env = desk.environment();
            env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(r.fontDpi));
            env.insert(QStringLiteral("VELMORA_DESK_SWEEP"),
                       QString::fromUtf8(r.name) + QStringLiteral(" under ") + wm);
            env.insert(QStringLiteral("VELMORA_DESK_FONT"), QString::fromUtf8(r.font));
            QProcess p;
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            QElapsedTimer time;
            time.start();
            std::printf("--- %s under %s\n", r.name, qUtf8Printable(wm));
            std::fflush(stdout);
            p.start(program, args);
            const bool ended = p.waitForFinished(-1);
            const bool passed = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            std::printf("--- %s under %s: %s in %.1f s\n", r.name, qUtf8Printable(wm),
                        passed ? "passed" : "FAILED", double(time.elapsed()) / 1000);
            std::fflush(stdout);
            if (!passed)
                ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
