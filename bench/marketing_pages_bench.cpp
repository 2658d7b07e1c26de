// The marketing forms tab with 5,000 forms in one answer, the answers dialog of a form with 5,000 answers, and
// the landing pages and NPS surveys pages with 5,000 records each, each from building it to the first painted
// frame of its list holding every row (loads answered by a loopback service), against opening the patients
// page in the same run.

#include "core/auth/auth_notifier.h"
#include "core/widgets/data/json_record_model.h"
#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/widgets/form_response_list.h"
#include "features/marketing/widgets/form_responses_dialog.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include "bench_page_setup.h"

#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Serves both as the size of every fixture and as the threshold the frame probes compare against,
// so the two move together. A probe waiting for more rows than its fixture holds would never be
// satisfied.
constexpr int marketingBenchRows = 5000;

// Each field cycles with its own period, which mixes the card variants through the list. For i =
// 15 the status is "published" (15 % 4 = 3), both integrate_crm and the concierge are on (15
// divides by 3 and by 5), and updated_at is 2026-04-16T12:00:00Z.
QJsonArray marketingBenchForms()
{
    // "published" stands twice so that i % 4 gives it to half of the rows: 2,500 published, 1,250
    // drafts and 1,250 archived.
    static const QStringList statuses { "published", "draft", "archived", "published" };
    QJsonArray forms;
    for (int i = 0; i < marketingBenchRows; ++i) {
        // The day stays within 1 to 28, so it exists in every month, and the zero-padded width of
        // 2 keeps the timestamp in ISO form.
        forms.append(QJsonObject { { "id", QStringLiteral("f%1").arg(i) },
            { "name", QStringLiteral("Formulário de captação %1").arg(i) },
            { "description", QStringLiteral("Campanha %1").arg(i % 40) }, { "status", statuses.at(i % 4) },
            { "public_slug", QStringLiteral("captacao-%1").arg(i) }, { "response_count", i % 90 },
            { "integrate_crm", i % 3 == 0 }, { "concierge", QJsonObject { { "enabled", i % 5 == 0 } } },
            { "updated_at",
                QStringLiteral("2026-%1-%2T12:00:00Z")
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0')) } });
    }
    return forms;
}

QJsonArray marketingBenchResponses()
{
    QJsonArray responses;
    for (int i = 0; i < marketingBenchRows; ++i) {
        QJsonObject response { { "id", QStringLiteral("r%1").arg(i) },
            { "respondent_name", QStringLiteral("Paciente %1").arg(i) },
            { "answers",
                QJsonArray {
                    QJsonObject { { "label", "Nome completo" }, { "value", QStringLiteral("Paciente %1").arg(i) } },
                    QJsonObject { { "label", "O que podemos melhorar?" },
                        { "value",
                            QStringLiteral("Um texto mais longo da resposta %1, que quebra em mais de uma linha "
                                           "quando o diálogo é estreito.")
                                .arg(i) } } } } };
        // The two optional keys are left out rather than set to null. Periods 2 and 3 give every
        // combination: row 0 has both, row 1 neither, row 2 only the email, row 3 only the
        // patient.
        if (i % 2 == 0)
            response.insert("respondent_email", QStringLiteral("paciente%1@exemplo.com.br").arg(i));
        if (i % 3 == 0)
            response.insert(
                "patient", QJsonObject { { "id", i }, { "full_name", QStringLiteral("Paciente %1").arg(i) } });
        // The array takes its own value of the object, so the optional keys have to be inserted
        // before this append.
        responses.append(response);
    }
    return responses;
}

// Takes no scope argument, so each benchmark calls it after constructing its BenchPageSetup and
// before any page is built.
void marketingBenchSignIn()
{
    readProvider(authProvider).updateUser(QJsonObject { { "id", 1 }, { "role", "owner" }, { "tenant_id", 1 } });
}

qint64 marketingFormsFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new MarketingFormsScreen(window); },
        [](QWidget* page) -> QWidget* {
            // The lookup gives null while the page has no card list yet, hence the null test
            // before the others. Visibility and row count are both required, so neither a hidden
            // list nor a partly filled one counts as the full frame.
            auto* cards = page->findChild<MarketingRecordCards*>();
            // An item view paints its rows on its viewport, not on the view widget itself, so the
            // viewport is the widget whose paint matters.
            if (cards && cards->isVisible() && cards->model()->rowCount() >= marketingBenchRows)
                return cards->view()->viewport();
            return nullptr;
        });
}

