// The record's history tab with 5,000 entries, and its procedures tab with 5,000 executions, from building
// the tab to the first painted frame of the list holding every row (the patient and the four sources
// answered by a loopback service), against opening the patients page in the same run; and the history's
// tenth "Limpar filtros" against its first.

#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/history_timeline_list.h"
#include "features/clinical_history/widgets/procedures_panel.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/medical_records/medical_record_state.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int historyBenchEntries = 5000;

QJsonArray procedureBenchRecords()
{
    QJsonArray records;
    for (int i = 0; i < historyBenchEntries; ++i) {
        records.append(QJsonObject { { "id", i + 1 }, { "record_type", "agendamento" },
            { "title", QStringLiteral("Procedimento %1").arg(i % 40) },
            { "recorded_at",
                QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs(-i * 5400).toString(Qt::ISODate) },
            { "author", QJsonObject { { "id", 1 }, { "name", "Dra. Ana" } } }, { "editable", i < 10 },
            { "metadata",
                QJsonObject { { "appointment_id", 100000 + i },
                    { "procedure_name", QStringLiteral("Procedimento %1").arg(i % 40) },
                    { "dosage_amount", i % 3 == 0 ? QJsonValue(2.5) : QJsonValue() }, { "dosage_unit", "ml" },
                    { "performed_by_user_name", QStringLiteral("Profissional %1").arg(i % 4) } } } });
    }
    return records;
}

QJsonArray historyBenchRecords()
{
    static const QStringList types { "evolution", "note", "anamnesis", "agendamento" };
    QJsonArray records;
    for (int i = 0; i < historyBenchEntries; ++i) {
        QJsonObject record { { "id", i + 1 }, { "record_type", types.at(i % 4) },
            { "title", QStringLiteral("Consulta %1").arg(i + 1) },
            { "body", QStringLiteral("Paciente relata melhora. Conduta mantida, retorno em 30 dias (%1).").arg(i) },
            { "recorded_at",
                QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs(-i * 3600).toString(Qt::ISODate) },
            { "author", QJsonObject { { "id", 1 + i % 3 }, { "name", QStringLiteral("Profissional %1").arg(i % 3) } } },
            { "metadata", QJsonObject { { "origin", i % 5 == 0 ? "triagem" : "medico" } } },
            { "edits", i % 7 == 0 ? 1 : 0 } };
        if (i % 9 == 0)
            record.insert("attachments", QJsonArray { QJsonObject { { "id", i }, { "name", "exame.pdf" } } });
        records.append(record);
    }
    return records;
}

void historyBenchRoutes(tests::FakeService& service, QJsonArray records)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/patients/1",
        FakeAnswer::json(
            QJsonObject { { "patient", QJsonObject { { "id", 1 }, { "full_name", "Paciente de teste" } } } }));
    service.on("GET", "/v1/patients/1/medical-records", FakeAnswer::json(QJsonObject { { "records", records } }));
    service.on("GET", "/v1/documents", FakeAnswer::json(QJsonObject { { "documents", QJsonArray() } }));
    service.on(
        "GET", "/v1/patients/1/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", QJsonArray() } }));
    service.on("GET", "/v1/patients/1/formularios", FakeAnswer::json(QJsonObject { { "formularios", QJsonArray() } }));
    service.on("GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
}

using HistoryBenchBuild = std::function<QWidget*(const MedicalRecordPanelContext&, QWidget*)>;

// One tab's panel on a record's state of its own, for a writer who may delete records.
QWidget* historyBenchPanel(MedicalRecordState* state, const HistoryBenchBuild& build, QWidget* parent)
{
    MedicalRecordPanelContext context;
    context.state = state;
    context.rights.canWrite = true;
    context.rights.canDeleteRecords = true;
    return build(context, parent);
}

// The record's state loading the patient and the four sources, with one tab's panel built on it; the
// rest of the record page stays out of the figure.
struct HistoryBenchPage
{
    QWidget window;
    MedicalRecordState* state = nullptr;
    QWidget* panel = nullptr;

    HistoryBenchPage(MedicalRecordRoute route, const HistoryBenchBuild& build)
    {
        window.resize(1366, 768);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        state = new MedicalRecordState(std::move(route), &window);
        panel = historyBenchPanel(state, build, &window);
        layout->addWidget(panel);
        state->reload();
        window.show();
    }
};

