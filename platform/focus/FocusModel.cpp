#include "platform/focus/FocusModel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <utility>

namespace velmora::platform::focus {

std::int64_t FocusModel::unwrap(std::uint32_t time, std::int64_t readAt)
{
    // The server counts milliseconds in 32 bits; the program's own
    // monotonic clock tells which turn of the count a time belongs to,
    // however long nothing happened in between.
    constexpr std::int64_t kTurn = std::int64_t(1) << 32;
    if (!m_lastTime) {
        m_lastTime = time;
        m_lastReadAt = readAt;
        return time;
    }
    const std::int64_t expected = *m_lastTime + (readAt - m_lastReadAt);
    std::int64_t whole = (expected - (expected % kTurn + kTurn) % kTurn) + time;
    if (whole - expected > kTurn / 2)
        whole -= kTurn;
    else if (expected - whole > kTurn / 2)
        whole += kTurn;
    m_lastTime = whole;
    m_lastReadAt = readAt;
    return whole;
}

std::vector<Output> FocusModel::feed(const Input& in)
{
    m_out.clear();
    const Win w = in.window;
    if (in.kind == Input::Kind::FocusIn && m_world.mine(w))
        m_pendingActive.reset();
    else if (in.kind != Input::Kind::FocusOut)
        settlePendingActive();
    switch (in.kind) {
    case Input::Kind::Start: {
        // The window active as the program starts had the keyboard before
        // any of the program's.
        const Win active = m_world.activeWindow();
        if (active != 0 && !m_world.mine(active))
            tookKeyboard(active);
        break;
    }
    case Input::Kind::FocusIn: {
        const bool back = givingBackTo(w);
        m_server = w;
        tookKeyboard(w);
        m_arrivedBack = back ? w : 0;
        if (m_world.heldBackBy(w) != 0) {
            // The toolkit would ask the window manager to activate the modal
            // window however late it reads this; it goes on only if the
            // keyboard is still there once everything sent before is read.
            m_out.push_back({Output::Kind::Swallow});
            sendMarker(w, Purpose::PassOn);
        }
        break;
    }
    case Input::Kind::FocusOut: {
        // The toolkit still learns that the program lost the keyboard, as
        // from the modal window, which asks for nothing.
        if (const Win modal = m_world.heldBackBy(w))
            m_out.push_back({Output::Kind::Retarget, modal});
        break;
    }
    case Input::Kind::Active: {
        const Win active = m_world.activeWindow();
        if (active == 0) {
            // xfwm4 now and then drops the keyboard to no window right after
            // a give-back arrived, busy with the windows that just closed,
            // and leaves it there: asked once more, it gives it.
            if (m_arrivedBack != 0 && m_server == m_arrivedBack && m_world.serverFocus() == 0) {
                activate(m_arrivedBack);
                m_returningTo = std::exchange(m_arrivedBack, 0);
            }
            break;
        }
        const std::int64_t at = unwrap(in.time, in.readAt);
        // One of the program's own windows took it again: its focus-in
        // tells the order.
        if (m_world.mine(active))
            break;
        if (m_server != 0)
            m_pendingActive = PendingActive{active, at};
        else
            anotherTook(active, at);
        break;
    }
    case Input::Kind::Pressed: {
        // The user has done something since the keyboard arrived at the
        // other program: what the program shows now comes after that.
        const std::int64_t at = unwrap(in.time, in.readAt);
        if (m_arrival && at >= *m_arrival)
            m_arrival.reset();
        m_arrivedBack = 0;
        break;
    }
    case Input::Kind::ButtonPress:
        acted(unwrap(in.time, in.readAt));
        // A press on a window that a modal window holds back reaches no
        // control: the toolkit only asks the window manager to activate that
        // window, which read late takes the keyboard from where the user went
        // since. A window manager that gives windows the keyboard on a click
        // has done so as the user clicked.
        if (m_world.heldBackBy(w) != 0)
            m_out.push_back({Output::Kind::Swallow});
        break;
    case Input::Kind::TakeFocus: {
        // The window manager asks a window that a modal window holds back to
        // take the keyboard: as for its focus-in.
        if (m_world.heldBackBy(w) != 0) {
            m_out.push_back({Output::Kind::Swallow});
            sendMarker(w, Purpose::PassOn);
        }
        break;
    }
    case Input::Kind::Marker:
        marker(w, in.time != 0 ? std::optional(unwrap(in.time, in.readAt)) : std::nullopt);
        break;
    case Input::Kind::Hiding:
        // Asked as it goes, before the server moves the keyboard elsewhere.
        // The keyboard given back to it a moment ago is on its way there
        // while no window of the program has taken it since and it has not
        // arrived, whatever window a window manager handed it to meanwhile.
        if (m_world.serverFocus() == w || givingBackTo(w))
            m_heldAtHide.insert(w);
        else
            m_heldAtHide.erase(w);
        break;
    case Input::Kind::Closing:
        closing(w);
        break;
    case Input::Kind::Opening:
        // Where the program has the keyboard now, the box is the user's. Else
        // it decides in the server's order, at its marker.
        if (m_world.serverFocus() == 0)
            m_out.push_back({Output::Kind::Alone, w});
        break;
    case Input::Kind::ShownAlone:
        sendMarker(w, Purpose::Decide);
        break;
    }
    return std::exchange(m_out, {});
}

void FocusModel::anotherTook(Win active, std::int64_t at)
{
    tookKeyboard(active);
    m_server = 0;
    m_arrivedBack = 0;
    // The property tells only that it changed, so the window read is the
    // latest: the first change after the program's request is the arrival,
    // wherever the user has turned on to since; a later change to another
    // window is the user's own turn.
    if (m_askedForOther != 0)
        m_arrival = at;
    m_askedForOther = 0;
    m_otherAct = at;
}

void FocusModel::settlePendingActive()
{
    if (const auto pending = std::exchange(m_pendingActive, std::nullopt))
        anotherTook(pending->window, pending->at);
}

bool FocusModel::holds(Win w) const
{
    if (w == 0)
        return false;
    return m_heldAtHide.count(w) > 0;
}

bool FocusModel::deciding(Win w) const
{
    return std::any_of(m_markers.begin(), m_markers.end(),
                       [w](const auto& m) { return m.first == w && m.second == Purpose::Decide; });
}

bool FocusModel::actedHereLast() const
{
    return m_ownAct && (!m_otherAct || *m_ownAct > *m_otherAct);
}

bool FocusModel::nextQuestion(std::optional<std::int64_t> shownAt) const
{
    // Shown before the keyboard arrived at the other program, or right
    // behind the arrival, before the user has pressed anything anywhere: a
    // program that asks again behind an answer shows its box within moments,
    // however busy the machine.
    constexpr std::int64_t kMoments = 1000;
    if (m_askedForOther != 0)
        return true;
    return m_arrival && shownAt && *shownAt - *m_arrival <= kMoments;
}

void FocusModel::acted(std::int64_t t)
{
    m_ownAct = t;
}

void FocusModel::sendMarker(Win w, Purpose p)
{
    m_markers.emplace_back(w, p);
    m_out.push_back({Output::Kind::Marker, w});
}

void FocusModel::marker(Win w, std::optional<std::int64_t> at)
{
    const auto it = std::find_if(m_markers.begin(), m_markers.end(),
                                 [w](const auto& m) { return m.first == w; });
    if (it == m_markers.end())
        return;
    const Purpose purpose = it->second;
    m_markers.erase(it);
    switch (purpose) {
    case Purpose::PassOn:
        // The keyboard goes on from the held-back window to the modal window
        // only while it is still there: the user has not gone elsewhere.
        if (m_server == w) {
            if (const Win modal = m_world.heldBackBy(w))
                passOn(modal);
        }
        break;
    case Purpose::Decide: {
        // Everything the server sent before the box showed has been read:
        // the box takes the keyboard if it is the next question of an answer
        // given with the keyboard (it showed before the keyboard arrived at
        // another program, or right behind), or if the user's last act was a
        // click in the program. Else it waits and asks for attention, below
        // the window the user works in; not where the user has turned to the
        // program since, read later: what the program reads next decides.
        if (nextQuestion(at) || actedHereLast())
            passOn(w);
        else if (m_world.serverFocus() == 0)
            m_out.push_back({Output::Kind::Attention, w});
        break;
    }
    }
}

void FocusModel::closing(Win w)
{
    const bool held = m_heldAtHide.erase(w) > 0;
    // Where the keyboard goes back to: where the window first took it from
    // since it showed, else whatever had it before in the order.
    std::vector<Win> candidates;
    if (const auto from = m_cameFrom.find(w); from != m_cameFrom.end())
        candidates.push_back(from->second);
    const auto last = std::find(m_order.rbegin(), m_order.rend(), w);
    // One that never was seen to get the keyboard got it after all the others.
    for (auto o = last == m_order.rend() ? m_order.rbegin() : std::next(last); o != m_order.rend();
         ++o)
        candidates.push_back(*o);
    const Win opener = m_world.opener(w);
    windowHidden(w);
    if (!held)
        return;
    for (const Win c : candidates) {
        if (c == w || c == 0 || !m_world.shows(c, c == opener) || !m_world.takesKeys(c))
            continue;
        // Asked at once, behind the request that hid the closing window:
        // the window manager handles both in that order, and whatever the
        // user does afterwards, however busy the program is meanwhile, comes
        // after.
        activate(c);
        m_returningTo = c;
        return;
    }
}

bool FocusModel::givingBackTo(Win w) const
{
    return w != 0 && m_returningTo == w;
}

void FocusModel::passOn(Win modal)
{
    activate(modal);
    m_out.push_back({Output::Kind::Attach});
}

void FocusModel::activate(Win w)
{
    if (!m_world.mine(w))
        m_askedForOther = w;
    m_out.push_back({Output::Kind::Activate, w});
}

Win FocusModel::cameFrom()
{
    return m_order.empty() ? 0 : m_order.back();
}

void FocusModel::tookKeyboard(Win w)
{
    forget(w);
    const bool mine = m_world.mine(w);
    if (mine && !m_cameFrom.count(w))
        m_cameFrom.emplace(w, cameFrom());
    m_order.push_back(w);
    // Windows come and go; the recent ones are the ones asked about.
    constexpr std::size_t kKept = 64;
    if (m_order.size() > kKept)
        m_order.erase(m_order.begin());
    // Any window that takes the keyboard ends a give-back on its way.
    m_returningTo = 0;
}

void FocusModel::forget(Win w)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), w), m_order.end());
}

