// What the settings endpoints send: verb, path, query and body, one table per endpoint family.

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
        { "no filters", [](ApiClient& a) { waitForTask(a.getProcedures()); }, "GET", "/v1/settings/procedures" },
        { "empty search, not only active", [](ApiClient& a) { waitForTask(a.getProcedures(QString(), false)); }, "GET",
            "/v1/settings/procedures" },
        { "search and only active", [](ApiClient& a) { waitForTask(a.getProcedures("limpeza", true)); }, "GET",
            "/v1/settings/procedures", { { "q", "limpeza" }, { "active", "1" } } },
        { "partial update", [](ApiClient& a) { waitForTask(a.updateProcedure("7", someMap)); }, "PUT",
            "/v1/settings/procedures/7", {}, someMap },
        { "duplicate", [](ApiClient& a) { waitForTask(a.duplicateProcedure("7")); }, "POST",
            "/v1/settings/procedures/7/duplicate" },
        { "bulk delete",
            [](ApiClient& a) {
                waitForTask(a.bulkDeleteProcedures({ "1", "2" }));
            },
            "POST", "/v1/settings/procedures/bulk-delete", {}, QJsonObject { { "ids", QJsonArray { "1", "2" } } } },
        { "composition", [](ApiClient& a) { waitForTask(a.getProcedureComposition("7")); }, "GET",
            "/v1/settings/procedures/7/supplies" },
        { "sync with empty lists", [](ApiClient& a) { waitForTask(a.syncProcedureSupplies("7", {}, {}, {})); }, "PUT",
            "/v1/settings/procedures/7/supplies", {},
            QJsonObject { { "supplies", QJsonArray() }, { "stock_template_ids", QJsonArray() },
                { "template_excluded_item_ids", QJsonArray() } } },
        { "sync", [&supplies](ApiClient& a) { waitForTask(a.syncProcedureSupplies("7", supplies, { "4" }, { "31" })); },
            "PUT", "/v1/settings/procedures/7/supplies", {},
            QJsonObject { { "supplies", toJsonArray(supplies) }, { "stock_template_ids", QJsonArray { "4" } },
                { "template_excluded_item_ids", QJsonArray { "31" } } } },
        { "reset flow", [](ApiClient& a) { waitForTask(a.resetProcedureConcierge("7", "pre")); }, "DELETE",
            "/v1/settings/procedures/7/concierge/pre" },
        { "save flow", [](ApiClient& a) { waitForTask(a.saveProcedureConcierge("7", someMap)); }, "PUT",
            "/v1/settings/procedures/7/concierge", {}, someMap },
        { "delete category", [](ApiClient& a) { waitForTask(a.deleteProcedureCategory("3", false)); }, "DELETE",
            "/v1/settings/procedure-categories/3" },
        { "delete category and its procedures", [](ApiClient& a) { waitForTask(a.deleteProcedureCategory("3", true)); },
            "DELETE", "/v1/settings/procedure-categories/3", { { "cascade", "1" } } },
        { "pricing", [](ApiClient& a) { waitForTask(a.updatePricingConfig(someMap)); }, "PUT", "/v1/settings/pricing",
            {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, RoomsProfessionalsAndTelemedicine)
{
    expectWire({
        { "rooms, any", [](ApiClient& a) { waitForTask(a.getRooms()); }, "GET", "/v1/settings/rooms" },
        { "rooms, inactive", [](ApiClient& a) { waitForTask(a.getRooms(false)); }, "GET", "/v1/settings/rooms",
            { { "active", "0" } } },
        { "rooms, active", [](ApiClient& a) { waitForTask(a.getRooms(true)); }, "GET", "/v1/settings/rooms",
            { { "active", "1" } } },
        { "update room", [](ApiClient& a) { waitForTask(a.updateRoom("4", someMap)); }, "PUT", "/v1/settings/rooms/4",
            {}, someMap },
        { "professionals, inactive", [](ApiClient& a) { waitForTask(a.getAgendaProfessionals(false)); }, "GET",
            "/v1/settings/agenda-professionals", { { "active", "0" } } },
        { "professionals with history", [](ApiClient& a) { waitForTask(a.getAgendaProfessionalsWithHistory()); }, "GET",
            "/v1/settings/agenda-professionals", { { "with_history", "1" }, { "with_hours", "1" } } },
        { "delete professional", [](ApiClient& a) { waitForTask(a.deleteAgendaProfessional("9")); }, "DELETE",
            "/v1/settings/agenda-professionals/9" },
        { "telemedicine", [](ApiClient& a) { waitForTask(a.updateTelemedicineSettings(someMap)); }, "PUT",
            "/v1/settings/telemedicine", {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, HealthInsurers)
{
    expectWire({
        { "create", [](ApiClient& a) { waitForTask(a.createHealthInsurer(someMap)); }, "POST",
            "/v1/settings/health-insurers", {}, someMap },
        { "prices", [](ApiClient& a) { waitForTask(a.getHealthInsurerPrices("5")); }, "GET",
            "/v1/settings/health-insurers/5/prices" },
        { "save a price", [](ApiClient& a) { waitForTask(a.saveHealthInsurerPrice("5", "7", someMap)); }, "PUT",
            "/v1/settings/health-insurers/5/prices/7", {}, someMap },
        { "delete a price", [](ApiClient& a) { waitForTask(a.deleteHealthInsurerPrice("5", "7")); }, "DELETE",
            "/v1/settings/health-insurers/5/prices/7" },
    });

    // Ids never add or remove path segments: a slash travels encoded, a bare ".." is never sent.
    const RecordedRequest request = sent([](ApiClient& a) { waitForTask(a.deleteHealthInsurerPrice("a/b", "7")); });
    EXPECT_EQ(request.rawPath.toStdString(), "/v1/settings/health-insurers/a%2Fb/prices/7");
    service().clearRequests();
    EXPECT_ANY_THROW(waitForTask(api().deleteHealthInsurerPrice("5", "..")));
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(SettingsRequestsTest, PrintContractAndRecordSettings)
{
    expectWire({
        { "tags, no filter", [](ApiClient& a) { waitForTask(a.getMedicalRecordTags()); }, "GET",
            "/v1/settings/medical-record-tags" },
        { "tags of exams", [](ApiClient& a) { waitForTask(a.getMedicalRecordTags("exame")); }, "GET",
            "/v1/settings/medical-record-tags", { { "record_type", "exame" } } },
        { "tags, empty type and a document type",
            [](ApiClient& a) { waitForTask(a.getMedicalRecordTags(QString(), QString("12"))); }, "GET",
            "/v1/settings/medical-record-tags", { { "record_type", "" }, { "document_type_id", "12" } } },
        { "favourite template",
            [](ApiClient& a) {
                waitForTask(a.updatePrintTemplate("2", { { "is_favorite", true } }));
            },
            "PUT", "/v1/settings/print-templates/2", {}, QJsonObject { { "is_favorite", true } } },
        { "preview", [](ApiClient& a) { waitForTask(a.getPrintTemplatePreviewPdf("2")); }, "GET",
            "/v1/settings/print-templates/2/preview" },
        { "delete contract template", [](ApiClient& a) { waitForTask(a.deleteTermContractTemplate("8")); }, "DELETE",
            "/v1/settings/term-contract-templates/8" },
        { "contract messages", [](ApiClient& a) { waitForTask(a.updateContractMessageSettings(someMap)); }, "PUT",
            "/v1/settings/contract-messages", {}, someMap },
        { "new prompt", [](ApiClient& a) { waitForTask(a.createMedicalRecordAiPrompt(someMap)); }, "POST",
            "/v1/settings/medical-record-ai-prompts", {}, someMap },
    });
}

TEST_F(SettingsRequestsTest, Integrations)
{
    const QString hook = QStringLiteral("https://erp.example/hook");
    expectWire({
        { "new key", [](ApiClient& a) { waitForTask(a.createApiKey("ERP")); }, "POST", "/v1/settings/api-keys", {},
            QJsonObject { { "name", "ERP" } } },
        { "new webhook",
            [&hook](ApiClient& a) { waitForTask(a.createWebhook("ERP", hook, { "appointment.created" })); }, "POST",
            "/v1/settings/webhooks", {},
            QJsonObject { { "name", "ERP" }, { "url", hook }, { "events", QJsonArray { "appointment.created" } } } },
        { "renamed webhook still sends is_active",
            [&hook](ApiClient& a) { waitForTask(a.updateWebhook("6", "Novo", hook, {}, false)); }, "PUT",
            "/v1/settings/webhooks/6", {},
            QJsonObject { { "name", "Novo" }, { "url", hook }, { "events", QJsonArray() }, { "is_active", false } } },
        { "event catalogue", [](ApiClient& a) { waitForTask(a.getWebhookEvents()); }, "GET",
            "/v1/settings/webhooks/events" },
        { "roll secret", [](ApiClient& a) { waitForTask(a.rollWebhookSecret("6")); }, "POST",
            "/v1/settings/webhooks/6/roll" },
        { "test send", [](ApiClient& a) { waitForTask(a.testWebhook("6")); }, "POST", "/v1/settings/webhooks/6/test" },
        { "deliveries", [](ApiClient& a) { waitForTask(a.getWebhookDeliveries("6")); }, "GET",
            "/v1/settings/webhooks/6/deliveries" },
        { "new activation code", [](ApiClient& a) { waitForTask(a.newDeviceConnectorCode("3")); }, "POST",
            "/v1/settings/device-connectors/3/activation-code" },
        { "revoke connector", [](ApiClient& a) { waitForTask(a.revokeDeviceConnector("3")); }, "DELETE",
            "/v1/settings/device-connectors/3" },
        { "request, blank notes", [](ApiClient& a) { waitForTask(a.requestIntegration("Sistema X", "  \n ")); }, "POST",
            "/v1/settings/integrations/requests", {},
            QJsonObject { { "system", "Sistema X" }, { "direction", "inbound" } } },
        { "request with notes", [](ApiClient& a) { waitForTask(a.requestIntegration(" Sistema X", " exames ")); },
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
        { "report of everyone", [&](ApiClient& a) { waitForTask(a.getAiUsageReport(from, to)); }, "GET",
            "/v1/settings/ai-usage-report", period },
        { "report, empty patient", [&](ApiClient& a) { waitForTask(a.getAiUsageReport(from, to, QString())); }, "GET",
            "/v1/settings/ai-usage-report", period },
        { "report pdf of a patient", [&](ApiClient& a) { waitForTask(a.getAiUsageReportPdf(from, to, "42")); }, "GET",
            "/v1/settings/ai-usage-report/pdf", period + Query { { "patient_id", "42" } } },
        { "options", [](ApiClient& a) { waitForTask(a.updatePrescriptionAssistant(someMap)); }, "PUT",
            "/v1/settings/prescription-assistant", {}, someMap },
        { "delete file", [](ApiClient& a) { waitForTask(a.deletePrescriptionAssistantFile("f1")); }, "DELETE",
            "/v1/settings/prescription-assistant/files/f1" },
    });
}

TEST_F(SettingsRequestsTest, SidebarAndQuickSlots)
{
    expectWire({
        { "empty preferences", [](ApiClient& a) { waitForTask(a.updateSidebarPreferences({}, {})); }, "PUT",
            "/v1/sidebar-preferences", {}, QJsonObject { { "items", QJsonArray() }, { "hidden", QJsonArray() } } },
        { "preferences",
            [](ApiClient& a) {
                waitForTask(a.updateSidebarPreferences({ "agenda", "pacientes" }, { "meu-perfil" }));
            },
            "PUT", "/v1/sidebar-preferences", {},
            QJsonObject {
                { "items", QJsonArray { "agenda", "pacientes" } }, { "hidden", QJsonArray { "meu-perfil" } } } },
        { "one pinned page",
            [](ApiClient& a) {
                waitForTask(a.updateQuickSlots({ "/agenda", std::nullopt, std::nullopt }));
            },
            "PUT", "/v1/quick-slots", {},
            QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, QJsonValue::Null } } } },
        { "slots", [](ApiClient& a) { waitForTask(a.getQuickSlots()); }, "GET", "/v1/quick-slots" },
    });
}
