#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::platform::focus {

// An X window id; 0 is none.
using Win = std::uint32_t;

// What the model asks about the windows as it decides: the program's own
// knowledge of its windows and the X server's answers to its queries.
class World
{
public:
    virtual ~World() = default;
    // A top-level window of this program.
    virtual bool mine(Win w) = 0;
    // The program's modal window that holds its top-level `w` back, or 0.
    virtual Win heldBackBy(Win w) = 0;
    // The window the opened window `w` was opened over, or 0.
    virtual Win opener(Win w) = 0;
    // The window shows: the program's own is visible and not minimised
    // (its opener may still be minimised with it a moment, and comes back
    // when activated), another program's is viewable.
    virtual bool shows(Win w, bool isOpener) = 0;
    // A window manager gives it the keyboard at all: no dock or desktop, and
    // for the program's own, no window that refuses the keyboard.
    virtual bool takesKeys(Win w) = 0;
    // The root window's _NET_ACTIVE_WINDOW now.
    virtual Win activeWindow() = 0;
    // The program's top-level window the server gives the keyboard to now,
    // or 0; whether it gives the keyboard to no window.
    virtual Win serverFocus() = 0;
    virtual bool keyboardWithNobody() = 0;
};

// What happened, in the order the program read it from the X server, and
// what the program's own code did in between.
struct Input
{
    enum class Kind {
        Start,       // the watching starts
        FocusIn,     // on a top-level window of the program
        FocusOut,    // from one
        Active,      // _NET_ACTIVE_WINDOW changed
        Pressed,     // a key or button pressed anywhere on the desk
        ButtonPress, // on a top-level window of the program
        TakeFocus,   // WM_TAKE_FOCUS for a top-level window of the program
        Marker,      // the program's own marker on `window` came back
        Hiding,      // a dialog is about to hide: whether it holds the keyboard
        Closing,     // it has hidden
        Opening,     // a modal box of the program's, about to show, may have
                     // opened by itself: its first window shows elsewhere
        ShownAlone,  // a box shows without activation, waiting for its decision
    };
    Kind kind = Kind::Start;
    Win window = 0;
    // For focus events: the X mode and detail.
    std::uint8_t mode = 0;
    std::uint8_t detail = 0;
    // The X server's time, and the program's monotonic time in ms as it read
    // the event: server times are 32 bits and wrap after 49 days.
    std::uint32_t time = 0;
    std::int64_t readAt = 0;
};

// What the model asks the X layer to do.
struct Output
{
    enum class Kind {
        Swallow,   // the event does not reach the toolkit
        Retarget,  // the focus-out reaches the toolkit as from `window`
        Activate,  // asks the window manager to activate `window`
        Attach,    // the boxes shown on their own belong to their windows again
        Marker,    // sends a marker on `window`
        Attention, // `window` waits below the window the user works in
                   // and asks for the user's attention
        Alone,     // `window` shows without activation, to decide once the
                   // program has read what the server sent before it showed
    };
    Kind kind = Kind::Swallow;
    Win window = 0;
    bool operator==(const Output&) const = default;
};

// X protocol values the model reads.
namespace x {
constexpr std::uint8_t kModeNormal = 0, kModeGrab = 1;
constexpr std::uint8_t kDetailAncestor = 0, kDetailVirtual = 1, kDetailInferior = 2,
                       kDetailNonlinear = 3, kDetailNonlinearVirtual = 4, kDetailPointer = 5,
                       kDetailPointerRoot = 6, kDetailNone = 7;
} // namespace x

// The keyboard's decisions. Fed every input in the order the program got it;
// asks `world` as it decides; answers with the requests to send.
class FocusModel
{
public:
    explicit FocusModel(World& world) : m_world(world) {}

    std::vector<Output> feed(const Input& in);

    // The dialog `w`, about to hide, held the keyboard or the keyboard,
    // given back to it, was on its way there.
    bool holds(Win w) const;

    // The box `w`, shown on its own, has not yet decided whether it takes
    // the keyboard.
    bool deciding(Win w) const;

private:
    enum class Purpose { Decide, PassOn };

    void tookKeyboard(Win w);
    void forget(Win w);
    void windowHidden(Win w);
    Win cameFrom();
    void activate(Win w);
    void sendMarker(Win w, Purpose p);
    void marker(Win w, std::optional<std::int64_t> at);
    void passOn(Win modal);
    void closing(Win w);
    bool givingBackTo(Win w) const;
    void acted(std::int64_t t);
    bool actedHereLast() const;
    bool nextQuestion(std::optional<std::int64_t> shownAt) const;
    void anotherTook(Win w, std::int64_t at);
    void settlePendingActive();
    std::int64_t unwrap(std::uint32_t time, std::int64_t readAt);

    World& m_world;
    std::vector<Output> m_out;

    // Top-level windows, the program's and others', in the order they got
    // the keyboard, the latest last; each once.
    std::vector<Win> m_order;
    // For each of the program's shown windows, the window that had the
    // keyboard before it first took it.
    std::map<Win, Win> m_cameFrom;
    // The program's top-level window that last took the keyboard, until
    // another program's window takes it, by the events read so far; or 0.
    Win m_server = 0;
    // The window the keyboard was given back to, until a window takes it.
    Win m_returningTo = 0;
    // The window a give-back arrived at, while it keeps the keyboard by the
    // events read so far and the user has pressed nothing anywhere since.
    Win m_arrivedBack = 0;
    // Another program's window the program itself asked to activate, until
    // the keyboard arrives at another program (there or wherever the user
    // turned on to) or the user clicks in the program.
    Win m_askedForOther = 0;
    // When, in the server's time made whole, the keyboard arrived at another
    // program after the program's own request; until the user presses a key
    // or button anywhere.
    std::optional<std::int64_t> m_arrival;
    // The user's last click in the program, and the last time the
    // keyboard went to another program's window of its own accord, in the
    // server's time made whole.
    std::optional<std::int64_t> m_ownAct, m_otherAct;
    // A change of the active window to another program's window, read
    // while the events so far give a window of the program the keyboard: the
    // property tells only its latest value, which may belong to a later
    // change. A focus-out of the program's window and a focus-in of another
    // of its windows right behind it tell that the change was the program's
    // own; anything else, that it was the other program's.
    struct PendingActive
    {
        Win window = 0;
        std::int64_t at = 0;
    };
    std::optional<PendingActive> m_pendingActive;
    // Markers sent, in the order they come back.
    std::deque<std::pair<Win, Purpose>> m_markers;
    // Dialogs about to hide that held the keyboard.
    std::set<Win> m_heldAtHide;
    // Server time made whole: the last one and when it was read.
    std::optional<std::int64_t> m_lastTime;
    std::int64_t m_lastReadAt = 0;
};

// One line of a recording: an input, a query's answer, or an output.
std::string toText(const Input& in);
std::string toText(const Output& out);
std::optional<Input> inputFromText(const std::string& line);
std::optional<Output> outputFromText(const std::string& line);

} // namespace velmora::platform::focus
