// The template library ("/documentos") with 5,000 templates in its opened folder, from building the page to
// its first painted frame once every template was listed (its loads answered by a loopback service), against
// opening the patients page in the same run.

#include "features/document_templates/screens/documents_screen.h"

#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int documentsPageBenchRows = 5000;

QJsonArray documentsPageBenchTemplates()
{
    QJsonArray templates;
    for (int i = 0; i < documentsPageBenchRows; ++i) {
        templates.append(QJsonObject { { "id", i + 1 }, { "title", QStringLiteral("Modelo de documento %1").arg(i) },
            { "status", i % 5 == 0 ? "draft" : "published" }, { "template_type", "document" },
            { "document_type", "template" }, { "folder_id", QJsonValue() }, { "created_at", "2026-01-10T12:00:00Z" } });
    }
    return templates;
}

// Nanoseconds from building the page to the first frame it paints with every template listed.
qint64 documentsPageBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new DocumentsScreen(window); },
        [](QWidget* page) -> QWidget* {
            const auto* screen = static_cast<DocumentsScreen*>(page);
            const bool listed = !screen->isLoading() && !screen->isLoadingList() && screen->list().hasValue()
                && screen->list().value()->templates.size() >= documentsPageBenchRows;
            return listed ? page : nullptr;
        });
}

void BM_DocumentsPageFiveThousandTemplatesFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    using tests::FakeAnswer;
    setup.service().on(
        "GET", "/v1/documents", FakeAnswer::json(QJsonObject { { "documents", documentsPageBenchTemplates() } }));
    setup.service().on("GET", "/v1/document-folders", FakeAnswer::json(QJsonObject { { "folders", QJsonArray() } }));
    setup.service().on(
        "GET", "/v1/document-types", FakeAnswer::json(QJsonObject { { "document_types", QJsonArray() } }));
    setup.compareWithPatientsPage(state, "documents", documentsPageBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_DocumentsPageFiveThousandTemplatesFirstFrameVersusPatientsPage)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
