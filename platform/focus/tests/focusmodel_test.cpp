// The keyboard's decisions, played orders of events recorded on desks under
// openbox, metacity and xfwm4 (VELMORA_FOCUS_RECORD), the slow and late-read
// ones among them. A file holds, line by line, what the program read ("in"),
// what it asked and was answered ("?"), what it sent ("out", as recorded),
// names for windows ("let main = 0x1a00005") and what the decision on the
// line before must ("=") or must not ("!") send.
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
    std::vector<std::string> failures;
    int checks = 0;
};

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

Played play(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::map<std::string, std::string> names;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string let, name, eq, id;
        if (words >> let >> name >> eq >> id && let == "let" && eq == "=")
            names[name] = "0x" + [&] {
                std::ostringstream h;
                h << std::hex << std::stoul(id, nullptr, 0);
                return h.str();
            }();
    }
    Replay world;
    FocusModel model(world);
    Played played;
    std::vector<std::string> last;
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
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = named(lines[i], names);
        if (line.rfind("in ", 0) == 0) {
            answersFrom(i + 1);
            const auto input = inputFromText(line);
            if (!input) {
                played.failures.push_back("line " + std::to_string(i + 1) + ": unreadable");
                continue;
            }
            last.clear();
            for (const Output& o : model.feed(*input))
                last.push_back(toText(o));
        } else if (line.rfind("= ", 0) == 0 || line.rfind("! ", 0) == 0) {
            const bool wanted = line[0] == '=';
            const auto want = outputFromText(line.substr(2));
            if (!want) {
                played.failures.push_back("line " + std::to_string(i + 1) + ": unreadable");
                continue;
            }
            ++played.checks;
            const bool sent = std::find(last.begin(), last.end(), toText(*want)) != last.end();
            if (sent != wanted) {
                std::string got;
                for (const std::string& o : last)
                    got += " [" + o + "]";
                played.failures.push_back("line " + std::to_string(i + 1) + ": " + lines[i] +
                                          "; sent:" + (got.empty() ? " nothing" : got));
            }
        }
    }
    return played;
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

TEST_P(RecordedOrder, DecidesAsTheUserExpects)
{
    const Played played = play(std::filesystem::path(FOCUS_ORDERS) / GetParam());
    EXPECT_GT(played.checks, 0) << "the order checks nothing";
    for (const std::string& f : played.failures)
        ADD_FAILURE() << f;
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

// Server times wrap after 49.7 days; acts more than 24.8 days apart still
// compare the right way round, as the launcher runs for weeks.
TEST(FocusModelTime, ActsFarApartCompareInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::int64_t gapMs;
    };
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    for (const Case c : {Case{"an hour", 3600 * 1000}, Case{"25 days", 25 * kDay},
                         Case{"40 days", 40 * kDay}, Case{"60 days", 60 * kDay}}) {
        SCOPED_TRACE(c.name);
        Replay world;
        const Win main = 0x100, box = 0x200, other = 0x300;
        world.answers["mine 256"] = 1;
        world.answers["mine 512"] = 1;
        FocusModel model(world);
        const std::uint32_t start = 0xfff00000u;
        // The user clicked into the program, then, long after, turned to
        // another program; a box that then opens by itself waits.
        Input press{Input::Kind::ButtonPress, main};
        press.time = start;
        press.readAt = 1000;
        model.feed(press);
        world.answers["active 0"] = other;
        Input active{Input::Kind::Active};
        active.time = std::uint32_t(start + std::uint64_t(c.gapMs));
        active.readAt = 1000 + c.gapMs;
        model.feed(active);
        model.feed({Input::Kind::ShownAlone, box});
        const auto out = model.feed({Input::Kind::Marker, box});
        EXPECT_EQ(std::count(out.begin(), out.end(), Output{Output::Kind::Activate, box}), 0);
    }
}
