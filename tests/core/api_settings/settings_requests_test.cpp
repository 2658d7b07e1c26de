// What the settings endpoints send: verb, path, query and body, one table per endpoint family.

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/api/sidebar/sidebar_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using SettingsRequestsTest = ApiTest;

// Stands in for any caller-built body: the rows that use it expect the same map back as the
// request body, with no key added, dropped or renamed. It lives at namespace scope, like the
// values below, because the lambdas in the tables capture nothing and could not use a local
// variable of the test.
const QJsonObject someMap { { "name", "Limpeza" }, { "total_price_cents", 25000 } };
// Serves as both the argument and, through toJsonArray, the expected body. The quantity is a
// number while the ids are text, and both kinds must arrive unchanged.
const JsonList supplies { QJsonObject { { "stock_item_id", "31" }, { "item_name", "Luva" }, { "quantity", 2 } } };
// Shared by the webhook calls and their expected bodies, so the two sides cannot drift apart.
const QString hook = QStringLiteral("https://erp.example/hook");
// The query carries these dates in ISO form, as from=2026-03-01 and to=2026-03-31. A change here
// also needs a change to the query texts in the AI settings test, which are written out by hand.
const QDate periodStart(2026, 3, 1);
const QDate periodEnd(2026, 3, 31);

} // namespace

// Flags that are off and empty searches leave no trace in the query, while empty lists in a body
// are still written out.
TEST_F(SettingsRequestsTest, ProcedureCatalogue)
{
    // The second argument of getProcedures means "only active", so false sends no filter at all
    // and matches the call without arguments; it does not ask for inactive procedures. The cascade
    // flag works the same way: true gives cascade=1, false gives no query rather than cascade=0.
    // In the sync rows all three keys are expected even when their lists are empty, so an empty
    // list is told apart from an absent one.
    expectCases({
        { "no filters", [](Api a) { return result(a.procedureCatalog().getProcedures()); }, "GET",
            "/v1/settings/procedures" },
        { "empty search, not only active",
            [](Api a) { return result(a.procedureCatalog().getProcedures(QString(), false)); }, "GET",
            "/v1/settings/procedures" },
        { "search and only active", [](Api a) { return result(a.procedureCatalog().getProcedures("limpeza", true)); },
            "GET", "/v1/settings/procedures", "q=limpeza&active=1" },
        { "partial update", [](Api a) { return result(a.procedureCatalog().updateProcedure("7", someMap)); }, "PUT",
            "/v1/settings/procedures/7", "", someMap },
        { "duplicate", [](Api a) { return result(a.procedureCatalog().duplicateProcedure("7")); }, "POST",
            "/v1/settings/procedures/7/duplicate" },
        { "bulk delete",
            [](Api a) {
                // The ids travel in the body as JSON strings, giving {"ids":["1","2"]}; numbers
                // would not match the expected array.
                return result(a.procedureCatalog().bulkDeleteProcedures({ "1", "2" }));
            },
            "POST", "/v1/settings/procedures/bulk-delete", "", QJsonObject { { "ids", QJsonArray { "1", "2" } } } },
        { "composition", [](Api a) { return result(a.procedureCatalog().getProcedureComposition("7")); }, "GET",
            "/v1/settings/procedures/7/supplies" },
        { "sync with empty lists",
            [](Api a) { return result(a.procedureCatalog().syncProcedureSupplies("7", {}, {}, {})); }, "PUT",
            "/v1/settings/procedures/7/supplies", "",
            QJsonObject { { "supplies", QJsonArray() }, { "stock_template_ids", QJsonArray() },
                { "template_excluded_item_ids", QJsonArray() } } },
        { "sync",
            [](Api a) { return result(a.procedureCatalog().syncProcedureSupplies("7", supplies, { "4" }, { "31" })); },
            "PUT", "/v1/settings/procedures/7/supplies", "",
            QJsonObject { { "supplies", toJsonArray(supplies) }, { "stock_template_ids", QJsonArray { "4" } },
                { "template_excluded_item_ids", QJsonArray { "31" } } } },
        { "reset flow", [](Api a) { return result(a.procedureCatalog().resetProcedureConcierge("7", "pre")); },
            "DELETE", "/v1/settings/procedures/7/concierge/pre" },
        { "save flow", [](Api a) { return result(a.procedureCatalog().saveProcedureConcierge("7", someMap)); }, "PUT",
            "/v1/settings/procedures/7/concierge", "", someMap },
        { "delete category", [](Api a) { return result(a.procedureCatalog().deleteProcedureCategory("3", false)); },
            "DELETE", "/v1/settings/procedure-categories/3" },
        { "delete category and its procedures",
            [](Api a) { return result(a.procedureCatalog().deleteProcedureCategory("3", true)); }, "DELETE",
            "/v1/settings/procedure-categories/3", "cascade=1" },
        { "pricing", [](Api a) { return result(a.procedureCatalog().updatePricingConfig(someMap)); }, "PUT",
            "/v1/settings/pricing", "", someMap },
    });
}

