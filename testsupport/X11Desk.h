#pragma once

#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace velmora::test {

// X keysyms a test presses on a desk.
namespace keys {
constexpr quint32 kReturn = 0xff0d;
constexpr quint32 kEscape = 0xff1b;
constexpr quint32 kLetterX = 0x78;
} // namespace keys

// A desk of the test's own: an X server (Xvfb) with a real window manager
// (openbox, metacity or xfwm4, as the test's command line names it with
// --desk-wm=), and a look at it as another client sees it. Tests that use it
// skip where the programs are not installed.
class X11Desk
{
public:
    using Window = quint32;

    // A screen of `screen` pixels.
    explicit X11Desk(QSize screen = QSize(1024, 768));
    // A look at the desk another process stood up, on the display $DISPLAY
    // names: nothing is started or stopped.
    struct Attach
    {
    };
    explicit X11Desk(Attach);
    ~X11Desk();
    X11Desk(const X11Desk&) = delete;
    X11Desk& operator=(const X11Desk&) = delete;

    // The window manager a test binary was started for.
    static QString windowManager();
    QString windowManagerName() const { return m_wmName; }

    // Empty when the desk stands; else why not.
    QString missing() const { return m_missing; }
    // For a program started on this desk. A recording of its keyboard
    // decisions (VELMORA_FOCUS_RECORD) names the test for "%t".
    QProcessEnvironment environment() const;
    void nameTest(const QString& name) { m_testName = name; }

    // What the window manager calls the active window, and where the server
    // sends keys.
    Window activeWindow();
    Window inputFocus();
    bool viewable(Window window);

    // Another program's window: a client of its own, which the user turns to,
    // or which only shows up, as a notice does.
    Window openOtherProgram(const QString& title, bool turnTo = true);
    // Those windows go, as when the other program ends.
    void closeOtherPrograms();
    // How many keys were typed into such a window so far.
    int keysTypedInto(Window window);
    // The user turns to `window` as through the window manager's task list.
    void turnTo(Window window);
    // True once the window manager has handled every request made before the
    // call, by any client; false if it did not within `ms`.
    [[nodiscard]] bool settle(int ms = 30000);

    // The user's own hand, through the server's test extension: a click at
    // `x`,`y` inside `window`, a click on its title bar where it shows (each
    // done once the window manager has read it), a key pressed and released
    // (an X keysym, e.g. 0xff0d Return) where the server sends keys now.
    void click(Window window, int x, int y);
    void clickTitle(Window window);
    void pressKey(quint32 keysym);
    // The window manager's close button, and its minimise button.
    void closeByWindowManager(Window window);
    // The request to close that a window manager sends, straight to the
    // window: a dock such as the desk bar has no close button of the window
    // manager's.
    void askToClose(Window window);
    void minimise(Window window);
    bool minimised(Window window);
    // The window asks for the user's attention (_NET_WM_STATE_DEMANDS_ATTENTION).
    bool demandsAttention(Window window);
    // The windows the window manager manages titled `title`, oldest first,
    // and the process that made a window (0 where it does not say).
    std::vector<Window> windowsTitled(const QString& title);
    qint64 processOf(Window window);
    // The window `window` says it belongs to (its WM_TRANSIENT_FOR), or 0.
    Window transientFor(Window window);
    // Whether `upper` stands above `lower` in the window manager's stacking.
    bool stackedAbove(Window upper, Window lower);
    // The window manager's stacking, bottom first, for a failure's message.
    std::vector<Window> stacking();
    bool maximised(Window window);
    // A dock (a panel or bar) stands beside the work area it keeps free.
    bool isDock(Window window);
    // Whether the point `x`,`y` inside `window` shows that window, not one
    // above it: where a click lands in it.
    bool uncovered(Window window, int x, int y);
    // The window manager's frame that shows at the point `x`,`y` of `window`,
    // and the frame around `window`: which window covers a point.
    Window frameAt(Window window, int x, int y);
    Window frameOf(Window window);
    // A point of `window` that shows, the nearest to its top left corner;
    // false when it shows nowhere.
    bool shownPoint(Window window, int& x, int& y);

    // A desktop panel `size` pixels thick along the foot (or the right side)
    // of the screen, as a dock that reserves its strip; true once the window
    // manager has taken the strip out of the work area.
    enum class PanelEdge { Bottom, Right };
    bool addPanel(int size, PanelEdge edge = PanelEdge::Bottom);
    // The panels go, as when the desktop's panel ends; true once the window
    // manager has let them go.
    bool removePanels();
    // The work area the window manager announces (_NET_WORKAREA), and the
    // whole screen.
    QRect workArea();
    QRect screen();
    // Where `window` stands on the screen, and with the frame the window
    // manager says it gave it (_NET_FRAME_EXTENTS).
    QRect placeOf(Window window);
    QRect outerPlaceOf(Window window);
    // A window's property of 32-bit values, such as its strut; empty where it has none.
    std::vector<quint32> cardinals(Window window, const char* property);

    // Polls `done` until it holds or `ms` pass, handling Qt's events between.
    static bool waitFor(const std::function<bool()>& done, int ms = 30000);

private:
    void connectToDisplay();
    quint32 atom(const char* name);
    void sendToRoot(Window window, const char* type, const quint32 (&data)[5]);
    // `window`'s origin on the screen, and its size.
    bool placeOf(Window window, int& x, int& y, int& width, int& height);
    void pointerAt(int x, int y);

    QString m_wmName;
    QString m_testName = QStringLiteral("none");
    QString m_missing;
    QTemporaryDir m_home;
    QString m_display;
    QProcess m_server;
    QProcess m_bus;
    QProcess m_wm;
    xcb_connection_t* m_conn = nullptr;
    xcb_connection_t* m_other = nullptr;
    Window m_root = 0;
    Window m_settleWindow = 0;
    std::vector<Window> m_others;
    std::vector<Window> m_panels;
    std::map<Window, int> m_keysTyped;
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
    // A request whose answer is read later, once the peer has got to it.
    void tell(const QString& request);
    QString answer();
    QString errors();
    // Whether the peer ended by itself within 30 s.
    bool ends();

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace velmora::test