// The tab, loaded, as benchGrabPage saves it.
void historyBenchGrab(const QString& name, MedicalRecordRoute route, const HistoryBenchBuild& build,
    const std::function<bool(QWidget* panel)>& listed)
{
    benchGrabPage(
        name,
        [route, build](QWidget* window) {
            auto* state = new MedicalRecordState(route, window);
            QWidget* panel = historyBenchPanel(state, build, window);
            state->reload();
            return panel;
        },
        [listed](QWidget* panel) { return listed(panel) ? panel : nullptr; });
}

// Nanoseconds from building the history tab to the first frame its list paints with every entry.
qint64 historyBenchFirstFullFrame()
{
    QElapsedTimer clock;
    clock.start();
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    HistoryBenchPage page(route, createClinicalHistoryPanel);
    auto* panel = static_cast<ClinicalHistoryPanel*>(page.panel);
    // Every entry of the sub-tab "Médico" (four in five of them) is listed.
    const BenchWaitingTurns turns;
    while (panel->timeline()->count() < historyBenchEntries * 4 / 5)
        turns.next();
    return benchUntilPainted(panel->timeline()->view()->viewport(), clock);
}

void BM_HistoryFiveThousandEntriesFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    historyBenchRoutes(setup.service(), historyBenchRecords());
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    historyBenchGrab(QStringLiteral("history"), route, createClinicalHistoryPanel, [](QWidget* panel) {
        return static_cast<ClinicalHistoryPanel*>(panel)->timeline()->count() >= historyBenchEntries * 4 / 5;
    });
    setup.compareWithPatientsPage(state, "history", historyBenchFirstFullFrame);
}

// Nanoseconds from building the procedures tab to the first frame its list paints with every row.
qint64 proceduresBenchFirstFullFrame()
{
    QElapsedTimer clock;
    clock.start();
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    route.tab = QStringLiteral("procedimentos");
    HistoryBenchPage page(route, createProceduresPanel);
    auto* panel = static_cast<ProceduresPanel*>(page.panel);
    const BenchWaitingTurns turns;
    while (panel->shownRows().size() < historyBenchEntries)
        turns.next();
    return benchUntilPainted(panel->list()->viewport(), clock);
}

void BM_ProceduresFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    historyBenchRoutes(setup.service(), procedureBenchRecords());
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    route.tab = QStringLiteral("procedimentos");
    historyBenchGrab(QStringLiteral("procedures"), route, createProceduresPanel,
        [](QWidget* panel) { return static_cast<ProceduresPanel*>(panel)->shownRows().size() >= historyBenchEntries; });
    setup.compareWithPatientsPage(state, "procedures", proceduresBenchFirstFullFrame);
}

// Nanoseconds of each "Limpar filtros" of the history tab over 5,000 entries, the tab filtered by one professional
// before each: the bar's listeners must stay as they were, or each clear repeats the ones before it.
QList<qint64> historyBenchClears(int clears)
{
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    HistoryBenchPage page(route, createClinicalHistoryPanel);
    auto* panel = static_cast<ClinicalHistoryPanel*>(page.panel);
    const BenchWaitingTurns turns;
    while (panel->timeline()->count() < historyBenchEntries * 4 / 5)
        turns.next();
    auto* bar = panel->findChild<FilterBar*>(QStringLiteral("historyFilterBar"));
    QList<qint64> spent;
    for (int clear = 0; clear < clears; ++clear) {
        // The pickers are made again by each clear: the ones replaced go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* authors = panel->findChild<AppMultiChipSelect*>(QStringLiteral("historyAuthorFilter"));
        Q_EMIT authors->selectionChanged({ QStringLiteral("1") });
        QElapsedTimer clock;
        clock.start();
        Q_EMIT bar->clearFiltersRequested();
        spent.append(clock.nsecsElapsed());
    }
    return spent;
}

void BM_HistoryTenthFilterClearVersusFirst(benchmark::State& state)
{
    BenchPageSetup setup;
    historyBenchRoutes(setup.service(), historyBenchRecords());
    setup.routesDeclared();
    double first = 0;
    double tenth = 0;
    for (auto _ : state) {
        const QList<qint64> clears = historyBenchClears(10);
        first += double(clears.first());
        tenth += double(clears.last());
        BenchPageSetup::handleLeftovers();
    }
    state.counters["first_clear_ms"] = first / 1e6 / double(state.iterations());
    state.counters["tenth_clear_ms"] = tenth / 1e6 / double(state.iterations());
    state.counters["tenth_per_first"] = first > 0 ? tenth / first : 0.0;
}

} // namespace

BENCHMARK(BM_HistoryTenthFilterClearVersusFirst)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProceduresFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryFiveThousandEntriesFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
