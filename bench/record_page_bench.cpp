// Opening a patient's record page until its first frame is painted, against opening the patients page,
// in the same run. Both pages wait for their first frame before asking the service for anything, so the
// figure is the cost of building and laying out each page.

#include "features/patient_record/screens/patient_detail_screen.h"

#include "bench_page_setup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

QWidget* recordBenchRecordPage(QWidget* parent)
{
    return new PatientDetailScreen(QStringLiteral("1"), std::nullopt, std::nullopt, parent);
}

// The record page's time as a multiple of the patients page's.
void BM_RecordPageFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup(QSize(1280, 800));
    setup.compareWithPatientsPage(state, "record", [&setup] { return setup.openToFirstFrame(recordBenchRecordPage); });
}

} // namespace

BENCHMARK(BM_RecordPageFirstFrameVersusPatientsPage)->Iterations(30)->Unit(benchmark::kMillisecond);
