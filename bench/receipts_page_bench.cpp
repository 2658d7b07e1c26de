// The payment account page holding 5,000 transfers to the bank (as after many "Carregar mais"), from building
// the page to the first painted frame of its transfers list with every row (its loads answered by a loopback
// service), against opening the patients page in the same run.

#include "features/payment_account/screens/receipts_screen.h"
#include "features/payment_account/widgets/receipt_row_list.h"
#include "features/payment_account/widgets/receipts_section.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// The same figure sizes the answered list and decides when the page counts as full, so the fixture
// and the wait for the frame cannot drift apart.
constexpr int receiptsBenchRows = 5000;

QJsonArray receiptsBenchTransfers()
{
    // Statuses go round by index, so 5,000 rows hold 1,000 of each: row 0 is done, row 1 failed,
    // and row 7 is processing (7 % 5 = 2).
    static const QStringList statuses { "done", "failed", "processing", "pending", "cancelled" };
    QJsonArray items;
    for (int i = 0; i < receiptsBenchRows; ++i) {
        const QString status = statuses.at(i % statuses.size());
        // Amounts run from 10000 to 14999 cents, so no two rows show the same one. Only failed
        // rows carry a reason and only done rows a receipt address; the others send JSON null.
        items.append(QJsonObject { { "id", QStringLiteral("trb%1").arg(i) }, { "status", status },
            { "created_at", "2026-12-10T12:00:00Z" }, { "effective_at", "2026-12-11T12:00:00Z" },
            { "bank_summary",
                QJsonObject { { "bank", "Itaú Unibanco" }, { "agency", "0341" }, { "account", "45210-7" } } },
            { "amount_cents", 10000 + i },
            { "fail_reason", status == u"failed" ? QJsonValue("Conta de destino encerrada") : QJsonValue() },
            { "receipt_url",
                status == u"done" ? QJsonValue(QStringLiteral("https://comprovantes.exemplo/%1").arg(i))
                                  : QJsonValue() } });
    }
    return items;
}

qint64 receiptsBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new ReceiptsScreen(QString(), window); },
        [](QWidget* page) -> QWidget* {
            // The cast relies on the factory above, which makes nothing but a ReceiptsScreen.
            QListView* view = static_cast<ReceiptsScreen*>(page)->transfersSection()->rows()->view();
            // Null means the list is not ready yet: the model must hold all 5,000 rows and the
            // view must be visible. The viewport is handed over rather than the view because an
            // item view paints its rows there.
            return view->model()->rowCount() < receiptsBenchRows || !view->isVisible() ? nullptr : view->viewport();
        });
}

void BM_ReceiptsPageFiveThousandTransfersFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    tests::FakeService& service = setup.service();
    service.on("GET", "/v1/billing/patient-payments/balance",
        tests::FakeAnswer::json(QJsonObject { { "balance_cents", 1845320 } }));
    service.on("GET", "/v1/billing/patient-payments/upcoming",
        tests::FakeAnswer::json(QJsonObject { { "days", QJsonArray() }, { "total_net_cents", 0 } }));
    // One answer carries every transfer and says no more follow, so the list fills without paging.
    service.on("GET", "/v1/billing/patient-payments/transfers",
        tests::FakeAnswer::json(QJsonObject { { "items", receiptsBenchTransfers() }, { "has_more", false } }));
    service.on("GET", "/v1/financial/account-status", tests::FakeAnswer::json(QJsonObject { { "ready", true } }));
    service.on("GET", "/v1/billing/patient-payments/open-charges",
        tests::FakeAnswer::json(QJsonObject { { "charges", QJsonArray() } }));
    service.on(
        "GET", "/v1/financial/received-splits", tests::FakeAnswer::json(QJsonObject { { "items", QJsonArray() } }));
    service.on("GET", "/v1/financial/anticipations/automatic",
        tests::FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", false } }));
    // Each answer above is registered before the first page is built, so its loads find them in
    // place.
    setup.compareWithPatientsPage(state, "receipts", receiptsBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_ReceiptsPageFiveThousandTransfersFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
