// One step of dragging the desk bar: the edge the cursor proposes, the
// rectangle of that state with its position query to the shell, the frame for
// it. The "frame_share" counter is the step's time as a share of one frame of
// a 60 Hz screen (16.7 ms); the target is below 0.1.
#include "controls/deskbar/FakeShell.h"
#include "controls/deskbar/FormAlign.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace velmora::appbar;

namespace {

constexpr double FrameSeconds = 0.0167;

void BM_DragStep(benchmark::State& state)
{
    fake::FakeShell shell;
    fake::FakeSystem system;
    fake::FakeBarWindow window;
    FormAlign bar(shell, system);
    bar.Extends(&window);
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    bar.setEdge(EdgeRight);
    bar.OnEnterSizeMove();
    // The cursor crosses the screen: floating in the middle, docked near the edges.
    const Point path[] = {{1020, 300}, {700, 300}, {500, 384}, {300, 5}, {3, 400}, {512, 760}};
    std::size_t i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Point pt = path[i++ % std::size(path)];
        system.setCursor(pt.x, pt.y);
        Rect rc = window.rect;
        bar.OnMoving(rc);
        window.rect = rc;
        benchmark::DoNotOptimize(rc);
        if (shell.calls.size() > 1024)
            shell.clear();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    bar.OnExitSizeMove();
    state.counters["frame_share"] = spent.count() / double(state.iterations()) / FrameSeconds;
}
BENCHMARK(BM_DragStep);

} // namespace

BENCHMARK_MAIN();
