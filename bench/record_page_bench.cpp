// Opening a patient's record page until its first frame is painted, against opening the patients page,
// in the same run. Both pages wait for their first frame before asking the service for anything, so the
// figure is the cost of building and laying out each page.

#include "core/state/provider_scope.h"
#include "features/patient_record/screens/patient_detail_screen.h"
#include "features/patients/screens/patients_screen.h"

#include "bench_session_scope.h"
#include "fake_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace oravela;

// Notes the first paint of the widget it watches.
class RecordBenchPaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

class RecordBenchSetup
{
public:
    RecordBenchSetup()
    {
        m_service.setRecording(false);
        m_service.start();
        pointBenchScopeAt(m_scope, m_service.origin());
    }

    // Nanoseconds from building the page inside a shown window to its first painted frame.
    qint64 openToFirstFrame(const std::function<QWidget*(QWidget*)>& build)
    {
        QWidget window;
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        RecordBenchPaintWatch watch;
        QElapsedTimer clock;
        clock.start();
        QWidget* page = build(&window);
        page->installEventFilter(&watch);
        layout->addWidget(page);
        window.show();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 elapsed = clock.nsecsElapsed();
        page->removeEventFilter(&watch);
        return elapsed;
    }

private:
    tests::FakeService m_service;
    ProviderScope m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed = std::make_unique<ProviderScope::Installed>(m_scope);
};

QWidget* recordBenchRecordPage(QWidget* parent)
{
    return new PatientDetailScreen(QStringLiteral("1"), std::nullopt, std::nullopt, parent);
}

QWidget* recordBenchPatientsPage(QWidget* parent) { return new PatientsScreen(PatientsRouteValues {}, parent); }

// Both pages alternate within each iteration, so both see the same machine state; the counter is the
// record page's time as a multiple of the patients page's.
void BM_RecordPageFirstFrameVersusPatientsPage(benchmark::State& state)
{
    RecordBenchSetup setup;
    qint64 record = 0;
    qint64 patients = 0;
    for (auto _ : state) {
        record += setup.openToFirstFrame(recordBenchRecordPage);
        patients += setup.openToFirstFrame(recordBenchPatientsPage);
    }
    state.counters["record_ms"] = double(record) / 1e6 / double(state.iterations());
    state.counters["patients_ms"] = double(patients) / 1e6 / double(state.iterations());
    state.counters["record_per_patients"] = patients > 0 ? double(record) / double(patients) : 0.0;
}

} // namespace

BENCHMARK(BM_RecordPageFirstFrameVersusPatientsPage)->Iterations(30)->Unit(benchmark::kMillisecond);
