// Twelve key-figure cards (a report's worth: some with subtitles, some tinted, some compact) from building them in a
// shown window to their first paint: the kit's painted card against the same cards built of labels and layouts,
// alternated in each iteration.

#include "core/widgets/data/kpi_card.h"

#include "bench_page_setup.h"
#include "labelled_kpi_card.h"

#include <QElapsedTimer>
#include <QGridLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;
using Setup = tests::LabelledKpiCard::Setup;

QList<Setup> kpiBenchSetups()
{
    const QColor tint(0xB4, 0x3C, 0x3C);
    QList<Setup> setups;
    for (int i = 0; i < 12; ++i) {
        Setup setup;
        setup.label = QStringLiteral("Indicador do período %1").arg(i + 1);
        setup.value = QStringLiteral("R$ %1.234,%2").arg(10 + i * 7).arg(10 + i);
        if (i % 2)
            setup.subtitle = QStringLiteral("+%1% sobre o mês passado em todas as unidades").arg(i);
        setup.icon = AppIconKind::calendar;
        if (i % 3 == 0)
            setup.iconName = QStringLiteral("payments");
        if (i % 4 == 1)
            setup.look = { tint, QColor(0xFA, 0xEC, 0xEC), tint, {} };
        setup.compact = i >= 8;
        setup.cardWidth = i < 4 ? -1 : 0;
        setups.append(setup);
    }
    return setups;
}

// Nanoseconds from building the cards in a shown window to its first paint.
qint64 kpiBenchCardsShown(const QList<Setup>& setups, bool painted)
{
    QWidget window;
    window.resize(1366, 768);
    QElapsedTimer clock;
    clock.start();
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < setups.size(); ++i) {
        const Setup& setup = setups.at(i);
        QWidget* card = nullptr;
        if (painted) {
            auto* kpi = new KpiCard(setup.label, setup.value, setup.icon, &window);
            kpi->setIconName(setup.iconName);
            kpi->setSubtitle(setup.subtitle);
            kpi->setLook(setup.look);
            kpi->setCompact(setup.compact);
            kpi->setCardWidth(setup.cardWidth);
            card = kpi;
        } else {
            card = new tests::LabelledKpiCard(setup, &window);
        }
        grid->addWidget(card, i / 4, i % 4);
    }
    window.show();
    return benchUntilPainted(&window, clock);
}

void BM_KpiCardsShownPaintedVersusLabelled(benchmark::State& state)
{
    BenchPageSetup setup;
    const QList<Setup> setups = kpiBenchSetups();
    qint64 painted = 0;
    qint64 labelled = 0;
    for (auto _ : state) {
        labelled += kpiBenchCardsShown(setups, false);
        painted += kpiBenchCardsShown(setups, true);
    }
    state.counters["painted_ms"] = double(painted) / 1e6 / double(state.iterations());
    state.counters["labelled_ms"] = double(labelled) / 1e6 / double(state.iterations());
    state.counters["painted_per_labelled"] = labelled > 0 ? double(painted) / double(labelled) : 0.0;
}

} // namespace

BENCHMARK(BM_KpiCardsShownPaintedVersusLabelled)->Iterations(30)->Unit(benchmark::kMillisecond);
