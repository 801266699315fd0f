#include "platform/dde/DdeClient.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <unistd.h>

using namespace velmora;

namespace {

// A program folder with a member name and a database, its own registry and
// runtime folder; no updater and no tool installed.
class Suite
{
public:
    explicit Suite(const char* main)
    {
        QDir().mkpath(m_home.path() + QStringLiteral("/bin"));
        QDir().mkpath(m_home.path() + QStringLiteral("/run"));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        QFile ini(m_home.path() + QStringLiteral("/bin/config.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QByteArray("[Main]\nDatabase=bin/velmora.mdb\nTime=False\n") + main +
                      "[User]\nUsername=anna\n");
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_HOME"), m_home.path());
        env.insert(QStringLiteral("VELMORA_REGISTRY_DIR"), m_home.path() + QStringLiteral("/reg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path() + QStringLiteral("/run"));
        env.insert(QStringLiteral("VELMORA_REPORT_SHOWN"), QStringLiteral("1"));
        // The program decides about the web engine's sandbox itself.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        return env;
    }
    QString runtime() const { return m_home.path() + QStringLiteral("/run"); }

private:
    QTemporaryDir m_home;
};

// The first line the program writes, within a minute.
QByteArray firstLine(QProcess& p)
{
    for (int i = 0; i < 120 && !p.canReadLine(); ++i)
        p.waitForReadyRead(500);
    return p.readLine().trimmed();
}

void stop(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(60000))
        p.kill();
}

// An X server of the test's own, and what a window manager does to windows.
class XDisplay
{
public:
    XDisplay()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        for (int i = 0; i < 240 && !m_server.canReadLine(); ++i)
            m_server.waitForReadyRead(250);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_name = QStringLiteral(":") + QString::fromLatin1(number);
        m_conn = xcb_connect(m_name.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_conn)) {
            xcb_disconnect(m_conn);
            m_conn = nullptr;
        }
    }
    ~XDisplay()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
        stop(m_server);
    }
    bool ready() const { return m_conn != nullptr; }
    QString name() const { return m_name; }

    // A mapped top-level window with that title, or 0.
    xcb_window_t shown(const QString& title)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, root), nullptr);
        if (!tree)
            return 0;
        xcb_window_t found = 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
                m_conn, xcb_get_window_attributes(m_conn, children[i]), nullptr);
            const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (mapped && titleOf(children[i]) == title)
                found = children[i];
        }
        free(tree);
        return found;
    }
    // The close box of a window manager: WM_DELETE_WINDOW.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_conn, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(m_conn);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_conn, xcb_intern_atom(m_conn, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    QString titleOf(xcb_window_t w)
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_conn,
            xcb_get_property(m_conn, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
            nullptr);
        QString title;
        if (r)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                      xcb_get_property_value_length(r));
        free(r);
        return title;
    }

    QProcess m_server;
    QString m_name;
    xcb_connection_t* m_conn = nullptr;
};

// Whether the process has taken up OpenGL on the X server: Qt loads its GLX
// (or EGL) integration with the first context.
bool usesOpenGL(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = maps.readAll();
    return all.contains("libqxcb-glx-integration") || all.contains("libqxcb-egl-integration");
}

// Whether the process's web engine has started its helper processes: one the
// engine refuses to run ends the program before.
bool engineHelpersRun(qint64 pid)
{
    QHash<qint64, qint64> parent;
    QList<qint64> helpers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 p = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, not a closing bracket and blank.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(") ") + 2).split(' ');
        parent.insert(p, after.value(1).toLongLong());
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=zygote"))
            helpers << p;
    }
    for (qint64 r : std::as_const(helpers)) {
        for (qint64 q = r; q > 1; q = parent.value(q, 0)) {
            if (q == pid)
                return true;
        }
    }
    return false;
}

// Starts the bar on the display and links a tool to its command server.
void startBarWithTool(const XDisplay& x, const Suite& suite, QProcess& velmora, dde::DdeClient& tool)
{
    QProcessEnvironment env = suite.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.name());
    velmora.setProcessEnvironment(env);
    velmora.start(QStringLiteral(VELMORA_EXE), {});
    ASSERT_TRUE(velmora.waitForStarted(60000));
    ASSERT_EQ(firstLine(velmora), QByteArray("shown Center"));

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(suite.runtime()));
    tool.connectToServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.isConnected(); }, 60000));
}

} // namespace

