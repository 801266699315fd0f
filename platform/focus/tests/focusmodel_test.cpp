// The keyboard's decisions, played on orders of events that desk tests under
// openbox, metacity and xfwm4 recorded (VELMORA_FOCUS_RECORD), the slow and
// late-read ones among them. A file holds, line by line, what the program
// read ("in"), what it asked and was answered ("?"), what it sent then ("out",
// as recorded, not checked), names for windows ("let main = 0x1a00005") and,
// over the whole order, what the user meets, in turn ("meets activate main",
// "meets attention box", or "meets nothing"): the windows the program asks the
// window manager to activate, itself or through the toolkit, and the boxes that
// wait and ask for attention.
#include "platform/focus/FocusModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace velmora::platform::focus;

namespace {

// Answers as the recording last gave them up to the input being played.
class Replay : public World
{
public:
    std::map<std::string, std::uint64_t> answers;

    std::uint64_t get(const std::string& query, Win w, std::uint64_t fallback = 0)
    {
        const auto it = answers.find(query + ' ' + std::to_string(w));
        return it == answers.end() ? fallback : it->second;
    }
    bool mine(Win w) override { return get("mine", w); }
    Win heldBackBy(Win w) override { return Win(get("held-back", w)); }
    Win opener(Win w) override { return Win(get("opener", w)); }
    bool shows(Win w, bool isOpener) override
    {
        return get(isOpener ? "shows-opener" : "shows", w, 1);
    }
    bool takesKeys(Win w) override { return get("takes-keys", w, 1); }
    Win activeWindow() override { return Win(get("active", 0)); }
    Win serverFocus() override { return Win(get("server-focus", 0)); }
    bool keyboardWithNobody() override { return get("nobody", 0); }
};

struct Played
{
    std::vector<std::string> met, wanted;
    std::vector<std::string> failures;
};

std::string hexOf(std::uint64_t id)
{
    std::ostringstream h;
    h << "0x" << std::hex << id;
    return h.str();
}

std::string named(std::string line, const std::map<std::string, std::string>& names)
{
    std::istringstream words(line);
    std::string out, word;
    while (words >> word) {
        if (const auto n = names.find(word); n != names.end())
            word = n->second;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// What the user meets of the model's answer to `in`: the requests it sends
// to the window manager, and those the toolkit sends for an event the model
// lets through. The toolkit asks for the modal window that holds a window back
// on every focus event, press and take-focus request it reads for that window;
// a focus-out it reads as from the modal window asks for nothing.
std::vector<std::string> meets(const Input& in, const std::vector<Output>& outs, Replay& world)
{
    std::vector<std::string> met;
    for (const Output& o : outs) {
        if (o.kind == Output::Kind::Activate)
            met.push_back("activate " + hexOf(o.window));
        else if (o.kind == Output::Kind::Attention)
            met.push_back("attention " + hexOf(o.window));
    }
    const auto sent = [&](Output::Kind k) {
        return std::any_of(outs.begin(), outs.end(), [k](const Output& o) { return o.kind == k; });
    };
    bool toolkitAsks = false;
    switch (in.kind) {
    case Input::Kind::FocusIn:
    case Input::Kind::ButtonPress:
    case Input::Kind::TakeFocus:
        toolkitAsks = !sent(Output::Kind::Swallow);
        break;
    case Input::Kind::FocusOut:
        toolkitAsks = !sent(Output::Kind::Retarget);
        break;
    default:
        break;
    }
    if (toolkitAsks && in.window != 0) {
        if (const Win modal = world.heldBackBy(in.window))
            met.push_back("activate " + hexOf(modal));
    }
    // A box that is not to wait for its decision is activated as it shows.
    if (in.kind == Input::Kind::Opening && !sent(Output::Kind::Alone))
        met.push_back("activate " + hexOf(in.window));
    return met;
}

Played play(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::map<std::string, std::string> names, idNames;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string let, name, eq, id;
        if (words >> let >> name >> eq >> id && let == "let" && eq == "=") {
            names[name] = hexOf(std::stoul(id, nullptr, 0));
            idNames[names[name]] = name;
        }
    }
    Replay world;
    FocusModel model(world);
    Played played;
    // The answers the program got while deciding on the input before them,
    // or before the first.
    const auto answersFrom = [&](std::size_t from) {
        for (std::size_t j = from; j < lines.size() && lines[j].rfind("in ", 0) != 0; ++j) {
            std::istringstream words(named(lines[j], names));
            std::string q, query, w, eq, value;
            if (words >> q >> query >> w >> eq >> value && q == "?")
                world.answers[query + ' ' + std::to_string(std::stoul(w, nullptr, 0))] =
                    std::stoull(value, nullptr, 0);
        }
    };
    answersFrom(0);
    bool checked = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = named(lines[i], names);
        if (line.rfind("in ", 0) == 0) {
            answersFrom(i + 1);
            const auto input = inputFromText(line);
            if (!input) {
                played.failures.push_back("line " + std::to_string(i + 1) + ": unreadable");
                continue;
            }
            for (std::string m : meets(*input, model.feed(*input), world)) {
                const std::string id = m.substr(m.find(' ') + 1);
                if (const auto n = idNames.find(id); n != idNames.end())
                    m = m.substr(0, m.find(' ') + 1) + n->second;
                played.met.push_back(m);
            }
        } else if (lines[i].rfind("meets ", 0) == 0) {
            checked = true;
            const std::string what = lines[i].substr(6);
            if (what != "nothing")
                played.wanted.push_back(what);
        }
    }
    if (!checked)
        played.failures.push_back("the order says nothing of what the user meets");
    return played;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& i : items)
        text += "\n  " + i;
    return text.empty() ? "\n  nothing" : text;
}