// The active filter has three states here, unlike the one for procedures: no argument sends
// nothing, false sends active=0 and true sends active=1. Turning it into a plain bool would lose
// one of them.
TEST_F(SettingsRequestsTest, RoomsProfessionalsAndTelemedicine)
{
    // Asking for the history is one call without arguments that sets two query flags, with_history
    // and with_hours. The plain list of professionals uses the same path, so only the query
    // separates the two requests.
    expectCases({
        { "rooms, any", [](Api a) { return result(a.rooms().getRooms()); }, "GET", "/v1/settings/rooms" },
        { "rooms, inactive", [](Api a) { return result(a.rooms().getRooms(false)); }, "GET", "/v1/settings/rooms",
            "active=0" },
        { "rooms, active", [](Api a) { return result(a.rooms().getRooms(true)); }, "GET", "/v1/settings/rooms",
            "active=1" },
        { "update room", [](Api a) { return result(a.rooms().updateRoom("4", someMap)); }, "PUT",
            "/v1/settings/rooms/4", "", someMap },
        { "professionals, inactive", [](Api a) { return result(a.rooms().getAgendaProfessionals(false)); }, "GET",
            "/v1/settings/agenda-professionals", "active=0" },
        { "professionals with history", [](Api a) { return result(a.rooms().getAgendaProfessionalsWithHistory()); },
            "GET", "/v1/settings/agenda-professionals", "with_history=1&with_hours=1" },
        { "delete professional", [](Api a) { return result(a.rooms().deleteAgendaProfessional("9")); }, "DELETE",
            "/v1/settings/agenda-professionals/9" },
        { "telemedicine", [](Api a) { return result(a.rooms().updateTelemedicineSettings(someMap)); }, "PUT",
            "/v1/settings/telemedicine", "", someMap },
    });
}

// Price calls put two ids in one path, first the insurer and then the procedure. The rows use 5
// and 7, so swapped arguments would give /7/prices/5 and fail.
TEST_F(SettingsRequestsTest, HealthInsurers)
{
    expectCases({
        { "create", [](Api a) { return result(a.insurerSettings().createHealthInsurer(someMap)); }, "POST",
            "/v1/settings/health-insurers", "", someMap },
        { "prices", [](Api a) { return result(a.insurerSettings().getHealthInsurerPrices("5")); }, "GET",
            "/v1/settings/health-insurers/5/prices" },
        { "save a price", [](Api a) { return result(a.insurerSettings().saveHealthInsurerPrice("5", "7", someMap)); },
            "PUT", "/v1/settings/health-insurers/5/prices/7", "", someMap },
        { "delete a price", [](Api a) { return result(a.insurerSettings().deleteHealthInsurerPrice("5", "7")); },
            "DELETE", "/v1/settings/health-insurers/5/prices/7" },
    });

    // Ids never add or remove path segments: a slash travels encoded, a bare ".." is never sent.
    const RecordedRequest request
        = sent([](Api a) { return result(a.insurerSettings().deleteHealthInsurerPrice("a/b", "7")); });
    // Compares the raw path because a decoded one would show "a/b", which reads like two segments.
    // Encoded as a%2Fb, the id remains a single segment between "health-insurers" and "prices".
    EXPECT_EQ(request.rawPath.toStdString(), "/v1/settings/health-insurers/a%2Fb/prices/7");
    // Drops the delete request recorded just above; otherwise the check for an empty list below
    // would fail even when nothing new is sent.
    service().clearRequests();
    // Any exception type will do, and it may come from the call itself or from waiting for its
    // task, since both are inside the macro.
    EXPECT_ANY_THROW(waitForTask(api().insurerSettings().deleteHealthInsurerPrice("5", "..")));
    // The exception alone would not prove the point, as a call can also fail after its request has
    // gone out. The empty list shows that this one was refused before sending.
    EXPECT_TRUE(service().requests().empty());
}

