// Start to the first window on a real X server: from fork/exec until the X
// server maps the program's window (its MapNotify), on an Xvfb of the
// benchmark's own with openbox as window manager. The floor is the bare Qt
// window program of the offscreen start-up comparison; the subject is Velmora
// on a program folder whose database exists, without an updater installed.
//
//   taskset -c N bench_startup_x11 --benchmark_repetitions=5
//
// The programs are looked for beside this executable; VELMORA_BENCH_VELMORA and
// VELMORA_BENCH_BARE name others.

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program. Xvfb gets it unchanged, while
// spawn works on a copy.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The link names the running executable, so the result depends neither on the working directory
// nor on how the program was called.
fs::path selfDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A variable that is set but empty counts as not set, and the program beside this executable is
// taken.
fs::path programPath(const char* env, const char* name)
{
    const char* set = std::getenv(env);
    return set && *set ? fs::path(set) : selfDir() / name;
}

// Starts a program with the inherited environment overlaid by env, and with its output and error
// streams discarded. argv[0] must be a path, because posix_spawn does not search PATH. The caller
// owns the returned process and has to end and collect it with stop().
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env)
{
    // The map keeps one value per name: with DISPLAY=:0 inherited and :99 in env, the child sees
    // only :99.
    std::map<std::string, std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string kv(*e);
        // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
        const auto eq = kv.find('=');
        if (eq != std::string::npos)
            all[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env)
        all[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : all)
        envStrings.push_back(k + "=" + v);
    // These pointers lead into envStrings and argCopy, so both must be complete before the first
    // pointer is taken and must live until posix_spawn returns.
    std::vector<char*> envp, args;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy)
        args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why rc and not errno goes to strerror.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return pid;
}

