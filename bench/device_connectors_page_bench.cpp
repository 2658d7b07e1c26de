// "Equipamentos e exames" against a loopback service: 5,000 documents waiting for a patient beside the
// clinic's connectors, from building the page to the first painted frame that holds them, against opening
// the patients page in the same run.

#include "features/device_connectors/screens/device_connectors_screen.h"

#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Sets both the length of the answer and the number of imports the screen must hold before it
// counts as ready.
constexpr int deviceBenchImports = 5000;

QJsonArray deviceBenchImportList()
{
    static const QStringList sources { "inbody", "email", "upload", "folder" };
    QJsonArray imports;
    for (int i = 0; i < deviceBenchImports; ++i) {
        // Odd entries keep this object empty, so their patient_hint is sent as {} and not as null.
        // With i % 4 choosing the source, the filled hints fall on "inbody" and "upload" documents
        // only.
        QJsonObject hint;
        if (i % 2 == 0)
            hint = QJsonObject { { "name", QStringLiteral("Paciente %1").arg(i) }, { "birth_date", "1958-03-14" } };
        // Ids run from 10000 to 14999. Every third document, from the first on, has a null
        // exam_tag; both branches are wrapped in QJsonValue so that the conditional has one type.
        imports.append(QJsonObject { { "id", 10000 + i }, { "status", "unmatched" }, { "source", sources.at(i % 4) },
            { "exam_tag", i % 3 ? QJsonValue("Bioimpedância") : QJsonValue() },
            { "description", QStringLiteral("Laudo %1").arg(i) }, { "created_at", "2026-12-10T12:00:00Z" },
            { "document_date", "2026-12-09T12:00:00Z" },
            { "download_url", QStringLiteral("https://arquivos.oravela.dev/exames/%1.pdf").arg(i) },
            { "patient_hint", hint } });
    }
    return imports;
}

QJsonArray deviceBenchConnectors()
{
    QJsonArray connectors;
    // Connectors 900 and 902 ("Sala 1" and "Sala 3") are online, the other two offline.
    for (int i = 0; i < 4; ++i)
        connectors.append(
            QJsonObject { { "id", 900 + i }, { "name", QStringLiteral("Sala %1").arg(i + 1) }, { "online", i % 2 == 0 },
                { "last_seen_at", "2026-12-10T12:00:00Z" }, { "hostname", "PC-01" }, { "agent_version", "1.4.2" },
                { "drivers", QJsonArray { QJsonObject { { "name", "InBody 270" }, { "status", "ok" } } } } });
    return connectors;
}

qint64 deviceBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new DeviceConnectorsScreen(window); },
        [](QWidget* page) -> QWidget* {
            auto* screen = static_cast<DeviceConnectorsScreen*>(page);
            // The || binds before the ?:, so the page is returned only when loading has ended and
            // all 5,000 imports are held. The count matters on its own: a load that ended with a
            // shorter list would still give null here.
            return screen->isLoading() || screen->lists().imports.size() < deviceBenchImports ? nullptr : page;
        });
}

void BM_DeviceConnectorsFiveThousandWaitingFirstFrameVersusPatientsPage(benchmark::State& state)
{
    using tests::FakeAnswer;
    BenchPageSetup setup;
    // Both answers are built here, once, before the comparison starts, so putting together the
    // 5,000 objects stays out of the measured frames.
    setup.service().on("GET", "/v1/settings/device-connectors",
        FakeAnswer::json(QJsonObject { { "connectors", deviceBenchConnectors() }, { "exam_email", "exames@x.dev" } }));
    setup.service().on(
        "GET", "/v1/device-imports", FakeAnswer::json(QJsonObject { { "imports", deviceBenchImportList() } }));
    setup.compareWithPatientsPage(state, "device_connectors", deviceBenchFirstFullFrame);
}

} // namespace

// A fixed count keeps the library from choosing its own number of iterations to fill its minimum
// time.
BENCHMARK(BM_DeviceConnectorsFiveThousandWaitingFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