void FocusModel::windowHidden(Win w)
{
    forget(w);
    if (m_arrivedBack == w)
        m_arrivedBack = 0;
    m_cameFrom.erase(w);
}

// Recordings: one line per input, query answer or output.

namespace {

struct Name
{
    Input::Kind kind;
    const char* text;
};
constexpr std::array<Name, 12> kInputs{{
    {Input::Kind::Start, "start"},
    {Input::Kind::FocusIn, "focus-in"},
    {Input::Kind::FocusOut, "focus-out"},
    {Input::Kind::Active, "active"},
    {Input::Kind::Pressed, "pressed"},
    {Input::Kind::ButtonPress, "button"},
    {Input::Kind::TakeFocus, "take-focus"},
    {Input::Kind::Marker, "marker"},
    {Input::Kind::Hiding, "hiding"},
    {Input::Kind::Closing, "closing"},
    {Input::Kind::Opening, "opening"},
    {Input::Kind::ShownAlone, "shown-alone"},
}};

struct OutName
{
    Output::Kind kind;
    const char* text;
};
constexpr std::array<OutName, 7> kOutputs{{
    {Output::Kind::Swallow, "swallow"},
    {Output::Kind::Retarget, "retarget"},
    {Output::Kind::Activate, "activate"},
    {Output::Kind::Attach, "attach"},
    {Output::Kind::Marker, "marker"},
    {Output::Kind::Attention, "attention"},
    {Output::Kind::Alone, "alone"},
}};

std::string hex(Win w)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", w);
    return buffer;
}

} // namespace