// An argument left out and an empty one are different things for the tag filter, which the first
// three rows pin down.
TEST_F(SettingsRequestsTest, PrintContractAndRecordSettings)
{
    // Without arguments no query is sent. An empty record type followed by document type 12 gives
    // record_type=&document_type_id=12: the empty value stays in the query, whereas an empty
    // procedure search is left out.
    expectCases({
        { "tags, no filter", [](Api a) { return result(a.printSettings().getMedicalRecordTags()); }, "GET",
            "/v1/settings/medical-record-tags" },
        { "tags of exams", [](Api a) { return result(a.printSettings().getMedicalRecordTags("exame")); }, "GET",
            "/v1/settings/medical-record-tags", "record_type=exame" },
        { "tags, empty type and a document type",
            [](Api a) { return result(a.printSettings().getMedicalRecordTags(QString(), QString("12"))); }, "GET",
            "/v1/settings/medical-record-tags", "record_type=&document_type_id=12" },
        { "favourite template",
            [](Api a) {
                // A partial update: the map holds one key and the expected body holds just that
                // key, so the client must not fill in other template fields.
                return result(a.printSettings().updatePrintTemplate("2", { { "is_favorite", true } }));
            },
            "PUT", "/v1/settings/print-templates/2", "", QJsonObject { { "is_favorite", true } } },
        { "preview", [](Api a) { return result(a.printSettings().getPrintTemplatePreviewPdf("2")); }, "GET",
            "/v1/settings/print-templates/2/preview" },
        { "delete contract template", [](Api a) { return result(a.printSettings().deleteTermContractTemplate("8")); },
            "DELETE", "/v1/settings/term-contract-templates/8" },
        { "contract messages", [](Api a) { return result(a.printSettings().updateContractMessageSettings(someMap)); },
            "PUT", "/v1/settings/contract-messages", "", someMap },
        { "new prompt", [](Api a) { return result(a.printSettings().createMedicalRecordAiPrompt(someMap)); }, "POST",
            "/v1/settings/medical-record-ai-prompts", "", someMap },
    });
}

// Several of these bodies are built by the client from separate arguments rather than passed
// through as a map, so the rows fix the key names as well as the values.
TEST_F(SettingsRequestsTest, Integrations)
{
    // updateWebhook writes every field: an empty event list becomes [] and false is still sent as
    // is_active. requestIntegration adds direction "inbound" by itself and trims only the notes: "
    // exames " becomes "exames", and "  \n " trims to nothing, so the notes key is left out. The
    // system name keeps its leading space, as " Sistema X" shows.
    expectCases({
        { "new key", [](Api a) { return result(a.integrations().createApiKey("ERP")); }, "POST",
            "/v1/settings/api-keys", "", QJsonObject { { "name", "ERP" } } },
        { "new webhook",
            [](Api a) { return result(a.integrations().createWebhook("ERP", hook, { "appointment.created" })); },
            "POST", "/v1/settings/webhooks", "",
            QJsonObject { { "name", "ERP" }, { "url", hook }, { "events", QJsonArray { "appointment.created" } } } },
        { "renamed webhook still sends is_active",
            [](Api a) { return result(a.integrations().updateWebhook("6", "Novo", hook, {}, false)); }, "PUT",
            "/v1/settings/webhooks/6", "",
            QJsonObject { { "name", "Novo" }, { "url", hook }, { "events", QJsonArray() }, { "is_active", false } } },
        { "event catalogue", [](Api a) { return result(a.integrations().getWebhookEvents()); }, "GET",
            "/v1/settings/webhooks/events" },
        { "roll secret", [](Api a) { return result(a.integrations().rollWebhookSecret("6")); }, "POST",
            "/v1/settings/webhooks/6/roll" },
        { "test send", [](Api a) { return result(a.integrations().testWebhook("6")); }, "POST",
            "/v1/settings/webhooks/6/test" },
        { "deliveries", [](Api a) { return result(a.integrations().getWebhookDeliveries("6")); }, "GET",
            "/v1/settings/webhooks/6/deliveries" },
        { "new activation code", [](Api a) { return result(a.integrations().newDeviceConnectorCode("3")); }, "POST",
            "/v1/settings/device-connectors/3/activation-code" },
        { "revoke connector", [](Api a) { return result(a.integrations().revokeDeviceConnector("3")); }, "DELETE",
            "/v1/settings/device-connectors/3" },
        { "request, blank notes",
            [](Api a) { return result(a.integrations().requestIntegration("Sistema X", "  \n ")); }, "POST",
            "/v1/settings/integrations/requests", "",
            QJsonObject { { "system", "Sistema X" }, { "direction", "inbound" } } },
        { "request with notes",
            [](Api a) { return result(a.integrations().requestIntegration(" Sistema X", " exames ")); }, "POST",
            "/v1/settings/integrations/requests", "",
            QJsonObject { { "system", " Sistema X" }, { "direction", "inbound" }, { "notes", "exames" } } },
    });
}

