// The insurance billing lists with 5,000 records in one answer, from building the section to the first painted
// frame of its table holding every row (its load answered by a loopback service), against opening the patients
// page in the same run: the guides (with their issues) and the batches.

#include "core/widgets/data/data_table.h"
#include "features/convenios/widgets/tiss_batches_section.h"
#include "features/convenios/widgets/tiss_guides_section.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Times two insurance tables, guides and batches, by the same path. Each bench puts its list on
// the loopback service, makes a ready check for its own section type and uses it twice: for the
// grab and for the timed first full frame. The ready check comes from a small factory that needs
// only a way from page to table, so a further section would take a builder, an accessor and its
// data. Builder and accessor must belong together, because the accessor casts the page without
// checking its type.
constexpr int insuranceBenchRows = 5000;

QJsonArray insuranceBenchGuides()
{
    static const QStringList statuses { "draft", "ready", "batched", "paid", "partially_paid", "denied", "cancelled" };
    QJsonArray guides;
    for (int i = 0; i < insuranceBenchRows; ++i) {
        // Insurer ids 400 to 403 go with the names Operadora 0 to 3, both from i % 4. The total is
        // 9000 + (i % 50) * 100, as % and * bind alike from the left: guide 73 costs 9000 + 23 *
        // 100 = 11300 cents.
        QJsonObject guide { { "id", QStringLiteral("g%1").arg(i) }, { "status", statuses.at(i % statuses.size()) },
            { "type", i % 3 == 0 ? "sp_sadt" : "consulta" }, { "health_insurer_id", 400 + i % 4 },
            { "insurer_name", QStringLiteral("Operadora %1").arg(i % 4) },
            { "patient_name", QStringLiteral("Paciente %1 da Silva").arg(i) },
            { "provider_guide_number", QString::number(2026000 + i) },
            { "executed_on", QDate(2026, 1, 1).addDays(i % 340).toString(Qt::ISODate) },
            { "total_cents", 9000 + i % 50 * 100 },
            { "items", QJsonArray { QJsonObject { { "tuss_code", "81000065" } } } } };
        // Seven statuses repeat in step with this test, so exactly the draft and ready guides get
        // issues, 1,430 of them. Each has one blocking issue and one that is not.
        if (i % 7 < 2)
            guide.insert("issues",
                QJsonArray {
                    QJsonObject { { "message", "Número da carteirinha não informado." }, { "blocking", true } },
                    QJsonObject { { "message", "Sem o número da guia na operadora." }, { "blocking", false } } });
        guides.append(guide);
    }
    return guides;
}

QJsonArray insuranceBenchBatches()
{
    static const QStringList statuses { "closed", "sent", "paid", "partially_paid" };
    QJsonArray batches;
    // Amounts vary apart from the status, so zero and non-zero cells mix: batch i = 5 is sent,
    // totals 180005, has 90000 paid and nothing glossed. Numbers start at 1 while ids start at 0.
    for (int i = 0; i < insuranceBenchRows; ++i)
        batches.append(QJsonObject { { "id", QStringLiteral("b%1").arg(i) }, { "number", QString::number(i + 1) },
            { "insurer_name", QStringLiteral("Operadora %1").arg(i % 4) }, { "competence", "2026-11" },
            { "guide_type", i % 2 ? "sp_sadt" : "consulta" }, { "guides_count", 1 + i % 90 },
            { "total_cents", 180000 + i }, { "paid_cents", i % 3 ? 90000 : 0 }, { "glossed_cents", i % 5 ? 1000 : 0 },
            { "status", statuses.at(i % statuses.size()) }, { "protocol_number", QStringLiteral("PRT-%1").arg(i) },
            { "sent_at", "2026-11-20" }, { "xml_file_id", QStringLiteral("f%1").arg(i) } });
    return batches;
}

// The section's table once it holds every row, else null.
std::function<QWidget*(QWidget*)> insuranceBenchReadyTable(const std::function<DataTable*(QWidget*)>& table)
{
    // The accessor is captured by value, since the returned function outlives the parameter; a
    // reference would be left dangling.
    return [table](QWidget* page) -> QWidget* {
        // Looked up again on each call because every measurement has a page of its own. The page
        // must already have its table, even while that is empty.
        QTableView* view = table(page)->view();
        return view->model()->rowCount() < insuranceBenchRows ? nullptr : view->viewport();
    };
}

QWidget* insuranceBenchGuidesPage(QWidget* window) { return new TissGuidesSection({}, window); }

// Valid only for pages from insuranceBenchGuidesPage; the cast does not verify it.
DataTable* insuranceBenchGuidesTable(QWidget* page) { return static_cast<TissGuidesSection*>(page)->table(); }

QWidget* insuranceBenchBatchesPage(QWidget* window) { return new TissBatchesSection(window); }

// Goes with insuranceBenchBatchesPage in the same way.
DataTable* insuranceBenchBatchesTable(QWidget* page) { return static_cast<TissBatchesSection*>(page)->table(); }

void BM_InsuranceGuidesFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on(
        "GET", "/v1/tiss/guides", tests::FakeAnswer::json(QJsonObject { { "guides", insuranceBenchGuides() } }));
    // One check serves the grab and the timed run, so both wait for the same full table.
    const auto ready = insuranceBenchReadyTable(insuranceBenchGuidesTable);
    benchGrabPage(QStringLiteral("insurance_guides"), insuranceBenchGuidesPage, ready);
    // The lambda borrows ready by reference, so it can be called only until this function returns.
    setup.compareWithPatientsPage(state, "guides",
        [&ready] { return benchPageFirstFullFrame(QSize(1366, 768), insuranceBenchGuidesPage, ready); });
}

void BM_InsuranceBatchesFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    setup.service().on(
        "GET", "/v1/tiss/batches", tests::FakeAnswer::json(QJsonObject { { "batches", insuranceBenchBatches() } }));
    const auto ready = insuranceBenchReadyTable(insuranceBenchBatchesTable);
    benchGrabPage(QStringLiteral("insurance_batches"), insuranceBenchBatchesPage, ready);
    setup.compareWithPatientsPage(state, "batches",
        [&ready] { return benchPageFirstFullFrame(QSize(1366, 768), insuranceBenchBatchesPage, ready); });
}

} // namespace

BENCHMARK(BM_InsuranceGuidesFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsuranceBatchesFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