std::string toText(const Input& in)
{
    const auto name = std::find_if(kInputs.begin(), kInputs.end(),
                                   [&](const Name& n) { return n.kind == in.kind; });
    std::ostringstream line;
    line << "in " << name->text << ' ' << hex(in.window) << ' ' << int(in.mode) << ' '
         << int(in.detail) << " 0 " << in.time << ' ' << in.readAt;
    return line.str();
}

std::string toText(const Output& out)
{
    const auto name = std::find_if(kOutputs.begin(), kOutputs.end(),
                                   [&](const OutName& n) { return n.kind == out.kind; });
    return std::string("out ") + name->text + ' ' + hex(out.window);
}

std::optional<Input> inputFromText(const std::string& line)
{
    std::istringstream words(line);
    std::string tag, kind;
    if (!(words >> tag >> kind) || tag != "in")
        return std::nullopt;
    const auto name =
        std::find_if(kInputs.begin(), kInputs.end(), [&](const Name& n) { return kind == n.text; });
    if (name == kInputs.end())
        return std::nullopt;
    Input in;
    in.kind = name->kind;
    std::string window;
    // A column once used for a focus-out's visibility stays, for the recordings.
    int mode = 0, detail = 0, unused = 0;
    words >> window >> mode >> detail >> unused >> in.time >> in.readAt;
    in.window = Win(std::stoul(window.empty() ? "0" : window, nullptr, 0));
    in.mode = std::uint8_t(mode);
    in.detail = std::uint8_t(detail);
    return in;
}

std::optional<Output> outputFromText(const std::string& line)
{
    std::istringstream words(line);
    std::string tag, kind, window;
    if (!(words >> tag >> kind) || tag != "out")
        return std::nullopt;
    const auto name = std::find_if(kOutputs.begin(), kOutputs.end(),
                                   [&](const OutName& n) { return kind == n.text; });
    if (name == kOutputs.end())
        return std::nullopt;
    words >> window;
    Output out{name->kind};
    out.window = Win(std::stoul(window.empty() ? "0" : window, nullptr, 0));
    return out;
}

} // namespace velmora::platform::focus