// One record shape serves both card pages, with kind keeping ids and names apart: kind "lp" and i
// = 7 give id "lp7", name "Campanha 7 de lp" and view_count 49.
QJsonArray marketingBenchRecords(const QString& kind)
{
    static const QStringList statuses { "published", "draft", "archived", "published" };
    QJsonArray records;
    for (int i = 0; i < marketingBenchRows; ++i) {
        records.append(QJsonObject { { "id", QStringLiteral("%1%2").arg(kind).arg(i) },
            { "name", QStringLiteral("Campanha %1 de %2").arg(i).arg(kind) }, { "status", statuses.at(i % 4) },
            { "public_slug", QStringLiteral("campanha-%1").arg(i) }, { "view_count", i * 7 },
            { "response_count", i % 90 }, { "seo_title", QStringLiteral("Oferta %1").arg(i % 50) },
            { "integrate_crm", i % 3 == 0 },
            { "updated_at",
                QStringLiteral("2026-%1-%2T12:00:00Z")
                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0')) } });
    }
    return records;
}

// Screen needs a constructor taking the parent widget and a MarketingRecordCards somewhere below
// it; the probe takes the first one findChild meets.
template <typename Screen> qint64 marketingCardsFirstFullFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new Screen(window); },
        [](QWidget* page) -> QWidget* {
            auto* cards = page->findChild<MarketingRecordCards*>();
            if (cards && cards->isVisible() && cards->model()->rowCount() >= marketingBenchRows)
                return cards->view()->viewport();
            return nullptr;
        });
}

// The list is captured by reference, so the caller's copy must stay alive for the whole
// measurement.
qint64 marketingResponsesFirstFullFrame(const JsonList& responses)
{
    return benchPageFirstFullFrame(
        QSize(1366, 768),
        [&responses](QWidget* window) {
            auto* dialog = new FormResponsesDialog(window, QStringLiteral("f1"), QStringLiteral("Anamnese"), responses);
            dialog->show();
            // The builder must return a page, but the dialog hangs from the window, so an empty
            // widget stands in as the page.
            return new QWidget(window);
        },
        [](QWidget* page) -> QWidget* {
            // Since the dialog is not below the placeholder page, the search climbs to the window
            // and descends from there.
            auto* dialog = page->window()->findChild<FormResponsesDialog*>();
            if (dialog && dialog->isVisible() && dialog->list()->responseCount() >= marketingBenchRows)
                return dialog->list()->view()->viewport();
            return nullptr;
        });
}

void BM_MarketingFormsFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    marketingBenchSignIn();
    // The records are built and the route is registered once, before the comparison starts, so
    // building them is not part of the measured time.
    setup.service().on(
        "GET", "/v1/marketing/forms", tests::FakeAnswer::json(QJsonObject { { "forms", marketingBenchForms() } }));
    setup.compareWithPatientsPage(state, "forms", marketingFormsFirstFullFrame);
}

// The answers come with the dialog (the flow loads them first); the dialog lays them out and paints them.
void BM_MarketingFormResponsesFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    marketingBenchSignIn();
    // Converted ahead of the comparison, so each measured opening starts from a ready list; no
    // route is needed for it.
    const JsonList responses = toJsonList(marketingBenchResponses());
    // The comparison calls its function without arguments, so the lambda binds the list.
    setup.compareWithPatientsPage(
        state, "responses", [&responses] { return marketingResponsesFirstFullFrame(responses); });
}

void BM_LandingPagesFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    marketingBenchSignIn();
    // The list sits under "landing_pages" here and under "surveys" for the NPS route; the records
    // differ only in their kind.
    setup.service().on("GET", "/v1/marketing/landing-pages",
        tests::FakeAnswer::json(QJsonObject { { "landing_pages", marketingBenchRecords(QStringLiteral("lp")) } }));
    setup.compareWithPatientsPage(state, "landing pages", marketingCardsFirstFullFrame<LandingPagesScreen>);
}

void BM_NpsSurveysFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    marketingBenchSignIn();
    setup.service().on("GET", "/v1/marketing/nps",
        tests::FakeAnswer::json(QJsonObject { { "surveys", marketingBenchRecords(QStringLiteral("n")) } }));
    setup.compareWithPatientsPage(state, "surveys", marketingCardsFirstFullFrame<NpsSurveysScreen>);
}

} // namespace

// A fixed count keeps the library from choosing its own number of iterations, each of which builds
// pages over thousands of records.
BENCHMARK(BM_LandingPagesFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NpsSurveysFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketingFormsFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarketingFormResponsesFiveThousandRowsFirstFrameVersusPatientsPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
