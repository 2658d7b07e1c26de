// The units settings tab with 5,000 units, from building the tab to the first frame painted with its cards,
// against the patients page from building to the first frame painted with its first page of rows, in the
// same run. Both answers come from a loopback service; the counter is the tab's time as a multiple of the
// patients page's.

#include "core/state/load_state.h"
#include "core/state/provider_scope.h"
#include "features/patients/models/patients_page_state.h"
#include "features/patients/screens/patients_screen.h"
#include "features/settings/widgets/units_settings_tab.h"

#include "bench_session_scope.h"
#include "bench_waiting_turns.h"
#include "fake_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace oravela;

constexpr int unitsBenchCount = 5000;

QByteArray unitsBenchAnswer()
{
    QJsonArray units;
    for (int i = 0; i < unitsBenchCount; ++i) {
        units.append(QJsonObject { { "id", 1000 + i }, { "name", QStringLiteral("Unidade %1").arg(i) },
            { "document", "12345678000195" }, { "is_default", i == 0 }, { "is_active", i % 7 != 0 },
            { "shares_patients", i % 3 != 0 } });
    }
    return QJsonDocument(QJsonObject { { "units", units }, { "duplication_topics", QJsonArray() } })
        .toJson(QJsonDocument::Compact);
}

QByteArray unitsBenchPatients()
{
    QJsonArray patients;
    for (int i = 1; i <= 20; ++i) {
        patients.append(QJsonObject { { "id", i }, { "full_name", QStringLiteral("Paciente %1").arg(i) },
            { "status", "Ativo" }, { "is_active", true }, { "phone", "(11) 98137-1211" } });
    }
    return QJsonDocument(QJsonObject { { "patients", patients }, { "total", 1000 }, { "page", 1 }, { "per_page", 20 } })
        .toJson(QJsonDocument::Compact);
}

// Notes every paint of the widget it watches.
class UnitsBenchPaintWatch final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class UnitsBenchSetup
{
public:
    UnitsBenchSetup()
    {
        m_service.setRecording(false);
        const QByteArray units = unitsBenchAnswer();
        const QByteArray patients = unitsBenchPatients();
        m_service.on("GET", QStringLiteral("/v1/units"), tests::FakeAnswer::text(units, 200, "application/json"));
        m_service.on("GET", QStringLiteral("/v1/patients"), tests::FakeAnswer::text(patients, 200, "application/json"));
        m_service.start();
        pointBenchScopeAt(m_scope, m_service.origin());
    }

    // Nanoseconds from building the page in a shown window to the first frame painted once `loaded` holds.
    qint64 openToLoadedFrame(
        const std::function<QWidget*(QWidget*)>& build, const std::function<bool(QWidget*)>& loaded)
    {
        QWidget window;
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        UnitsBenchPaintWatch watch;
        QElapsedTimer clock;
        clock.start();
        QWidget* page = build(&window);
        layout->addWidget(page);
        window.show();
        const BenchWaitingTurns turns;
        while (!loaded(page))
            turns.next();
        // The page painted after its rows arrived.
        qApp->installEventFilter(&watch);
        page->update();
        while (watch.paints == 0)
            turns.next();
        const qint64 elapsed = clock.nsecsElapsed();
        qApp->removeEventFilter(&watch);
        return elapsed;
    }

private:
    tests::FakeService m_service;
    ProviderScope m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed = std::make_unique<ProviderScope::Installed>(m_scope);
};

void BM_UnitsTabFiveThousandVersusPatientsPage(benchmark::State& state)
{
    UnitsBenchSetup setup;
    qint64 units = 0;
    qint64 patients = 0;
    for (auto _ : state) {
        units += setup.openToLoadedFrame([](QWidget* parent) { return new UnitsSettingsTab(parent); },
            [](QWidget* page) { return static_cast<UnitsSettingsTab*>(page)->state().status() == LoadStatus::ready; });
        patients += setup.openToLoadedFrame(
            [](QWidget* parent) { return new PatientsScreen(PatientsRouteValues {}, parent); },
            [](QWidget* page) {
                return static_cast<PatientsScreen*>(page)->pageState().page().status() == LoadStatus::ready;
            });
    }
    state.counters["units_ms"] = double(units) / 1e6 / double(state.iterations());
    state.counters["patients_ms"] = double(patients) / 1e6 / double(state.iterations());
    state.counters["units_per_patients"] = patients > 0 ? double(units) / double(patients) : 0.0;
}

} // namespace

BENCHMARK(BM_UnitsTabFiveThousandVersusPatientsPage)->Iterations(10)->Unit(benchmark::kMillisecond);
