/*
 * Measures how long it takes to post a batch of notices into a message centre window. Each pass
 * builds a new window and a new poster, so no pass meets notices of an earlier one. The poster
 * reaches the window and the icon through callbacks that refer to local objects, which must
 * therefore outlive it.
 */
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/frmQuorMessage.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

using namespace velmora::launcher;

namespace {

// Posts n different notices of ordinary length through the poster into a real
// (offscreen) message centre window; the window keeps the first 256.
void BM_PostNotices(benchmark::State& state)
{
    const int n = int(state.range(0));
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    for (auto _ : state) {
        MessageCentre centre({[] { return QRect(0, 0, 1280, 1024); }, [] { return QPoint(); }, {}});
        NoticePoster poster({[&] { return static_cast<NoticeWindow*>(&centre); },
                             [&](const QString&) { return icon; },
                             [] { return false; },
                             nullptr,
                             {}});
        for (int i = 0; i < n; ++i)
            poster.AddCenterMessage(QStringLiteral("Fehler beim Lesen der Seite von Verkäufer %1 "
                                                   "nach mehreren Versuchen; bitte später prüfen")
                                        .arg(i),
                                    99, {}, {});
        benchmark::DoNotOptimize(poster.pending().size());
    }
    state.SetComplexityN(n);
}
// Five repetitions for each size, reported as aggregates such as mean and deviation without the
// single runs.
BENCHMARK(BM_PostNotices)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