std::vector<std::string> orders()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FOCUS_ORDERS))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class RecordedOrder : public ::testing::TestWithParam<std::string>
{
};

} // namespace

TEST_P(RecordedOrder, TheUserMeetsWhatTheOrderCallsFor)
{
    const Played played = play(std::filesystem::path(FOCUS_ORDERS) / GetParam());
    for (const std::string& f : played.failures)
        ADD_FAILURE() << f;
    EXPECT_EQ(played.met, played.wanted) << "the user meets:" << listed(played.met)
                                         << "\nwhere the order calls for:" << listed(played.wanted);
}

INSTANTIATE_TEST_SUITE_P(Orders, RecordedOrder, ::testing::ValuesIn(orders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

// Server times wrap after 49.7 days; acts far apart still compare the right
// way round, as the launcher runs for weeks: a box that opens by itself takes
// the keyboard where the user's last act was a click into the program (on the
// bar, say, which never takes it) and waits where the user turned to another
// program since.
TEST(FocusModelTime, ActsFarApartCompareInTheirOrder)
{
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    for (const std::int64_t gap : {std::int64_t(3600 * 1000), 25 * kDay, 40 * kDay, 60 * kDay}) {
        for (const bool clickedLast : {false, true}) {
            SCOPED_TRACE(std::to_string(gap / 1000) + " s apart, " +
                         (clickedLast ? "the click last" : "the other program last"));
            Replay world;
            const Win bar = 0x100, box = 0x200, other = 0x300;
            world.answers["mine 256"] = 1;
            world.answers["mine 512"] = 1;
            world.answers["shows 512"] = 1;
            FocusModel model(world);
            const std::uint32_t start = 0xfff00000u;
            Input press{Input::Kind::ButtonPress, bar};
            world.answers["active 0"] = other;
            Input active{Input::Kind::Active};
            Input& first = clickedLast ? active : press;
            Input& second = clickedLast ? press : active;
            first.time = start;
            first.readAt = 1000;
            second.time = std::uint32_t(start + std::uint64_t(gap));
            second.readAt = 1000 + gap;
            model.feed(first);
            model.feed(second);
            model.feed({Input::Kind::ShownAlone, box});
            const auto out = model.feed({Input::Kind::Marker, box});
            EXPECT_EQ(std::count(out.begin(), out.end(), Output{Output::Kind::Activate, box}),
                      clickedLast ? 1 : 0);
        }
    }
}