// Asks the process to end, looks for its exit every 10 ms for about 3 seconds, then kills it. On
// return the child has also been collected, so no zombie stays behind between measurements.
void stop(pid_t pid)
{
    // A pid of 0 is a process that was never started. Passed to kill it would signal the
    // benchmark's own process group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// An Xvfb with openbox, and a connection that sees every top-level window.
class Desktop
{
public:
    // The steps depend on each other: Xvfb gives the display number, the connection needs that
    // number, and openbox needs the running display. Window events are asked for last, so windows
    // that openbox creates while starting do not queue up.
    Desktop()
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order matters when the pipe's read end is itself descriptor 3: closed after the
        // dup2, it would take the new copy with it. Xvfb writes its display number to descriptor
        // 3.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> argv{"/usr/bin/Xvfb",  "-displayfd", "3",   "-screen",
                                      "0",              "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> args;
        for (auto& s : argv)
            args.push_back(s.data());
        args.push_back(nullptr);
        if (posix_spawn(&m_xvfb, args[0], &actions, nullptr, args.data(), environ) != 0)
            throw std::runtime_error("cannot start Xvfb");
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end. Otherwise the read below would never see end of
        // file if Xvfb died without writing a number.
        close(fds[1]);
        std::string number;
        char c;
        // Reads up to the line break: "99" and a line break become the display ":99".
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb gave no display");
        m_display = ":" + number;

        m_conn = xcb_connect(m_display.c_str(), nullptr);
        // xcb_connect reports a failure through the connection object, so it has to be asked for
        // here.
        if (xcb_connection_has_error(m_conn))
            throw std::runtime_error("cannot reach " + m_display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        m_wmName = atom("WM_NAME");
        m_pidAtom = atom("_NET_WM_PID");
        // A window manager that follows the EWMH standard sets this property on the root window.
        // The loop below looks for it every 10 ms for about 5 seconds and then goes on either way.
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");

        m_openbox = spawn({"/usr/bin/openbox"}, {{"DISPLAY", m_display}});
        // Ready once it has claimed the screen.
        for (int i = 0; i < 500 && !hasProperty(m_root, check); ++i)
            usleep(10000);
        // Reports creation and mapping of the root's direct children. A window that openbox has
        // moved into a frame is no longer one, so waitMapped also listens on each window it sees
        // created.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }

    // The connection goes first and the X server last, so openbox is asked to end while its
    // display still exists.
    ~Desktop()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
        stop(m_openbox);
        stop(m_xvfb);
    }

    const std::string& display() const { return m_display; }

    // Waits until a window of `pid` titled `title` is mapped; the moment its
    // MapNotify arrived, or nothing after `timeoutMs`.
    std::optional<Clock::time_point> waitMapped(pid_t pid, const std::string& title, int timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // Handles everything already queued before waiting. A null result means either no
            // event or a broken connection, which is why the connection is checked after this
            // loop.
            while (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn)) {
                // Taken before the property requests below, so their round trips do not count as
                // start-up time.
                const auto at = Clock::now();
                const std::unique_ptr<xcb_generic_event_t, decltype(&free)> own(ev, &free);
                std::optional<xcb_window_t> mapped;
                // The mask removes the top bit, which marks events sent by another client through
                // SendEvent.
                switch (ev->response_type & 0x7F) {
                case XCB_CREATE_NOTIFY: {
                    // Its own MapNotify reaches us wherever the window manager puts it.
                    const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t*>(ev)->window;
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    // Listening has to come before the question about the map state. A window
                    // mapped in between is then caught by one of the two; the other way round it
                    // could be missed.
                    xcb_change_window_attributes(m_conn, w, XCB_CW_EVENT_MASK, &mask);
                    // Mapped before we listened: it counts from now.
                    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(
                        m_conn, xcb_get_window_attributes(m_conn, w), nullptr);
                    if (attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED)
                        mapped = w;
                    free(attrs);
                    break;
                }
                case XCB_MAP_NOTIFY:
                    mapped = reinterpret_cast<xcb_map_notify_event_t*>(ev)->window;
                    break;
                default:
                    break;
                }
                // openbox's frames and other windows of the program are mapped too, so both the
                // process and the title must match. A window without the process property reads as
                // 0 and does not match.
                if (mapped && cardinal(*mapped, m_pidAtom) == uint32_t(pid) &&
                    text(*mapped, m_wmName) == title)
                    return at;
            }
            if (xcb_connection_has_error(m_conn))
                throw std::runtime_error("X connection lost");
            // Computed anew after each wake-up, so unrelated events cannot stretch the timeout.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            // Sleeping on the socket works only because the loop above has emptied XCB's own
            // queue: an event already held there would not wake poll.
            pollfd pfd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            poll(&pfd, 1, int(left.count()));
        }
    }

    // Lets the events of windows that went away pass.
    void drain()
    {
        // After this round trip, events the server had already sent are in the queue, so the loop
        // can discard them. Otherwise leftovers of one measurement would be handled during the
        // next.
        syncX();
        while (xcb_generic_event_t* ev = xcb_poll_for_event(m_conn))
            free(ev);
    }

