// The automations page with 5,000 running items in one answer, from building the page to the first painted
// frame of its list holding every row (overview and items answered by a loopback service), against opening
// the patients page in the same run.

#include "core/widgets/data/data_card_list.h"
#include "features/concierge/screens/automations_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int automationsBenchRows = 5000;

QJsonArray automationsBenchItems()
{
    static const QStringList statuses { "scheduled", "waiting", "paused", "overdue" };
    QJsonArray items;
    for (int i = 0; i < automationsBenchRows; ++i) {
        items.append(QJsonObject { { "id", QStringLiteral("run:%1").arg(i) },
            { "patient",
                QJsonObject { { "id", QString::number(i) }, { "name", QStringLiteral("Paciente %1").arg(i) } } },
            { "status", statuses.at(i % statuses.size()) }, { "status_label", "Agendada" },
            { "at", "2026-12-22T12:00:00Z" }, { "times", i % 3 + 1 }, { "actions", QJsonArray { "pause", "stop" } },
            { "flow", "lembrete" }, { "flow_label", "Lembrete de consulta" }, { "subject", "Consulta de rotina" } });
    }
    return items;
}

QWidget* automationsBenchPage(QWidget* window) { return new AutomationsScreen({}, {}, window); }

// Asked on every turn of the loop until the first frame: a search of the page's tree each time would be
// timed as the page's own cost.
QWidget* automationsBenchReadyList(QWidget* page)
{
    QListView* view = static_cast<AutomationsScreen*>(page)->list()->view();
    return view->model()->rowCount() < automationsBenchRows ? nullptr : view->viewport();
}

qint64 automationsBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), automationsBenchPage, automationsBenchReadyList);
}

void BM_AutomationsPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/automations/overview", tests::FakeAnswer::json(QJsonObject {}));
    setup.service().on("GET", "/v1/automations",
        tests::FakeAnswer::json(QJsonObject { { "data", automationsBenchItems() }, { "total", automationsBenchRows },
            { "current_page", 1 }, { "last_page", 1 } }));
    benchGrabPage(QStringLiteral("automations"), automationsBenchPage, automationsBenchReadyList);
    setup.compareWithPatientsPage(state, "automations", automationsBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_AutomationsPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
