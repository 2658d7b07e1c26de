// The patients page from a service answer of 20 patients to the rows laid out, against
// QJsonDocument::fromJson of the same answer; the page's work is its load minus the same GET through the
// patient service area (loopback transport and decoding), measured in the same iterations. Then the
// process's memory while the page visits 50 pages in turn: what is held after page 50 must not exceed
// what was held after page 10.

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/patient/patient_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "features/patients/screens/patients_screen.h"

#include "fake_service.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace oravela;

constexpr int patientsPerPage = 20;
constexpr qint64 patientsTotal = 1000;

// One page of patients shaped as the service sends them; `page` changes the names and ids.
QByteArray patientsAnswer(int page)
{
    const QStringList first { "Ana", "João", "Maria", "José", "Conceição", "Antônio", "Lúcia", "Márcio" };
    const QStringList last { "Souza", "Araújo", "Lima", "Gonçalves", "Pereira", "Simões", "Magalhães" };
    QJsonArray patients;
    for (int i = 0; i < patientsPerPage; ++i) {
        const int id = (page - 1) * patientsPerPage + i + 1;
        patients.append(QJsonObject { { "id", id },
            { "full_name",
                QString(first.at(id % first.size()) + u' ' + last.at(id % last.size()) + u' ' + QString::number(id)) },
            { "status", "Ativo" }, { "is_active", true }, { "tags", QJsonArray { "VIP", "Retorno Agendado" } },
            { "insurance_name", "Unimed" }, { "created_at", "2026-03-14T10:00:00Z" }, { "birth_date", "1980-05-09" },
            { "gender", QString::fromLatin1(id % 2 ? "female" : "male") }, { "phone", "(11) 98137-1211" },
            { "email", QStringLiteral("paciente%1@exemplo.com.br").arg(id) }, { "document", "803.692.581-85" },
            { "last_appointment_at", "2026-11-01T10:00:00Z" } });
    }
    return QJsonDocument(QJsonObject { { "patients", patients }, { "total", patientsTotal }, { "page", page },
                             { "per_page", patientsPerPage } })
        .toJson(QJsonDocument::Compact);
}

// A fake service answering every page of the patients list, and a scope whose API points at it.
class PatientsPageBenchSetup
{
public:
    PatientsPageBenchSetup()
    {
        m_service.setRecording(false);
        m_service.on("GET", QStringLiteral("/v1/patients"), [](const tests::RecordedRequest& request) {
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            return tests::FakeAnswer::text(patientsAnswer(page), 200, "application/json");
        });
        m_service.start();
        const QUrl origin = m_service.origin();
        m_scope.overrideWith(apiConfigProvider, [origin](ProviderScope&) {
            return std::make_unique<ApiConfig>(ApiConfig { origin, 1.0 });
        });
        m_scope.overrideWith(secureStorageProvider, [](ProviderScope&) {
            auto store = std::make_unique<MemorySecureStore>();
            store->values.insert(SecureKeys::authToken, QStringLiteral("bench-token"));
            store->values.insert(SecureKeys::tenantId, QStringLiteral("1"));
            return std::make_unique<CachedSecureStorage>(std::move(store));
        });
    }

    PatientsScreen* openPage(QWidget* window)
    {
        auto* screen = new PatientsScreen({}, window);
        screen->resize(window->size());
        window->show();
        settle(screen);
        return screen;
    }

    // Waits for the newest load to end, then lays the rows out.
    static bool settle(PatientsScreen* screen)
    {
        const bool done = tests::waitUntil(
            [screen] { return screen->pageState().page().status() == LoadStatus::ready; }, std::chrono::seconds(10));
        screen->findChild<DataTable*>(QStringLiteral("patientsTable"))->view()->doItemsLayout();
        return done;
    }

    PatientApi& patients() { return m_scope.read(patientApiProvider); }

private:
    tests::FakeService m_service;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
};

qint64 patientsBenchElapsedNs(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed();
}

// The resident and peak memory of the process, in KiB (Linux).
QPair<qint64, qint64> patientsBenchMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 resident = 0;
    qint64 peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                resident = line.mid(6).trimmed().split(' ').front().toLongLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return { resident, peak };
}

void BM_PatientsAnswerParse(benchmark::State& state)
{
    const QByteArray answer = patientsAnswer(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(answer));
}