// The bar comes up without OpenGL, whose set-up costs its first showing much
// time on a real display; the first information page sets up the context its
// web engine shares, so the page still draws through OpenGL.
TEST(LauncherDailyUse, OpenGLWaitsForTheFirstPage)
{
    XDisplay x;
    if (!x.ready())
        GTEST_SKIP() << "no X server to test with";
    Suite suite("Mini=False\n");
    QProcess velmora;
    dde::DdeClient tool;
    ASSERT_NO_FATAL_FAILURE(startBarWithTool(x, suite, velmora, tool));
    EXPECT_FALSE(usesOpenGL(velmora.processId()));

    tool.execute(QStringLiteral("QN")); // the calendar, not installed: its page
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return x.shown(QStringLiteral("Information zum Dorvimo")) != 0; }, 60000));
    ASSERT_EQ(velmora.state(), QProcess::Running);
    EXPECT_TRUE(usesOpenGL(velmora.processId()));
    tool.disconnectFromServer();
    // The context goes with the program, after the web engine; the page goes
    // before the engine's profile.
    x.close(x.shown(QStringLiteral("Center")));
    if (!velmora.waitForFinished(60000))
        stop(velmora);
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);
    const QByteArray log = velmora.readAllStandardError();
    EXPECT_FALSE(log.contains("WebEngineContext used before")) << log.constData();
    EXPECT_FALSE(log.contains("initialized from a plugin")) << log.constData();
    EXPECT_FALSE(log.contains("must be set before QCoreApplication")) << log.constData();
    EXPECT_FALSE(log.contains("WebEnginePage still not deleted")) << log.constData();
}

// Closing an ordinary window (here an information page, opened by a tool's
// command) leaves the suite running; as root its web engine runs without the
// sandbox instead of ending the program at the first page.
TEST(LauncherDailyUse, ClosingAWindowKeepsTheBarAndPagesOpenAsRoot)
{
    XDisplay x;
    if (!x.ready())
        GTEST_SKIP() << "no X server to test with";
    Suite suite("Mini=False\n");
    QProcess velmora;
    dde::DdeClient tool;
    ASSERT_NO_FATAL_FAILURE(startBarWithTool(x, suite, velmora, tool));
    const QString page = QStringLiteral("Information zum Dorvimo");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tool.execute(QStringLiteral("QN")); // the calendar, not installed: its page
        xcb_window_t window = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (window = x.shown(page)) != 0; }, 60000));
        // The page's engine runs; a refused one ends the program before.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return engineHelpersRun(velmora.processId()) ||
                       velmora.state() != QProcess::Running;
            },
            60000));
        ASSERT_EQ(velmora.state(), QProcess::Running) << velmora.readAllStandardError().constData();
        x.close(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.shown(page) == 0; }, 60000));
        // A request it answers after the close: the suite still runs its event loop.
        QSignalSpy linked(&tool, &dde::DdeClient::linked);
        tool.link(QStringLiteral("TextServer"));
        ASSERT_TRUE(linked.wait(60000)) << "the suite ended with its page";
        tool.unlink(QStringLiteral("TextServer"));
        ASSERT_EQ(velmora.state(), QProcess::Running) << "the suite ended with its page";
        EXPECT_NE(x.shown(QStringLiteral("Center")), 0u);
    }
    tool.disconnectFromServer();
    stop(velmora);
    if (::geteuid() == 0) {
        EXPECT_TRUE(velmora.readAllStandardError().contains(
            "running as root: the web engine runs without its sandbox"));
    }
}

// Without a tray the bar stays on screen although it should start in the tray,
// and a second start brings it forward and still says that it runs.
TEST(LauncherDailyUse, WithoutATrayTheBarStaysReachable)
{
    Suite suite("Mini=True\n");
    QProcessEnvironment env = suite.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VELMORA_EXE), {});
    ASSERT_TRUE(first.waitForStarted(60000));
    ASSERT_EQ(firstLine(first), QByteArray("shown Center"));
    QByteArray log;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            log += first.readAllStandardError();
            return log.contains("no system tray: the bar stays on screen");
        },
        60000))
        << log.constData();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VELMORA_EXE), {});
    ASSERT_TRUE(second.waitForStarted(60000));
    EXPECT_EQ(firstLine(second), QByteArray("shown Velmora")) << "the message box";
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(second);
    stop(first);
}
