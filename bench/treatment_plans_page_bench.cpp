// The treatment plans list page with 5,000 plans in one answer, from building the page to the first painted
// frame of its cards holding every plan (its load answered by a loopback service), against opening the
// patients page in the same run.

#include "core/widgets/data/data_card_list.h"
#include "features/treatment_plans/screens/treatment_plans_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QListView>
#include <QPointer>

#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace oravela;

constexpr int plansPageBenchRows = 5000;

QJsonArray plansPageBenchPlans()
{
    static const QStringList statuses { "active", "draft", "completed", "interrupted" };
    QJsonArray plans;
    for (int i = 0; i < plansPageBenchRows; ++i) {
        plans.append(QJsonObject { { "id", i + 1 }, { "title", QStringLiteral("Plano de tratamento %1").arg(i) },
            { "description", QStringLiteral("Sessões combinadas com o paciente %1").arg(i % 300) },
            { "status", statuses.at(i % 4) }, { "is_template", false }, { "total_sessions", 12 },
            { "completed_sessions", i % 13 }, { "total_cents", 150000 + i },
            { "patient",
                QJsonObject { { "id", i % 300 + 1 }, { "full_name", QStringLiteral("Paciente %1").arg(i % 300) } } },
            { "created_at", QStringLiteral("2026-%1-10T12:00:00Z").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) } });
    }
    return plans;
}

QWidget* plansPageBenchPage(QWidget* window) { return new TreatmentPlansScreen(std::nullopt, window); }

// The card list once it holds every plan. Asked before every frame: the list is looked up once, not searched
// for through the whole page each time.
std::function<QWidget*(QWidget*)> plansPageBenchReadyList()
{
    return [list = QPointer<DataCardList>()](QWidget* page) mutable -> QWidget* {
        if (!list)
            list = page->findChild<DataCardList*>(QStringLiteral("treatmentPlansRows"));
        if (list && list->isVisible() && list->view()->model()->rowCount() >= plansPageBenchRows)
            return list->view()->viewport();
        return nullptr;
    };
}

// Nanoseconds from building the page to the first frame its card list paints with every plan.
qint64 plansPageBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), plansPageBenchPage, plansPageBenchReadyList());
}

void BM_TreatmentPlansPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on(
        "GET", "/v1/treatment-plans", tests::FakeAnswer::json(QJsonObject { { "plans", plansPageBenchPlans() } }));
    benchGrabPage(QStringLiteral("treatment_plans"), plansPageBenchPage, plansPageBenchReadyList());
    setup.compareWithPatientsPage(state, "plans", plansPageBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_TreatmentPlansPageFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
