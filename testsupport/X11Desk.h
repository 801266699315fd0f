#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct xcb_connection_t;

namespace velmora::test {

// A desk of the test's own: an X server (Xvfb) with a real window manager
// (openbox), and a look at it as another client sees it. Tests that use it
// skip where the programs are not installed.
class X11Desk
{
public:
    using Window = quint32;

    X11Desk();
    ~X11Desk();
    X11Desk(const X11Desk&) = delete;
    X11Desk& operator=(const X11Desk&) = delete;

    // Empty when the desk stands; else why not.
    QString missing() const { return m_missing; }
    // For a program started on this desk.
    QProcessEnvironment environment() const;

    // What the window manager calls the active window, and where the server
    // sends keys.
    Window activeWindow();
    Window inputFocus();
    bool viewable(Window window);

    // Another program's window: a client of its own, which the user turns to,
    // or which only shows up, as a notice does.
    Window openOtherProgram(const QString& title, bool turnTo = true);
    // The user turns to `window` as through the window manager's task list.
    void turnTo(Window window);
    // Returns once the window manager has handled every request made before
    // the call, by any client.
    void settle();

    // Polls `done` until it holds or `ms` pass, handling Qt's events between.
    static bool waitFor(const std::function<bool()>& done, int ms = 30000);

private:
    quint32 atom(const char* name);

    QString m_missing;
    QTemporaryDir m_home;
    QString m_display;
    QProcess m_server;
    QProcess m_wm;
    xcb_connection_t* m_conn = nullptr;
    xcb_connection_t* m_other = nullptr;
    Window m_root = 0;
    Window m_settleWindow = 0;
};

// A program of the test's own started on a desk, asked one line at a time; each
// request is answered with one line.
class PeerProcess
{
public:
    PeerProcess(const QString& program, const QProcessEnvironment& env);
    ~PeerProcess();
    // Whether the peer said it is ready, within 30 s of its start.
    bool ready() const { return m_ready; }
    // The answer, or "" when the peer gave none within 30 s.
    QString ask(const QString& request);
    QString errors();

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace velmora::test
