// The suppliers page with 5,000 suppliers in one answer, from building the page to the first painted frame of
// its cards holding every supplier (its load answered by a loopback service), against opening the patients
// page in the same run.

#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "features/stock/screens/suppliers_screen.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int suppliersPageBenchRows = 5000;

QJsonArray suppliersPageBenchRecords()
{
    static const QStringList categories { "insumos", "medicamentos", "equipamentos", "servicos" };
    QJsonArray suppliers;
    for (int i = 0; i < suppliersPageBenchRows; ++i) {
        suppliers.append(QJsonObject { { "id", QStringLiteral("sub%1").arg(i) },
            { "name", QStringLiteral("Fornecedor %1 da clínica").arg(i) }, { "document", "11444777000161" },
            { "phone", "11987654321" }, { "email", QStringLiteral("vendas%1@exemplo.com.br").arg(i) },
            { "is_active", i % 9 != 0 }, { "category", categories.at(i % 4) },
            { "tags", QJsonArray { "preferencial" } }, { "purchases_count", i % 5 },
            { "purchases_total_cents", 12345 * (i % 7) }, { "attachments_count", i % 3 } });
    }
    return suppliers;
}

// Nanoseconds from building the page to the first frame its cards paint with every supplier.
qint64 suppliersPageBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new SuppliersScreen(std::nullopt, window); },
        [](QWidget* page) -> QWidget* {
            DataCardList* cards = static_cast<SuppliersScreen*>(page)->cards();
            return cards->model()->rowCount() < suppliersPageBenchRows ? nullptr : cards->view()->viewport();
        });
}

void BM_SuppliersPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on(
        "GET", "/v1/suppliers", tests::FakeAnswer::json(QJsonObject { { "suppliers", suppliersPageBenchRecords() } }));
    setup.compareWithPatientsPage(state, "suppliers", suppliersPageBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_SuppliersPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
