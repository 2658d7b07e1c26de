// The dashboard from building the page to the first painted frame that holds every card (its four loads
// answered by a loopback service), against opening the patients page in the same run.

#include "features/dashboard/screens/dashboard_screen.h"

#include "bench_page_setup.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

QJsonArray dashboardBenchSeries(int count, const char* key)
{
    QJsonArray series;
    for (int i = 0; i < count; ++i)
        series.append(QJsonObject { { "label", QStringLiteral("%1").arg(i + 1) }, { key, 5 + (i * 7) % 23 },
            { "count", 3 + i % 9 }, { "paid_cents", 100000 + i * 3000 }, { "pending_cents", 20000 + i * 900 },
            { "date", QDate(2026, 12, 1).addDays(i).toString(Qt::ISODate) }, { "month", "2026-12" },
            { "status", "scheduled" } });
    return series;
}

// An overview that offers every card: all the key figures, a busy day, four charts.
QJsonObject dashboardBenchOverview()
{
    QJsonArray appointments;
    for (int i = 0; i < 30; ++i)
        appointments.append(QJsonObject { { "id", i + 1 }, { "patient_name", QStringLiteral("Paciente %1").arg(i) },
            { "service", "Consulta de avaliação" }, { "professional_name", "Dra. Ana Souza" },
            { "unit_name", "Unidade Centro" }, { "status", i % 2 ? "confirmed" : "scheduled" },
            { "starts_at", QStringLiteral("2026-12-16T%1:00:00Z").arg(11 + i % 10) },
            { "ends_at", QStringLiteral("2026-12-16T%1:30:00Z").arg(11 + i % 10) } });
    return QJsonObject { { "active_patients_count", 290 }, { "appointments_today_count", 30 },
        { "new_patients_this_month", 12 }, { "open_tasks_count", 5 }, { "open_leads_count", 8 },
        { "pending_signatures_count", 3 }, { "pending_financial_count", 7 }, { "low_stock_count", 2 },
        { "commercial", QJsonObject { { "open_quotes_count", 3 }, { "open_quotes_value_cents", 125000 } } },
        { "appointments_today", appointments },
        { "charts",
            QJsonObject { { "appointments_last_14_days", dashboardBenchSeries(14, "count") },
                { "new_patients_last_3_months", dashboardBenchSeries(3, "count") },
                { "appointments_by_status_7_days", dashboardBenchSeries(5, "count") },
                { "financial_last_6_months", dashboardBenchSeries(6, "count") } } } };
}

void dashboardBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/dashboard/overview", FakeAnswer::json(dashboardBenchOverview()));
    QJsonArray alerts;
    for (int i = 0; i < 8; ++i)
        alerts.append(QJsonObject { { "type", i % 2 ? "low_stock" : "patient_unconfirmed" }, { "severity", "warning" },
            { "title", QStringLiteral("Alerta %1").arg(i) }, { "summary", "Resumo do alerta" }, { "count", i + 1 } });
    service.on("GET", "/v1/dashboard/alerts", FakeAnswer::json(QJsonObject { { "alerts", alerts } }));
    service.on("GET", "/v1/experience/campaigns", FakeAnswer::json(QJsonObject { { "campaigns", QJsonArray() } }));
    service.on("GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
    service.on("GET", "/v1/dashboard/layout", FakeAnswer::json(QJsonObject { { "source", "default" } }));
    service.on("GET", "/v1/dashboard/quick-access",
        FakeAnswer::json(QJsonObject { { "items", QJsonArray { "agenda", "pacientes", "financeiro" } } }));
}

// Nanoseconds from building the dashboard to the first frame painted with its card grid. The grid is looked
// for among the body's own children and theirs (outside edit mode it sits in a frame spanning the gutters): the
// watch asks at every frame, and a search of the whole page each time cost more than some of its cards.
QWidget* dashboardBenchPage(QWidget* window) { return new DashboardScreen(window); }

QWidget* dashboardBenchGridUnder(const QWidget* body)
{
    const QString grid = QStringLiteral("dashboardCardGrid");
    const auto children = body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->objectName() == grid)
            return child;
        if (auto* inner = child->findChild<QWidget*>(grid, Qt::FindDirectChildrenOnly))
            return inner;
    }
    return nullptr;
}

qint64 dashboardBenchFirstFullFrame()
{
    QPointer<QWidget> body;
    return benchPageFirstFullFrame(QSize(1366, 768), dashboardBenchPage, [&body](QWidget* page) {
        if (!body)
            body = page->findChild<QWidget*>(QStringLiteral("dashboardBody"));
        return body ? dashboardBenchGridUnder(body) : page->findChild<QWidget*>(QStringLiteral("dashboardCardGrid"));
    });
}

QWidget* dashboardBenchReadyGrid(QWidget* page)
{
    return page->findChild<QWidget*>(QStringLiteral("dashboardCardGrid"));
}

// With ORAVELA_BENCH_GRAB_DIR, also the narrow window and the whole body at each width (the charts and shortcuts
// lie below the fold), as "dashboard_body_<width>.png".
void dashboardBenchGrabBodies()
{
    const QString directory = qEnvironmentVariable("ORAVELA_BENCH_GRAB_DIR");
    if (directory.isEmpty())
        return;
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700), QSize(796, 700) }) {
        QWidget window;
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* page = dashboardBenchPage(&window);
        layout->addWidget(page);
        window.show();
        const QDeadlineTimer deadline(10000);
        while (!dashboardBenchReadyGrid(page) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int turn = 0; turn < 40; ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const QString prefix = QStringLiteral("%1/dashboard_").arg(directory);
        window.grab().save(prefix + QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height()));
        if (auto* body = page->findChild<QWidget*>(QStringLiteral("dashboardBody")))
            body->grab().save(prefix + QStringLiteral("body_%1.png").arg(size.width()));
    }
}

void BM_DashboardEveryCardFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    dashboardBenchRoutes(setup.service());
    dashboardBenchGrabBodies();
    setup.compareWithPatientsPage(state, "dashboard", dashboardBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_DashboardEveryCardFirstFrameVersusPatientsPage)->Iterations(10)->Unit(benchmark::kMillisecond);
