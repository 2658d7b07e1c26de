// The fiscal page with 5,000 invoices in one answer, from building the page to the first painted frame of its
// card list holding every invoice (its load answered by a loopback service), against opening the patients
// page in the same run.

#include "features/fiscal/screens/fiscal_screen.h"
#include "features/fiscal/widgets/nfse_invoice_list.h"
#include "features/fiscal/widgets/nfse_invoices_tab.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Serves one answer of 5,000 invoices to the fiscal page and times the page until its list model
// holds them all. The bench sets up the status, the issuer and the invoices on the loopback
// service first, because the page fetches them once built. The page builder and the ready check
// are then shared by the grab and the timed run, so both look at the same state of the page.
constexpr int fiscalBenchRows = 5000;

QJsonArray fiscalBenchInvoices()
{
    static const QStringList statuses { "issued", "draft", "pending", "cancelled", "error", "pending_cancel" };
    QJsonArray invoices;
    for (int i = 0; i < fiscalBenchRows; ++i) {
        // Six statuses against every third number means that only issued and cancelled invoices
        // carry an nfse_number; the rest have the key with a null value. The largest, 2026004999,
        // still fits a 32-bit int.
        invoices.append(
            QJsonObject { { "id", QStringLiteral("nfb%1").arg(i) }, { "status", statuses.at(i % statuses.size()) },
                { "nfse_number", i % 3 == 0 ? QJsonValue(2026000000 + i) : QJsonValue() },
                { "service_description", QStringLiteral("Atendimento %1 da clínica").arg(i) },
                { "amount_cents", 10000 + i }, { "net_amount_cents", 9800 + i }, { "iss_rate", 2.0 },
                { "patient", QJsonObject { { "full_name", QStringLiteral("Paciente %1").arg(i) } } },
                { "created_at", "2026-12-01T12:00:00Z" }, { "pdf_url", "https://nfse.exemplo/x.pdf" } });
    }
    return invoices;
}

QWidget* fiscalBenchPage(QWidget* window) { return new FiscalScreen(window); }

QWidget* fiscalBenchReadyList(QWidget* page)
{
    // The chain is followed without null checks, so the tab, its list and the view must exist as
    // soon as the page is built. The cast holds only for pages from fiscalBenchPage.
    QListView* view = static_cast<FiscalScreen*>(page)->invoicesTab()->list()->view();
    return view->model()->rowCount() < fiscalBenchRows ? nullptr : view->viewport();
}

qint64 fiscalBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), fiscalBenchPage, fiscalBenchReadyList);
}

void BM_FiscalPageFiveThousandInvoicesFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    const QJsonObject emissor { { "id", "em1" }, { "name", "Clínica" }, { "is_default", true },
        { "provider", "nacional" } };
    setup.service().on("GET", "/v1/fiscal/status", tests::FakeAnswer::json(QJsonObject { { "configured", true } }));
    setup.service().on("GET", "/v1/fiscal/emissores",
        tests::FakeAnswer::json(QJsonObject { { "emissores", QJsonArray { emissor } } }));
    // A copy, so the profile added to it does not show in the list answer. Its id, em1, has to
    // match the last part of the route below.
    QJsonObject record = emissor;
    record.insert("profile", QJsonObject { { "id", "fp-em1" }, { "legal_name", "Clínica" } });
    setup.service().on("GET", "/v1/fiscal/emissores/em1", tests::FakeAnswer::json(record));
    // The total equals the length of the list, so the answer describes itself as complete.
    setup.service().on("GET", "/v1/fiscal/invoices",
        tests::FakeAnswer::json(QJsonObject { { "invoices", fiscalBenchInvoices() }, { "total", fiscalBenchRows } }));
    benchGrabPage(QStringLiteral("fiscal"), fiscalBenchPage, fiscalBenchReadyList);
    setup.compareWithPatientsPage(state, "fiscal", fiscalBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_FiscalPageFiveThousandInvoicesFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
