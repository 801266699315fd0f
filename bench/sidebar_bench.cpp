// One frame of the sidebar's slide against one paint of a plain icon list of
// the same size, in the same run.

#include "controls/sidebar/LaminoBar.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 760;

// Steps of 37 degrees around the colour circle give neighbouring items clearly different hues: k =
// 1 gives 37, k = 10 gives 370 % 360 = 10. Being a pixmap, it needs the application object to
// exist.
QPixmap icon(int k)
{
    QPixmap p(32, 32);
    p.fill(QColor::fromHsv((k * 37) % 360, 160, 220));
    QPainter painter(&p);
    painter.drawRect(4, 4, 23, 23);
    return p;
}

// Six menus with as many items as a menu can hold.
void fill(faltari::LaminoBar& bar, int items)
{
    bar.resize(kWidth, kHeight);
    bar.InitProperties();
    bar.setMenusMax(6);
    for (int m = 1; m <= 6; ++m) {
        // The bar is filled through a cursor: captions, item counts and icons go to the menu and
        // item selected last, so the selection has to come before them.
        bar.setMenuCur(m);
        bar.setMenuCaption(QStringLiteral("Menü %1").arg(m));
        bar.setMenuItemsMax(items);
        for (int i = 1; i <= items; ++i) {
            bar.setMenuItemCur(i);
            bar.setMenuItemCaption(QStringLiteral("Werkzeug %1").arg(i));
            bar.setMenuItemIcon(icon(i));
        }
    }
    // Leaves the bar at rest on menu 1, so that a benchmark does not start in the middle of a
    // slide.
    bar.setMenuCur(1);
    bar.finishAnimation();
}

void BM_SidebarSlideFrame(benchmark::State& state)
{
    faltari::LaminoBar bar;
    fill(bar, 10);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    // The bar rests on menu 1, so the first slide goes to 6, and from then on the target
    // alternates between 1 and 6.
    int next = 6;
    for (auto _ : state) {
        // A finished slide is followed by a new one off the clock. Timed are one animation step
        // and its painting, plus the check whether a slide is running.
        if (!bar.isAnimating()) {
            state.PauseTiming();
            bar.setMenuCur(next);
            next = next == 6 ? 1 : 6;
            state.ResumeTiming();
        }
        bar.advanceAnimation();
        bar.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SidebarSlideFrame);

// For comparison: a whole repaint of headers, icons and captions.
void BM_SidebarFullPaint(benchmark::State& state)
{
    faltari::LaminoBar bar;
    fill(bar, 10);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        bar.Refresh();
        bar.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SidebarFullPaint);

void BM_ListWidgetPaint(benchmark::State& state)
{
    QListWidget list;
    list.setIconSize(QSize(32, 32));
    list.resize(kWidth, kHeight);
    for (int i = 1; i <= int(state.range(0)); ++i)
        list.addItem(new QListWidgetItem(QIcon(icon(i)), QStringLiteral("Werkzeug %1").arg(i)));
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    // One untimed painting first, so that work done only once, such as styling and laying out the
    // items, does not enter the figures.
    list.render(&target);
    for (auto _ : state) {
        list.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
// The run with 10 items has as many as fill() puts into one menu of the bar.
BENCHMARK(BM_ListWidgetPaint)->Arg(12)->Arg(10);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv, velmora::bench::Platform::OffscreenUnlessSet);
}
