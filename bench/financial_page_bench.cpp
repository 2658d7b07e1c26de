// The financial page with 5,000 receivables in its batch, from building the page to the first painted frame of
// its schedule holding every row (its eleven loads answered by a loopback service), against opening the
// patients page in the same run.

#include "features/financial/financial_schedule_table.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/financial_schedule_section.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Feeds a receivables page canned JSON and times it until its schedule is full. The build and
// ready functions go as plain callbacks to the shared page helpers, which call them on a fresh
// page. The ready check answers null while rows are missing and then hands over the viewport to
// watch. Routes must be set on the service before a page is built, since the page asks for its
// data itself. One row count drives both the answer and the ready check, so the two cannot drift
// apart.
constexpr int financialPageBenchRows = 5000;

QJsonArray financialPageBenchEntries()
{
    // Five statuses and two payment methods share no factor, so every status turns up with both
    // methods within ten rows.
    static const QStringList statuses { "pending", "partial", "paid", "in_review", "cancelled" };
    QJsonArray entries;
    for (int i = 0; i < financialPageBenchRows; ++i) {
        // Values follow from i, so each run gets the same rows. Entry 4999 is cancelled, paid by
        // pix, and costs 1000 + 184963 % 90000 = 5963 cents. Due dates run from 1 January to 26
        // December 2026 and then repeat.
        QJsonObject entry { { "id", QStringLiteral("fb%1").arg(i) },
            { "description", QStringLiteral("Receita %1 do mês").arg(i) }, { "status", statuses.at(i % 5) },
            { "payment_method", i % 2 ? "pix" : "credit_card" }, { "amount_cents", 1000 + (i * 37) % 90000 },
            { "category_id", QStringLiteral("bc%1").arg(i % 4) },
            { "category", QJsonObject { { "name", QStringLiteral("Categoria %1").arg(i % 4) }, { "type", "income" } } },
            { "patient_name", QStringLiteral("Paciente %1").arg(i % 300) },
            { "due_date", QDate(2026, 1, 1).addDays(i % 360).toString(Qt::ISODate) } };
        entries.append(entry);
    }
    return entries;
}

void financialPageBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    // The ids and names must match those the entries use through i % 4, bc0 to bc3, so that each
    // entry's category exists in this list.
    QJsonArray categories;
    for (int i = 0; i < 4; ++i)
        categories.append(QJsonObject { { "id", QStringLiteral("bc%1").arg(i) },
            { "name", QStringLiteral("Categoria %1").arg(i) }, { "type", "income" } });
    service.on(
        "GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", financialPageBenchEntries() } }));
    service.on("GET", "/v1/financial/categories", FakeAnswer::json(QJsonObject { { "categories", categories } }));
    service.on("GET", "/v1/financial/dashboard", FakeAnswer::json(QJsonObject { { "revenue_cents", 0 } }));
    service.on("GET", "/v1/financial/receivables", FakeAnswer::json(QJsonObject { { "summary", QJsonObject {} } }));
    service.on(
        "GET", "/v1/financial/bank-accounts", FakeAnswer::json(QJsonObject { { "bank_accounts", QJsonArray() } }));
    service.on(
        "GET", "/v1/financial/card-machines", FakeAnswer::json(QJsonObject { { "card_machines", QJsonArray() } }));
    service.on("GET", "/v1/financial/dre", FakeAnswer::json(QJsonObject {}));
    service.on("GET", "/v1/financial/sales-report", FakeAnswer::json(QJsonObject {}));
    service.on("GET", "/v1/settings/pricing", FakeAnswer::json(QJsonObject { { "config", QJsonObject {} } }));
    service.on("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
}

// The income type goes with the ready check, which reads incomeSchedule() from the page built
// here.
QWidget* financialPageBenchBuild(QWidget* window)
{
    FinancialPageRoute route;
    route.type = QStringLiteral("income");
    return new FinancialScreen(route, {}, window);
}

QWidget* financialPageBenchReady(QWidget* page)
{
    // The receivables schedule is made after the first frame: asking for it must not make it sooner.
    const FinancialScheduleSection* section = static_cast<FinancialScreen*>(page)->incomeSchedule();
    // The null test has to come first, as the section does not exist yet on early calls. The count
    // is of visible rows, so a filter hiding even one of the 5,000 would keep the answer null.
    if (!section || section->table()->visibleCount() < financialPageBenchRows)
        return nullptr;
    return section->table()->rowsViewport();
}

// Nanoseconds from building the page to the first frame its schedule paints with every row.
qint64 financialPageBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), financialPageBenchBuild, financialPageBenchReady);
}

void BM_FinancialPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    financialPageBenchRoutes(setup.service());
    // The grab runs before the state is handed on, so its page build stays out of the timed
    // iterations.
    benchGrabPage("financial", financialPageBenchBuild, financialPageBenchReady);
    setup.compareWithPatientsPage(state, "financial", financialPageBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_FinancialPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
