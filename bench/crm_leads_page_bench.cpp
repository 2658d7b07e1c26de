// The CRM leads page with 5,000 leads in one answer, from building the page to the first painted frame of its
// list holding every lead (its loads answered by a loopback service), against opening the patients page in the
// same run.

#include "features/crm/screens/crm_leads_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Used twice: as the number of leads in the answer and as the row count the list must reach before
// a frame counts as full, so the two cannot drift apart.
constexpr int crmLeadsBenchRows = 5000;

QJsonArray crmLeadsBenchLeads()
{
    // Both lists are read with the same i % 4, so source and status go in fixed pairs (a "google"
    // lead is open, like an "instagram" one) and half of the 5,000 leads are open.
    static const QStringList sources { "instagram", "site", "indicacao", "google" };
    static const QStringList statuses { "open", "won", "lost", "open" };
    QJsonArray leads;
    for (int i = 0; i < crmLeadsBenchRows; ++i) {
        QJsonObject lead { { "id", QStringLiteral("lb%1").arg(i) },
            { "name", QStringLiteral("Lead %1 da campanha").arg(i) }, { "phone", "5511912341234" },
            { "email", QStringLiteral("lead%1@exemplo.com.br").arg(i) }, { "source", sources.at(i % 4) },
            { "status", statuses.at(i % 4) }, { "value", 100 + i % 900 }, { "stage_id", "s1" },
            { "stage", QJsonObject { { "id", "s1" }, { "name", "Novo contato" } } },
            { "assigned_user", QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } },
            { "tags", QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Quente" } } } },
            { "created_at", "2026-12-01T12:00:00Z" } };
        // Leads 0, 3, 6 and so on carry a conversation, 1,667 of them. Its unread count is i % 5,
        // so lead 3 has three unread and lead 15 has a conversation with none. The insert has to
        // come before the append, which stores a copy of the object.
        if (i % 3 == 0)
            lead.insert("conversation",
                QJsonObject {
                    { "id", QStringLiteral("c%1").arg(i) }, { "unread_count", i % 5 }, { "last_message", "Oi!" } });
        leads.append(lead);
    }
    return leads;
}

void crmLeadsBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/crm/leads", FakeAnswer::json(QJsonObject { { "leads", crmLeadsBenchLeads() } }));
    // The stage "s1" and the tag "t1" repeat the ids written into each lead; change them in both
    // places.
    service.on("GET", "/v1/crm/stages",
        FakeAnswer::json(
            QJsonObject { { "stages", QJsonArray { QJsonObject { { "id", "s1" }, { "name", "Novo contato" } } } } }));
    service.on("GET", "/v1/crm/tags",
        FakeAnswer::json(
            QJsonObject { { "tags", QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Quente" } } } } }));
    service.on("GET", "/v1/crm/leads/source-options",
        FakeAnswer::json(QJsonObject { { "sources", QJsonArray { "instagram", "site" } } }));
    service.on("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
}

QWidget* crmLeadsBenchPage(QWidget* window) { return new CrmLeadsScreen(std::nullopt, window); }

QWidget* crmLeadsBenchReadyList(QWidget* page)
{
    QListView* view = static_cast<CrmLeadsScreen*>(page)->list();
    // Null means not ready yet: the model may still be short of rows, or the view still hidden.
    // Once both hold, the viewport is handed back, since a list view paints its rows there and not
    // on itself.
    return view->model()->rowCount() < crmLeadsBenchRows || !view->isVisible() ? nullptr : view->viewport();
}

qint64 crmLeadsBenchFirstFullFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), crmLeadsBenchPage, crmLeadsBenchReadyList);
}

void BM_CrmLeadsPageFiveThousandRowsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // The routes come first because the grab below already builds a page that loads from them.
    crmLeadsBenchRoutes(setup.service());
    benchGrabPage(QStringLiteral("crm_leads"), crmLeadsBenchPage, crmLeadsBenchReadyList);
    setup.compareWithPatientsPage(state, "crm_leads", crmLeadsBenchFirstFullFrame);
}

} // namespace

BENCHMARK(BM_CrmLeadsPageFiveThousandRowsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
