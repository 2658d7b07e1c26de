// The chargebacks page with 5,000 chargebacks in one answer, from building the page to the first painted frame
// of its cards (those of the 50 it shows that the first frame holds; its load answered by a loopback service), against
// opening the patients page in the same run.

#include "features/payment_account/models/chargeback_rules.h"
#include "features/payment_account/screens/chargebacks_screen.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int chargebacksBenchRows = 5000;

QJsonArray chargebacksBenchItems()
{
    static const QStringList statuses { "REQUESTED", "IN_DISPUTE", "REVERSED", "DONE", "DISPUTE_LOST" };
    QJsonArray items;
    for (int i = 0; i < chargebacksBenchRows; ++i) {
        items.append(QJsonObject { { "id", QStringLiteral("cbb%1").arg(i) },
            { "patient_name", QStringLiteral("Paciente %1 da clínica").arg(i) },
            { "reason_label", "Compra não reconhecida" }, { "status", statuses.at(i % statuses.size()) },
            { "value_cents", 1000 + i }, { "deadline", "2026-12-22" }, { "can_dispute", i % 5 == 0 } });
    }
    return items;
}

qint64 chargebacksBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new ChargebacksScreen(window); },
        [](QWidget* page) -> QWidget* {
            const auto* screen = static_cast<ChargebacksScreen*>(page);
            QWidget* rows = screen->rows();
            const int inFirstFrame = std::min(chargebacksShownAtMost, screen->cardsInFirstFrame());
            return rows->layout()->count() < inFirstFrame ? nullptr : rows;
        });
}

void BM_ChargebacksPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/financial/chargebacks",
        tests::FakeAnswer::json(
            QJsonObject { { "items", chargebacksBenchItems() }, { "total", chargebacksBenchRows } }));
    setup.compareWithPatientsPage(state, "chargebacks", chargebacksBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_ChargebacksPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
