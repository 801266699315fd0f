/*
 * Times four ways of painting the same caption at the same size, so that the results can be set
 * side by side. Two drive the styled button, once through the surface it keeps and once through an
 * image returned for each pass. The other two draw a push button into one reused image, first
 * through the whole widget, then through the style's drawing routine alone. Widgets and styles are
 * made before the timed loops, and they need the application object that main sets up through
 * runBenchmarks.
 */
#include "controls/button/Zuvaro.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <benchmark/benchmark.h>

#include <memory>

// A 100 by 24 button with a caption, painted into an offscreen image: the
// styled button (look 3) against a plain push button in the Fusion style.
namespace {

const QString kCaption = QStringLiteral("Speichern");
constexpr int kW = 100, kH = 24;

void styledButtonLook3(benchmark::State& state)
{
    velmora::controls::Zuvaro b;
    b.resize(kW, kH);
    b.setButtonType(3);
    b.setCaption(kCaption);
    for (auto _ : state) {
        b.Redraw(0, true); // a full paint of the face
        benchmark::DoNotOptimize(b.surface().constBits());
    }
}
BENCHMARK(styledButtonLook3);

void styledButtonLook3NewImage(benchmark::State& state)
{
    velmora::controls::Zuvaro b;
    b.resize(kW, kH);
    b.setButtonType(3);
    b.setCaption(kCaption);
    for (auto _ : state) {
        // The image lives for one pass, so obtaining and releasing it is part of the time.
        QImage img = b.renderImage(0);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(styledButtonLook3NewImage);

void pushButtonFusionRender(benchmark::State& state)
{
    // QWidget::setStyle does not take ownership, so the pointer here frees the style. It is
    // declared before the button and so outlives it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPushButton b(kCaption);
    b.setStyle(fusion.get());
    b.resize(kW, kH);
    QImage img(kW, kH, QImage::Format_RGB32);
    for (auto _ : state) {
        b.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(pushButtonFusionRender);

void pushButtonFusionDrawControl(benchmark::State& state)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPushButton b(kCaption);
    b.setStyle(fusion.get());
    b.resize(kW, kH);
    QImage img(kW, kH, QImage::Format_RGB32);
    for (auto _ : state) {
        // Each pass starts on a fresh white ground, so nothing drawn by the pass before shows
        // through.
        img.fill(Qt::white);
        QPainter p(&img);
        QStyleOptionButton opt;
        // initFrom copies the rectangle, palette and state of the widget but knows nothing of a
        // caption, so the text is set separately.
        opt.initFrom(&b);
        opt.text = kCaption;
        fusion->drawControl(QStyle::CE_PushButton, &opt, &p, &b);
        // Painting is finished before the image's bits are read.
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(pushButtonFusionDrawControl);

} // namespace

int main(int argc, char** argv)
{
    return velmora::bench::runBenchmarks<QApplication>(argc, argv, velmora::bench::Platform::OffscreenUnlessSet);
}