private:
    void syncX()
    {
        // The answer is of no interest. Waiting for it forces the server to work through all
        // earlier requests of this connection.
        free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    }

    xcb_atom_t atom(const char* name)
    {
        // The 0 asks the server to create the atom if nobody has used the name yet, so a valid
        // number comes back before any program sets the property.
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_conn, xcb_intern_atom(m_conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    // Reads at most 256 units of four bytes, that is 1024 bytes. The caller frees the reply, which
    // is null if the request failed, for example because the window is gone.
    xcb_get_property_reply_t* property(xcb_window_t w, xcb_atom_t a)
    {
        return xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    }

    bool hasProperty(xcb_window_t w, xcb_atom_t a)
    {
        xcb_get_property_reply_t* r = property(w, a);
        // A property that does not exist still gives a reply, with the type None.
        const bool has = r && r->type != xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return has;
    }

    uint32_t cardinal(xcb_window_t w, xcb_atom_t a)
    {
        xcb_get_property_reply_t* r = property(w, a);
        uint32_t v = 0;
        // Anything but a 32-bit property with at least one value leaves the result at 0.
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            std::memcpy(&v, xcb_get_property_value(r), 4);
        free(r);
        return v;
    }

    std::string text(xcb_window_t w, xcb_atom_t a)
    {
        xcb_get_property_reply_t* r = property(w, a);
        std::string s;
        // The value carries no terminating zero, so its length comes from the reply.
        if (r && r->format == 8)
            s.assign(static_cast<const char*>(xcb_get_property_value(r)),
                     size_t(xcb_get_property_value_length(r)));
        free(r);
        return s;
    }

    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    std::string m_display;
    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_wmName = 0;
    xcb_atom_t m_pidAtom = 0;
};

// One desktop and one program folder for the whole run.
struct Setup
{
    // Declared first, so it is running before the constructor body asks for its display name.
    Desktop desktop;
    fs::path work;
    std::map<std::string, std::string> env;

    Setup()
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, which holds the real
        // folder name afterwards.
        std::string pattern = "/tmp/velmora-startup-x11-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        work = pattern;
        const fs::path home = work / "home";
        fs::create_directories(home / "bin");
        // The runtime folder is a memory file system on a desktop (/run/user/<uid>).
        std::string run =
            (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : work).string() +
            "/velmora-run-XXXXXX";
        if (!mkdtemp(run.data()))
            throw std::runtime_error("no runtime folder");
        runDir = run;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Velmora first starts.
        std::ofstream(home / "bin" / "config.ini")
            << "[Main]\nDatabase=bin/velmora.mdb\nMini=False\n[User]\nUsername=hansi\n";
        env = {{"DISPLAY", desktop.display()},
               {"QT_QPA_PLATFORM", "xcb"},
               {"VELMORA_HOME", home.string()},
               {"VELMORA_REGISTRY_DIR", (work / "reg").string()},
               {"XDG_RUNTIME_DIR", run}};
        // The first start creates the database; it is not measured.
        measure(programPath("VELMORA_BENCH_VELMORA", "Velmora"), "Center");
    }

    ~Setup()
    {
        // With an error code remove_all reports failures without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::remove_all(runDir, ec);
    }

    // Returns the seconds from just before the spawn to the mapping of the window. The program is
    // stopped before the result is looked at, so it does not keep running when the exception for a
    // missing window is thrown.
    double measure(const fs::path& program, const std::string& title)
    {
        desktop.drain();
        const auto start = Clock::now();
        const pid_t pid = spawn({program.string()}, env);
        const auto mapped = desktop.waitMapped(pid, title, 30000);
        stop(pid);
        if (!mapped)
            throw std::runtime_error(program.string() + ": no window \"" + title + "\" mapped");
        return std::chrono::duration<double>(*mapped - start).count();
    }

    // Kept apart from work because it may lie under /dev/shm, where removing work would not reach
    // it.
    fs::path runDir;
};

// Built on the first call, which falls inside the benchmark's loop and its try block. Manual
// timing keeps that work out of the result, and an exception from the constructor is caught there.
Setup& setup()
{
    static Setup s;
    return s;
}

// Each iteration starts the floor and then Velmora, so that both see the same
// load of the machine; the time is Velmora's, the counters give the floor and
// the repetition's ratio.
void BM_VelmoraBarMappedBesideBareWindow(benchmark::State& state)
{
    const fs::path bare = programPath("VELMORA_BENCH_BARE", "bench_bare_window");
    const fs::path velmora = programPath("VELMORA_BENCH_VELMORA", "Velmora");
    double floor = 0, subject = 0;
    try {
        for (auto _ : state) {
            floor += setup().measure(bare, "bare");
            const double t = setup().measure(velmora, "Center");
            subject += t;
            // Expects seconds, as measure() returns them.
            state.SetIterationTime(t);
        }
    } catch (const std::exception& e) {
        // Returning here also skips the counters, whose divisors may still be 0.
        state.SkipWithError(e.what());
        return;
    }
    // The mean of the floor: ten starts that add up to 1.2 s give 120 ms. The ratio divides the
    // two sums, so 3.0 s against 1.2 s gives 2.5.
    state.counters["floor_ms"] = benchmark::Counter(floor * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(subject / floor);
}

} // namespace

BENCHMARK(BM_VelmoraBarMappedBesideBareWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK_MAIN();
