// What the settings endpoints send: verb, path, query and body, one table per endpoint family.

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/api/sidebar/sidebar_api.h"

#include "settings_fixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Query = QList<QPair<QString, QString>>;

struct WireCase
{
    const char* what;
    SettingsCall call;
    QByteArray verb;
    QString path;
    Query query = {};
    QJsonValue body = QJsonValue::Undefined; // undefined: no body at all
};

class SettingsRequestsTest : public SettingsApiTest
{
protected:
    void expectWire(const std::vector<WireCase>& cases)
    {
        for (const WireCase& c : cases) {
            SCOPED_TRACE(c.what);
            const RecordedRequest request = sent(c.call);
            EXPECT_EQ(request.method, c.verb);
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(request.queryItems(), c.query);
            if (c.body.isUndefined())
                EXPECT_TRUE(request.body.isEmpty()) << request.body.toStdString();
            else
                EXPECT_EQ(request.json(), c.body) << request.body.toStdString();
        }
    }
};

const QJsonObject someMap { { "name", "Limpeza" }, { "total_price_cents", 25000 } };

} // namespace

TEST_F(SettingsRequestsTest, ProcedureCatalogue)
{
    const JsonList supplies { QJsonObject { { "stock_item_id", "31" }, { "item_name", "Luva" }, { "quantity", 2 } } };
    expectWire({
        { "no filters", [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedures()); }, "GET",
            "/v1/settings/procedures" },
        { "empty search, not only active",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedures(QString(), false)); }, "GET",
            "/v1/settings/procedures" },
        { "search and only active",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedures("limpeza", true)); }, "GET",
            "/v1/settings/procedures", { { "q", "limpeza" }, { "active", "1" } } },
        { "partial update", [](const ApiAreas& a) { waitForTask(a.procedureCatalog().updateProcedure("7", someMap)); },
            "PUT", "/v1/settings/procedures/7", {}, someMap },
        { "duplicate", [](const ApiAreas& a) { waitForTask(a.procedureCatalog().duplicateProcedure("7")); }, "POST",
            "/v1/settings/procedures/7/duplicate" },
        { "bulk delete",
            [](const ApiAreas& a) {
                waitForTask(a.procedureCatalog().bulkDeleteProcedures({ "1", "2" }));
            },
            "POST", "/v1/settings/procedures/bulk-delete", {}, QJsonObject { { "ids", QJsonArray { "1", "2" } } } },
        { "composition", [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedureComposition("7")); },
            "GET", "/v1/settings/procedures/7/supplies" },
        { "sync with empty lists",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().syncProcedureSupplies("7", {}, {}, {})); }, "PUT",
            "/v1/settings/procedures/7/supplies", {},
            QJsonObject { { "supplies", QJsonArray() }, { "stock_template_ids", QJsonArray() },
                { "template_excluded_item_ids", QJsonArray() } } },
        { "sync",
            [&supplies](const ApiAreas& a) {
                waitForTask(a.procedureCatalog().syncProcedureSupplies("7", supplies, { "4" }, { "31" }));
            },
            "PUT", "/v1/settings/procedures/7/supplies", {},
            QJsonObject { { "supplies", toJsonArray(supplies) }, { "stock_template_ids", QJsonArray { "4" } },
                { "template_excluded_item_ids", QJsonArray { "31" } } } },
        { "reset flow",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().resetProcedureConcierge("7", "pre")); }, "DELETE",
            "/v1/settings/procedures/7/concierge/pre" },
        { "save flow",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().saveProcedureConcierge("7", someMap)); }, "PUT",
            "/v1/settings/procedures/7/concierge", {}, someMap },
        { "delete category",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().deleteProcedureCategory("3", false)); }, "DELETE",
            "/v1/settings/procedure-categories/3" },
        { "delete category and its procedures",
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().deleteProcedureCategory("3", true)); }, "DELETE",
            "/v1/settings/procedure-categories/3", { { "cascade", "1" } } },
        { "pricing", [](const ApiAreas& a) { waitForTask(a.procedureCatalog().updatePricingConfig(someMap)); }, "PUT",
            "/v1/settings/pricing", {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, RoomsProfessionalsAndTelemedicine)
{
    expectWire({
        { "rooms, any", [](const ApiAreas& a) { waitForTask(a.rooms().getRooms()); }, "GET", "/v1/settings/rooms" },
        { "rooms, inactive", [](const ApiAreas& a) { waitForTask(a.rooms().getRooms(false)); }, "GET",
            "/v1/settings/rooms", { { "active", "0" } } },
        { "rooms, active", [](const ApiAreas& a) { waitForTask(a.rooms().getRooms(true)); }, "GET",
            "/v1/settings/rooms", { { "active", "1" } } },
        { "update room", [](const ApiAreas& a) { waitForTask(a.rooms().updateRoom("4", someMap)); }, "PUT",
            "/v1/settings/rooms/4", {}, someMap },
        { "professionals, inactive", [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionals(false)); },
            "GET", "/v1/settings/agenda-professionals", { { "active", "0" } } },
        { "professionals with history",
            [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionalsWithHistory()); }, "GET",
            "/v1/settings/agenda-professionals", { { "with_history", "1" }, { "with_hours", "1" } } },
        { "delete professional", [](const ApiAreas& a) { waitForTask(a.rooms().deleteAgendaProfessional("9")); },
            "DELETE", "/v1/settings/agenda-professionals/9" },
        { "telemedicine", [](const ApiAreas& a) { waitForTask(a.rooms().updateTelemedicineSettings(someMap)); }, "PUT",
            "/v1/settings/telemedicine", {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, HealthInsurers)
{
    expectWire({
        { "create", [](const ApiAreas& a) { waitForTask(a.insurerSettings().createHealthInsurer(someMap)); }, "POST",
            "/v1/settings/health-insurers", {}, someMap },
        { "prices", [](const ApiAreas& a) { waitForTask(a.insurerSettings().getHealthInsurerPrices("5")); }, "GET",
            "/v1/settings/health-insurers/5/prices" },
        { "save a price",
            [](const ApiAreas& a) { waitForTask(a.insurerSettings().saveHealthInsurerPrice("5", "7", someMap)); },
            "PUT", "/v1/settings/health-insurers/5/prices/7", {}, someMap },
        { "delete a price",
            [](const ApiAreas& a) { waitForTask(a.insurerSettings().deleteHealthInsurerPrice("5", "7")); }, "DELETE",
            "/v1/settings/health-insurers/5/prices/7" },
    });

    // Ids never add or remove path segments: a slash travels encoded, a bare ".." is never sent.
    const RecordedRequest request
        = sent([](const ApiAreas& a) { waitForTask(a.insurerSettings().deleteHealthInsurerPrice("a/b", "7")); });
    EXPECT_EQ(request.rawPath.toStdString(), "/v1/settings/health-insurers/a%2Fb/prices/7");
    service().clearRequests();
    EXPECT_ANY_THROW(waitForTask(api().insurerSettings().deleteHealthInsurerPrice("5", "..")));
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(SettingsRequestsTest, PrintContractAndRecordSettings)
{
    expectWire({
        { "tags, no filter", [](const ApiAreas& a) { waitForTask(a.printSettings().getMedicalRecordTags()); }, "GET",
            "/v1/settings/medical-record-tags" },
        { "tags of exams", [](const ApiAreas& a) { waitForTask(a.printSettings().getMedicalRecordTags("exame")); },
            "GET", "/v1/settings/medical-record-tags", { { "record_type", "exame" } } },
        { "tags, empty type and a document type",
            [](const ApiAreas& a) { waitForTask(a.printSettings().getMedicalRecordTags(QString(), QString("12"))); },
            "GET", "/v1/settings/medical-record-tags", { { "record_type", "" }, { "document_type_id", "12" } } },
        { "favourite template",
            [](const ApiAreas& a) {
                waitForTask(a.printSettings().updatePrintTemplate("2", { { "is_favorite", true } }));
            },
            "PUT", "/v1/settings/print-templates/2", {}, QJsonObject { { "is_favorite", true } } },
        { "preview", [](const ApiAreas& a) { waitForTask(a.printSettings().getPrintTemplatePreviewPdf("2")); }, "GET",
            "/v1/settings/print-templates/2/preview" },
        { "delete contract template",
            [](const ApiAreas& a) { waitForTask(a.printSettings().deleteTermContractTemplate("8")); }, "DELETE",
            "/v1/settings/term-contract-templates/8" },
        { "contract messages",
            [](const ApiAreas& a) { waitForTask(a.printSettings().updateContractMessageSettings(someMap)); }, "PUT",
            "/v1/settings/contract-messages", {}, someMap },
        { "new prompt", [](const ApiAreas& a) { waitForTask(a.printSettings().createMedicalRecordAiPrompt(someMap)); },
            "POST", "/v1/settings/medical-record-ai-prompts", {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, Integrations)
{
    const QString hook = QStringLiteral("https://erp.example/hook");
    expectWire({
        { "new key", [](const ApiAreas& a) { waitForTask(a.integrations().createApiKey("ERP")); }, "POST",
            "/v1/settings/api-keys", {}, QJsonObject { { "name", "ERP" } } },
        { "new webhook",
            [&hook](const ApiAreas& a) {
                waitForTask(a.integrations().createWebhook("ERP", hook, { "appointment.created" }));
            },
            "POST", "/v1/settings/webhooks", {},
            QJsonObject { { "name", "ERP" }, { "url", hook }, { "events", QJsonArray { "appointment.created" } } } },
        { "renamed webhook still sends is_active",
            [&hook](const ApiAreas& a) { waitForTask(a.integrations().updateWebhook("6", "Novo", hook, {}, false)); },
            "PUT", "/v1/settings/webhooks/6", {},
            QJsonObject { { "name", "Novo" }, { "url", hook }, { "events", QJsonArray() }, { "is_active", false } } },
        { "event catalogue", [](const ApiAreas& a) { waitForTask(a.integrations().getWebhookEvents()); }, "GET",
            "/v1/settings/webhooks/events" },
        { "roll secret", [](const ApiAreas& a) { waitForTask(a.integrations().rollWebhookSecret("6")); }, "POST",
            "/v1/settings/webhooks/6/roll" },
        { "test send", [](const ApiAreas& a) { waitForTask(a.integrations().testWebhook("6")); }, "POST",
            "/v1/settings/webhooks/6/test" },
        { "deliveries", [](const ApiAreas& a) { waitForTask(a.integrations().getWebhookDeliveries("6")); }, "GET",
            "/v1/settings/webhooks/6/deliveries" },
        { "new activation code", [](const ApiAreas& a) { waitForTask(a.integrations().newDeviceConnectorCode("3")); },
            "POST", "/v1/settings/device-connectors/3/activation-code" },
        { "revoke connector", [](const ApiAreas& a) { waitForTask(a.integrations().revokeDeviceConnector("3")); },
            "DELETE", "/v1/settings/device-connectors/3" },
        { "request, blank notes",
            [](const ApiAreas& a) { waitForTask(a.integrations().requestIntegration("Sistema X", "  \n ")); }, "POST",
            "/v1/settings/integrations/requests", {},
            QJsonObject { { "system", "Sistema X" }, { "direction", "inbound" } } },
        { "request with notes",
            [](const ApiAreas& a) { waitForTask(a.integrations().requestIntegration(" Sistema X", " exames ")); },
            "POST", "/v1/settings/integrations/requests", {},
            QJsonObject { { "system", " Sistema X" }, { "direction", "inbound" }, { "notes", "exames" } } },
    });
}

TEST_F(SettingsRequestsTest, AiSettings)
{
    const QDate from(2026, 3, 1);
    const QDate to(2026, 3, 31);
    const Query period { { "from", "2026-03-01" }, { "to", "2026-03-31" } };
    expectWire({
        { "report of everyone", [&](const ApiAreas& a) { waitForTask(a.aiSettings().getAiUsageReport(from, to)); },
            "GET", "/v1/settings/ai-usage-report", period },
        { "report, empty patient",
            [&](const ApiAreas& a) { waitForTask(a.aiSettings().getAiUsageReport(from, to, QString())); }, "GET",
            "/v1/settings/ai-usage-report", period },
        { "report pdf of a patient",
            [&](const ApiAreas& a) { waitForTask(a.aiSettings().getAiUsageReportPdf(from, to, "42")); }, "GET",
            "/v1/settings/ai-usage-report/pdf", period + Query { { "patient_id", "42" } } },
        { "options", [](const ApiAreas& a) { waitForTask(a.aiSettings().updatePrescriptionAssistant(someMap)); }, "PUT",
            "/v1/settings/prescription-assistant", {}, someMap },
        { "delete file", [](const ApiAreas& a) { waitForTask(a.aiSettings().deletePrescriptionAssistantFile("f1")); },
            "DELETE", "/v1/settings/prescription-assistant/files/f1" },
    });
}

TEST_F(SettingsRequestsTest, SidebarAndQuickSlots)
{
    expectWire({
        { "empty preferences", [](const ApiAreas& a) { waitForTask(a.sidebar().updateSidebarPreferences({}, {})); },
            "PUT", "/v1/sidebar-preferences", {},
            QJsonObject { { "items", QJsonArray() }, { "hidden", QJsonArray() } } },
        { "preferences",
            [](const ApiAreas& a) {
                waitForTask(a.sidebar().updateSidebarPreferences({ "agenda", "pacientes" }, { "meu-perfil" }));
            },
            "PUT", "/v1/sidebar-preferences", {},
            QJsonObject {
                { "items", QJsonArray { "agenda", "pacientes" } }, { "hidden", QJsonArray { "meu-perfil" } } } },
        { "one pinned page",
            [](const ApiAreas& a) {
                waitForTask(a.sidebar().updateQuickSlots({ "/agenda", std::nullopt, std::nullopt }));
            },
            "PUT", "/v1/quick-slots", {},
            QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, QJsonValue::Null } } } },
        { "slots", [](const ApiAreas& a) { waitForTask(a.sidebar().getQuickSlots()); }, "GET", "/v1/quick-slots" },
    });
}
