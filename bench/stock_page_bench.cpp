// The stock page with 5,000 supplies in one answer, from building the page to the first painted frame of its
// table holding every row (its loads answered by a loopback service), against opening the patients page in the
// same run.

#include "core/widgets/data/data_table.h"
#include "features/stock/screens/stock_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Sets up answers for the stock page's routes, with the large one being the item list, and times
// the page until its table model has a row for each item. The same constant feeds the generated
// array, the reported totals and the readiness threshold, so changing it keeps them in step.
// Routes are registered first, then the grab and the comparison run with the same builder and
// readiness check.
constexpr int stockPageBenchRows = 5000;

QJsonArray stockPageBenchItems()
{
    static const QStringList categories { "Descartáveis", "Injetáveis", "Cosméticos", "Instrumentais" };
    QJsonArray items;
    for (int i = 0; i < stockPageBenchRows; ++i) {
        // For i = 17 the sku is "18", the category 17 % 4 = 1 (Injetáveis), the quantity 119 % 120
        // = 119, the unit cost 12.5 + 17 = 29.5 and the sale price 25 + 17 = 42. Quantities stay
        // within 0 to 119, and ids and skus are unique because they use i without a remainder.
        items.append(QJsonObject { { "id", QStringLiteral("sb%1").arg(i) },
            { "name", QStringLiteral("Insumo %1 da clínica").arg(i) }, { "sku", QString::number(i + 1) },
            { "category", categories.at(i % 4) }, { "unit", "un" }, { "is_kit", false }, { "usage_type", "consumable" },
            { "location_id", "sbl1" },
            { "location", QJsonObject { { "name", "Consultório 1" }, { "color", "green" } } },
            { "current_quantity", (i * 7) % 120 }, { "min_quantity", 10 }, { "unit_cost", 12.5 + i % 40 },
            { "sale_price", 25.0 + i % 60 }, { "brand", "Marca" }, { "supplier", "Fornecedor" },
            { "created_at", "2026-01-10T12:00:00Z" } });
    }
    return items;
}

void stockPageBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    // The paging fields describe a single page that holds everything: current_page equals
    // last_page, and total equals the length of items. The readiness check needs all rows in the
    // model, so an answer split into pages would have to be loaded completely before it passed.
    service.on("GET", "/v1/stock/items",
        FakeAnswer::json(QJsonObject { { "items", stockPageBenchItems() }, { "total", stockPageBenchRows },
            { "current_page", 1 }, { "last_page", 1 }, { "low_stock_count", 0 } }));
    service.on(
        "GET", "/v1/stock/reports/summary", FakeAnswer::json(QJsonObject { { "total_items", stockPageBenchRows } }));
    // The id must match the location_id of the generated items, which all point to this one
    // location.
    service.on("GET", "/v1/stock/locations",
        FakeAnswer::json(QJsonObject { { "locations",
            QJsonArray { QJsonObject { { "id", "sbl1" }, { "name", "Consultório 1" }, { "color", "green" } } } } }));
    service.on("GET", "/v1/stock/physical-locations",
        FakeAnswer::json(QJsonObject { { "physical_locations", QJsonArray() } }));
    service.on("GET", "/v1/stock/categories", FakeAnswer::json(QJsonObject { { "categories", QJsonArray() } }));
    service.on("GET", "/v1/stock/units", FakeAnswer::json(QJsonObject { { "units", QJsonArray() } }));
    service.on("GET", "/v1/stock/alert-rules", FakeAnswer::json(QJsonObject {}));
}

QWidget* stockPageBenchPage(QWidget* window) { return new StockScreen(StockScreenInputs {}, window); }

QWidget* stockPageBenchReadyTable(QWidget* page)
{
    // The cast is unchecked, so this function may only be given a page made by stockPageBenchPage.
    QTableView* view = static_cast<StockScreen*>(page)->table()->view();
    // Null until the model holds every row; after that, the viewport, where the view paints its
    // cells.
    return view->model()->rowCount() < stockPageBenchRows ? nullptr : view->viewport();
}

// Nanoseconds from building the page to the first frame its table paints with every row.
qint64 stockPageBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), stockPageBenchPage, stockPageBenchReadyTable);
}

void BM_StockPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    stockPageBenchRoutes(setup.service());
    benchGrabPage(QStringLiteral("stock"), stockPageBenchPage, stockPageBenchReadyTable);
    setup.compareWithPatientsPage(state, "stock", stockPageBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_StockPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
