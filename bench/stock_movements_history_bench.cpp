// The whole stock's movements history with 5,000 movements in one answer, from building the view to the first
// painted frame of its table holding every movement (its load answered by a loopback service), against opening
// the patients page in the same run.

#include "features/stock/stock_movements_history_view.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Generates movements and the item options they refer to, packs both into one answer, and times
// the history view until its table model holds them all. Movement and option ids come from the
// same formula over the item count, which keeps the two arrays consistent. The builder and the
// readiness check are passed as a pair to both the grab and the timed run, after the route has
// been registered.
constexpr int stockHistoryBenchRows = 5000;
constexpr int stockHistoryBenchItems = 120;

QJsonObject stockHistoryBenchMovement(int i)
{
    static const QStringList types { "in", "out", "consumption", "adjustment", "transfer", "sale" };
    const int item = i % stockHistoryBenchItems;
    // Depends only on i % 120, so all movements of one item repeat the same previous quantity.
    // Item 17 has 17 * 7 = 119, and so does movement 137, since 959 % 120 = 119.
    const int before = (i * 7) % 120;
    // For i = 61 this gives item sb61, type 61 % 6 = 1 (out), quantity 1 + 61 % 9 = 8, and
    // created_at 2026-11-06T13:01:00Z. The day stays within 1 to 28 and the minute within 0 to 59,
    // so the timestamps are valid for every i. A default QJsonValue is JSON null: every third
    // movement has no patient or procedure, and only every fifth has notes.
    return QJsonObject { { "id", QStringLiteral("smb%1").arg(i) }, { "item_id", QStringLiteral("sb%1").arg(item) },
        { "item_name", QStringLiteral("Insumo %1 da clínica").arg(item) }, { "type", types.at(i % types.size()) },
        { "quantity", 1 + i % 9 }, { "previous_quantity", before }, { "new_quantity", before + (i % 2 ? 3 : -2) },
        { "unit_cost", 12.5 + i % 40 },
        { "created_at",
            QStringLiteral("2026-11-%1T13:%2:00Z")
                .arg(1 + i % 28, 2, 10, QChar(u'0'))
                .arg(i % 60, 2, 10, QChar(u'0')) },
        { "user", QJsonObject { { "id", 1 + i % 6 }, { "name", QStringLiteral("Profissional %1").arg(1 + i % 6) } } },
        { "location", QJsonObject { { "id", "sbl1" }, { "name", "Consultório 1" } } },
        { "lot",
            QJsonObject { { "batch_number", QStringLiteral("L%1").arg(i % 50) }, { "expiry_date", "2027-03-31" } } },
        { "patient_name", i % 3 ? QJsonValue(QStringLiteral("Paciente %1").arg(i % 400)) : QJsonValue() },
        { "procedure_name", i % 3 ? QJsonValue("Limpeza") : QJsonValue() }, { "reason", "Uso em atendimento" },
        { "notes", i % 5 ? QJsonValue() : QJsonValue("Conferido") } };
}

QJsonObject stockHistoryBenchAnswer()
{
    QJsonArray movements;
    for (int i = 0; i < stockHistoryBenchRows; ++i)
        movements.append(stockHistoryBenchMovement(i));
    // Ids and names must be built as in stockHistoryBenchMovement, so that each movement's item_id
    // has its option here.
    QJsonArray items;
    for (int i = 0; i < stockHistoryBenchItems; ++i)
        items.append(QJsonObject {
            { "id", QStringLiteral("sb%1").arg(i) }, { "name", QStringLiteral("Insumo %1 da clínica").arg(i) } });
    return QJsonObject { { "movements", movements }, { "item_options", items } };
}

QWidget* stockHistoryBenchPage(QWidget* window) { return new StockMovementsHistoryView({}, window); }

QWidget* stockHistoryBenchReadyTable(QWidget* page)
{
    QTableView* table = static_cast<StockMovementsHistoryView*>(page)->table();
    // Both conditions are needed: a model can be full while its table is still hidden, and a
    // hidden widget gets no paint. The viewport is returned because the cells are painted there.
    return table->model()->rowCount() < stockHistoryBenchRows || !table->isVisible() ? nullptr : table->viewport();
}

// Nanoseconds from building the view to the first frame its table paints with every movement.
qint64 stockHistoryBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), stockHistoryBenchPage, stockHistoryBenchReadyTable);
}

void BM_StockMovementsHistoryFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // Registered before a view is built, since the grab below already needs the movements to
    // become ready.
    setup.service().on("GET", "/v1/stock/movements", tests::FakeAnswer::json(stockHistoryBenchAnswer()));
    benchGrabPage(QStringLiteral("stock_history"), stockHistoryBenchPage, stockHistoryBenchReadyTable);
    setup.compareWithPatientsPage(state, "stock_history", stockHistoryBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_StockMovementsHistoryFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
