// Opening a patient's record page until its first frame is painted, against opening the patients page,
// in the same run. Both pages wait for their first frame before asking the service for anything, so the
// figure is the cost of building and laying out each page.

#include "features/patient_record/screens/patient_detail_screen.h"
#include "features/patients/screens/patients_screen.h"

#include "bench_page_setup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

QWidget* recordBenchRecordPage(QWidget* parent)
{
    return new PatientDetailScreen(QStringLiteral("1"), std::nullopt, std::nullopt, parent);
}

QWidget* recordBenchPatientsPage(QWidget* parent) { return new PatientsScreen(PatientsRouteValues {}, parent); }

// Both pages alternate within each iteration, so both see the same machine state; the counter is the
// record page's time as a multiple of the patients page's.
void BM_RecordPageFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup(QSize(1280, 800));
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
