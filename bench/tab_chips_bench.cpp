// A row of thirty tab chips (a settings page's sub-navigation) painted again, as every frame of a page's change
// paints it: against the same labels as plain QLabels in the same row, alternated in each iteration.

#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int tabChipsBenchFrames = 20;

QStringList tabChipsBenchLabels()
{
    QStringList labels;
    for (int i = 0; i < 30; ++i)
        labels.append(QStringLiteral("Configuração %1").arg(i + 1));
    return labels;
}

// Nanoseconds to paint the row `tabChipsBenchFrames` times into an image of the window's size.
qint64 tabChipsBenchPaint(bool chips)
{
    QWidget window;
    window.resize(1366, 200);
    auto* flow = new FlowLayout(&window, 8, 8);
    const QStringList labels = tabChipsBenchLabels();
    for (int i = 0; i < labels.size(); ++i) {
        if (chips)
            flow->addWidget(new AppTabChip(labels.at(i), i == 3, std::nullopt, &window));
        else
            flow->addWidget(new QLabel(labels.at(i), &window));
    }
    window.show();
    QApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < tabChipsBenchFrames; ++i) {
        frame.fill(Qt::white);
        window.render(&frame);
    }
    return clock.nsecsElapsed();
}

void BM_TabChipRowRepaintVersusPlainLabels(benchmark::State& state)
{
    tabChipsBenchPaint(true);
    tabChipsBenchPaint(false);
    qint64 chips = 0;
    qint64 labels = 0;
    for (auto _ : state) {
        chips += tabChipsBenchPaint(true);
        labels += tabChipsBenchPaint(false);
    }
    const double frames = double(state.iterations()) * tabChipsBenchFrames;
    state.counters["chips_us_per_frame"] = double(chips) / 1e3 / frames;
    state.counters["labels_us_per_frame"] = double(labels) / 1e3 / frames;
    state.counters["chips_per_labels"] = labels > 0 ? double(chips) / double(labels) : 0.0;
}

} // namespace

BENCHMARK(BM_TabChipRowRepaintVersusPlainLabels)->Iterations(20)->Unit(benchmark::kMillisecond);
