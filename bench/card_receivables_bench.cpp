// The card machines' receivables with 5,000 instalments in one answer, from building the section to the first
// painted frame of its table holding every row (its load answered by a loopback service), against opening the
// patients page in the same run.

#include "core/widgets/data/data_table.h"
#include "features/payments/card_receivables_section.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int cardReceivablesBenchRows = 5000;

// Instalments as the service lists them: three machines, sales of one to twelve parts, a few already landed.
QJsonArray cardReceivablesBenchItems()
{
    static const QStringList machines { "Stone balcão", "Cielo recepção", "PagBank consultório" };
    QJsonArray items;
    for (int i = 0; i < cardReceivablesBenchRows; ++i) {
        // The part number below is 1 + i % count, so it stays within 1 to count: row 14 has count
        // 3 and is part 3 of 3.
        const int count = 1 + i % 12;
        const int machine = i % int(machines.size());
        const bool landed = i % 17 == 0;
        // Within 15000 to 104999 cents. The fee is a whole-number fortieth and the net is the
        // rest, so they add up to the gross: row 1 has 15037, 375 and 14662.
        const qint64 gross = 15000 + (i * 37) % 90000;
        items.append(QJsonObject { { "id", QStringLiteral("cr%1").arg(i) },
            { "card_machine_id", QStringLiteral("m%1").arg(machine) }, { "card_machine_name", machines.at(machine) },
            { "card_machine",
                QJsonObject { { "id", QStringLiteral("m%1").arg(machine) }, { "name", machines.at(machine) } } },
            { "patient_name", QStringLiteral("Paciente %1 de Souza").arg(i % 400) },
            { "description", QStringLiteral("Tratamento %1 · harmonização").arg(i % 90) },
            { "sold_at", QDate(2026, 1, 1).addDays(i % 300).toString(Qt::ISODate) },
            { "installment_number", 1 + i % count }, { "installments_total", count }, { "installment", 1 + i % count },
            { "installments", count }, { "entry_id", QStringLiteral("e%1").arg(i / 3) }, { "gross_cents", gross },
            { "fee_cents", gross / 40 }, { "net_cents", gross - gross / 40 },
            { "expected_at", QDate(2026, 2, 1).addDays(i % 330).toString(Qt::ISODate) },
            { "received_at", landed ? QJsonValue("2026-12-01") : QJsonValue() },
            { "status", landed ? "received" : "pending" } });
    }
    return items;
}

QWidget* cardReceivablesBenchPage(QWidget* window) { return new CardReceivablesSection(window); }

QWidget* cardReceivablesBenchReady(QWidget* page)
{
    QTableView* view = static_cast<CardReceivablesSection*>(page)->table()->view();
    // Null keeps the wait going while rows are missing or the view is hidden. The viewport is
    // answered rather than the view, since a table view paints its cells there and the paint watch
    // looks at that widget and those inside it.
    return view->model()->rowCount() < cardReceivablesBenchRows || !view->isVisible() ? nullptr : view->viewport();
}

qint64 cardReceivablesBenchFirstFullFrame()
{
    // The same size as the patients page's window, so the ratio compares like with like.
    return benchPageFirstFullFrame(QSize(1366, 768), cardReceivablesBenchPage, cardReceivablesBenchReady);
}

void BM_CardReceivablesFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // The answer is built once here, before anything is timed, and the grab below already needs
    // its route.
    setup.service().on("GET", "/v1/financial/card-receivables",
        tests::FakeAnswer::json(QJsonObject { { "card_receivables", cardReceivablesBenchItems() } }));
    benchGrabPage(QStringLiteral("card_receivables"), cardReceivablesBenchPage, cardReceivablesBenchReady);
    setup.compareWithPatientsPage(state, "card_receivables", cardReceivablesBenchFirstFullFrame);
}

} // namespace

// The benchmark's own time covers both pages and the handling of leftovers between them, so this
// page's cost is read from the counters.
BENCHMARK(BM_CardReceivablesFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