// Page load (request, decoding, rows shown and laid out) and the bare service call in the same iteration,
// so that their difference is the page's own work on the answer.
void BM_PatientsAnswerToRowsVersusParse(benchmark::State& state)
{
    PatientsPageBenchSetup setup;
    QWidget window;
    window.resize(1280, 800);
    PatientsScreen* screen = setup.openPage(&window);
    const QByteArray answer = patientsAnswer(1);
    PatientApi& patients = setup.patients();
    qint64 pageNs = 0;
    qint64 callNs = 0;
    qint64 parseNs = 0;
    for (auto _ : state) {
        callNs += patientsBenchElapsedNs([&] { tests::waitForTask(patients.getPatientsPage(1, patientsPerPage)); });
        pageNs += patientsBenchElapsedNs([&] {
            screen->pageState().load();
            PatientsPageBenchSetup::settle(screen);
        });
        parseNs += patientsBenchElapsedNs([&] {
            for (int i = 0; i < 100; ++i)
                benchmark::DoNotOptimize(QJsonDocument::fromJson(answer));
        });
    }
    const double iterations = double(state.iterations());
    const double parse = double(parseNs) / 100.0 / iterations;
    const double page = double(pageNs) / iterations;
    const double call = double(callNs) / iterations;
    state.counters["parse_us"] = parse / 1e3;
    state.counters["page_load_us"] = page / 1e3;
    state.counters["service_call_us"] = call / 1e3;
    state.counters["page_work_us"] = (page - call) / 1e3;
    state.counters["page_work_over_parse"] = (page - call) / parse;
    state.counters["page_load_over_parse"] = page / parse;
}

void BM_PatientsFiftyPagesMemory(benchmark::State& state)
{
    PatientsPageBenchSetup setup;
    QWidget window;
    window.resize(1280, 800);
    PatientsScreen* screen = setup.openPage(&window);
    for (auto _ : state) {
        qint64 afterTen = 0;
        for (int page = 1; page <= 50; ++page) {
            screen->pageState().goToPage(page);
            if (!PatientsPageBenchSetup::settle(screen)) {
                state.SkipWithError("a page did not load");
                return;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (page == 10)
                afterTen = patientsBenchMemoryKiB().first;
        }
        const auto [resident, peak] = patientsBenchMemoryKiB();
        state.counters["rss_after_10_kib"] = double(afterTen);
        state.counters["rss_after_50_kib"] = double(resident);
        state.counters["growth_10_to_50_kib"] = double(resident - afterTen);
        state.counters["peak_kib"] = double(peak);
        state.counters["rows_shown"]
            = screen->findChild<DataTable*>(QStringLiteral("patientsTable"))->model()->rowCount();
    }
}

} // namespace

namespace {

// Nanoseconds to build the page, load its rows and draw its first frame, bare or inside the selection area
// the root puts around every page.
qint64 patientsBenchBuildAndDrawNs(bool inSelectionArea)
{
    return patientsBenchElapsedNs([inSelectionArea] {
        QWidget window;
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* host = &window;
        if (inSelectionArea) {
            host = new QWidget;
            layout->addWidget(new ReliableSelectionArea(host, std::nullopt, &window));
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        auto* screen = new PatientsScreen({}, host);
        layout->addWidget(screen);
        window.show();
        PatientsPageBenchSetup::settle(screen);
        benchmark::DoNotOptimize(window.grab());
    });
}

// The same page built and drawn bare and inside the selection area, in the same iterations.
void BM_PatientsPageInSelectionAreaVersusBare(benchmark::State& state)
{
    PatientsPageBenchSetup setup;
    patientsBenchBuildAndDrawNs(false);
    qint64 bareNs = 0;
    qint64 wrappedNs = 0;
    bool wrappedFirst = false;
    for (auto _ : state) {
        // Taking turns at going first, so neither gains from what the other left warm.
        if (wrappedFirst)
            wrappedNs += patientsBenchBuildAndDrawNs(true);
        bareNs += patientsBenchBuildAndDrawNs(false);
        if (!wrappedFirst)
            wrappedNs += patientsBenchBuildAndDrawNs(true);
        wrappedFirst = !wrappedFirst;
    }
    const double iterations = double(state.iterations());
    state.counters["bare_us"] = double(bareNs) / iterations / 1e3;
    state.counters["in_area_us"] = double(wrappedNs) / iterations / 1e3;
    state.counters["in_area_over_bare"] = double(wrappedNs) / double(bareNs);
}

} // namespace

BENCHMARK(BM_PatientsAnswerParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatientsAnswerToRowsVersusParse)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientsPageInSelectionAreaVersusBare)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientsFiftyPagesMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
