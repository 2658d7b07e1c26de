// The procedures catalogue tab with 5,000 procedures in one answer, from building the tab to the first
// painted frame of its table holding the first page (every procedure filtered and sorted), against opening
// the patients page in the same run.

#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "features/procedures/widgets/procedures_settings_tab.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int proceduresCatalogueBenchRows = 5000;

QJsonArray proceduresCatalogueBenchRecords()
{
    static const QStringList colors { "#0f766e", "#f59e0b", "#d946ef", "", "laranja" };
    QJsonArray procedures;
    for (int i = 0; i < proceduresCatalogueBenchRows; ++i) {
        procedures.append(
            QJsonObject { { "id", 10000 + i }, { "label", QStringLiteral("Atividade %1 da clínica").arg(i) },
                { "active", i % 6 != 0 }, { "color", colors.at(i % colors.size()) }, { "category_id", 40 + i % 4 },
                { "category_ids", QJsonArray { 40 + i % 4, 400 + i % 9 } },
                { "category_name", QStringLiteral("Categoria %1").arg(i % 4) },
                { "category_names", QJsonArray { QStringLiteral("Subcategoria %1").arg(i % 9) } },
                { "total_price_cents", 1500 + (i * 37) % 250000 } });
    }
    return procedures;
}

// Nanoseconds from building the tab to the first frame its table paints with the first page.
qint64 proceduresCatalogueBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new ProceduresSettingsTab({}, window); },
        [](QWidget* page) -> QWidget* {
            auto* tab = static_cast<ProceduresSettingsTab*>(page);
            auto* table = tab->findChild<DataTable*>(QStringLiteral("proceduresTable"));
            const bool full = tab->state().status() == LoadStatus::ready && table->model()->rowCount() > 0;
            return full ? table->view()->viewport() : nullptr;
        });
}

void BM_ProceduresCatalogueFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // Written once: the service's own encoding is not the tab's work.
    const QByteArray answer = QJsonDocument(QJsonObject { { "procedures", proceduresCatalogueBenchRecords() } })
                                  .toJson(QJsonDocument::Compact);
    setup.service().on("GET", "/v1/settings/procedures", tests::FakeAnswer::text(answer, 200, "application/json"));
    setup.service().on("GET", "/v1/settings/procedure-categories",
        tests::FakeAnswer::json(QJsonObject { { "categories", QJsonArray() } }));
    setup.compareWithPatientsPage(state, "procedures_catalogue", proceduresCatalogueBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_ProceduresCatalogueFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