// The report and its PDF take the same period and optional patient, and differ in the /pdf at the
// end of the path.
TEST_F(SettingsRequestsTest, AiSettings)
{
    // A local is enough here because it is used only as an expected value, outside the lambdas.
    const char* period = "from=2026-03-01&to=2026-03-31";
    // An empty patient id counts as no patient, so the first two rows expect the same query. With
    // patient "42" the id is appended after the dates, so that row spells out its query in full.
    expectCases({
        { "report of everyone", [](Api a) { return result(a.aiSettings().getAiUsageReport(periodStart, periodEnd)); },
            "GET", "/v1/settings/ai-usage-report", period },
        { "report, empty patient",
            [](Api a) { return result(a.aiSettings().getAiUsageReport(periodStart, periodEnd, QString())); }, "GET",
            "/v1/settings/ai-usage-report", period },
        { "report pdf of a patient",
            [](Api a) { return result(a.aiSettings().getAiUsageReportPdf(periodStart, periodEnd, "42")); }, "GET",
            "/v1/settings/ai-usage-report/pdf", "from=2026-03-01&to=2026-03-31&patient_id=42" },
        { "options", [](Api a) { return result(a.aiSettings().updatePrescriptionAssistant(someMap)); }, "PUT",
            "/v1/settings/prescription-assistant", "", someMap },
        { "delete file", [](Api a) { return result(a.aiSettings().deletePrescriptionAssistantFile("f1")); }, "DELETE",
            "/v1/settings/prescription-assistant/files/f1" },
    });
}

// Both calls send complete lists, so what the user has cleared must appear in the body as an empty
// array or a null rather than be missing.
TEST_F(SettingsRequestsTest, SidebarAndQuickSlots)
{
    expectCases({
        { "empty preferences", [](Api a) { return result(a.sidebar().updateSidebarPreferences({}, {})); }, "PUT",
            "/v1/sidebar-preferences", "", QJsonObject { { "items", QJsonArray() }, { "hidden", QJsonArray() } } },
        { "preferences",
            [](Api a) {
                // The first list is sent as "items" and the second as "hidden". Their contents
                // differ, so a swap of the two would fail the row.
                return result(a.sidebar().updateSidebarPreferences({ "agenda", "pacientes" }, { "meu-perfil" }));
            },
            "PUT", "/v1/sidebar-preferences", "",
            QJsonObject {
                { "items", QJsonArray { "agenda", "pacientes" } }, { "hidden", QJsonArray { "meu-perfil" } } } },
        { "one pinned page",
            [](Api a) {
                // An empty slot is sent as null, so the array keeps its three entries and
                // "/agenda" stays in the first. Leaving empty slots out would lose the positions:
                // a page pinned in the second slot alone would look like one in the first.
                return result(a.sidebar().updateQuickSlots({ "/agenda", std::nullopt, std::nullopt }));
            },
            "PUT", "/v1/quick-slots", "",
            QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, QJsonValue::Null } } } },
        { "slots", [](Api a) { return result(a.sidebar().getQuickSlots()); }, "GET", "/v1/quick-slots" },
    });
}
