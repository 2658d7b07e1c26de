// The CID-10 dialog over the whole shipped table (some 14 thousand entries): reading and indexing it the first
// time the dialog opens, one keystroke's search through the index against the same search folding every
// description as it goes, and one keystroke in the dialog (search, model reset, list layout).

#include "core/utils/search_fold.h"
#include "features/documents/models/cid10_catalog.h"
#include "features/documents/models/cid10_index.h"
#include "features/documents/widgets/cid10_result_delegate.h"
#include "features/documents/widgets/cid10_result_model.h"

#include <QFile>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

oravela::Cid10Entries shippedCid10Table()
{
    QFile asset(QStringLiteral(":/cid10.txt"));
    if (!asset.open(QIODevice::ReadOnly))
        return {};
    return oravela::Cid10Catalog::parse(QString::fromUtf8(asset.readAll()));
}

void BM_Cid10ReadAndIndexShippedTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(oravela::Cid10Index(shippedCid10Table()));
}

// The baseline: every description folded at every keystroke.
void BM_Cid10SearchFoldingEachEntry(benchmark::State& state)
{
    const oravela::Cid10Entries entries = shippedCid10Table();
    const QString word = oravela::foldSearchText(QStringLiteral("sinusite"));
    for (auto _ : state) {
        int matches = 0;
        for (const oravela::Cid10Entry& entry : entries)
            matches += oravela::foldSearchText(entry.description).contains(word) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}

void BM_Cid10SearchIndexed(benchmark::State& state)
{
    const oravela::Cid10Index index(shippedCid10Table());
    const QString query = QStringLiteral("sinusite");
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search(query));
}

void BM_Cid10DialogKeystroke(benchmark::State& state)
{
    const oravela::Cid10Index index(shippedCid10Table());
    QListView view;
    view.resize(520, 440);
    view.setResizeMode(QListView::Adjust);
    auto* model = new oravela::Cid10ResultModel(&view);
    view.setModel(model);
    view.setItemDelegate(new oravela::Cid10ResultDelegate(&view));
    view.show();
    const QStringList keystrokes { QStringLiteral("s"), QStringLiteral("si"), QStringLiteral("sin"),
        QStringLiteral("sinu"), QStringLiteral("j0"), QStringLiteral("j06") };
    int next = 0;
    for (auto _ : state) {
        model->setEntries(index.search(keystrokes.at(next++ % keystrokes.size())));
        view.doItemsLayout();
    }
}

} // namespace

BENCHMARK(BM_Cid10ReadAndIndexShippedTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cid10SearchFoldingEachEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cid10SearchIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cid10DialogKeystroke)->Unit(benchmark::kMicrosecond);
