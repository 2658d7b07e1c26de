// What the settings endpoints make of the service's answers: shapes that fail, absent lists, the few
// results that are not plain maps, PDF and upload behaviour.

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/room/room_api.h"
#include "core/api/sidebar/sidebar_api.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Slots = QuickSlotList;

class SettingsResultsTest : public SettingsApiTest
{
protected:
    template <typename T> T answered(const QJsonValue& answer, QCoro::Task<T> (*call)(const ApiAreas&))
    {
        answerAll(FakeAnswer::json(answer));
        return waitForTask(call(api()));
    }
};

} // namespace

TEST_F(SettingsResultsTest, WrongShapesFailAndAbsentListsFollowTheirRule)
{
    struct Case
    {
        const char* what;
        QJsonValue answer;
        SettingsCall call;
        bool fails;
    };
    const Case cases[] = {
        { "procedures missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedures()); }, true },
        { "rooms missing", QJsonObject {}, [](const ApiAreas& a) { waitForTask(a.rooms().getRooms()); }, true },
        { "prices missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.insurerSettings().getHealthInsurerPrices("5")); }, true },
        { "professionals missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionals()); }, false },
        { "professionals not a list", QJsonObject { { "professionals", "x" } },
            [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionals()); }, true },
        { "category not an object", QJsonObject { { "categories", QJsonArray { 1 } } },
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().getProcedureCategories()); }, true },
        { "copy missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().duplicateProcedure("7")); }, true },
        { "template null", QJsonObject { { "template", QJsonValue::Null } },
            [](const ApiAreas& a) { waitForTask(a.printSettings().getPrintTemplate("2")); }, true },
        { "deleted as text", QJsonObject { { "deleted", "3" } },
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().bulkDeleteProcedures({ "1" })); }, true },
        { "deleted fractional", QJsonObject { { "deleted", 2.5 } },
            [](const ApiAreas& a) { waitForTask(a.procedureCatalog().bulkDeleteProcedures({ "1" })); }, true },
        { "activation code missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.integrations().newDeviceConnectorCode("3")); }, true },
        { "activation code a number", QJsonObject { { "activation_code", 5 } },
            [](const ApiAreas& a) { waitForTask(a.integrations().newDeviceConnectorCode("3")); }, true },
        { "new connector without code", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.integrations().createDeviceConnector("Raio-X")); }, false },
        { "with_hours not a list", QJsonObject { { "with_hours", "Ana" } },
            [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionalsWithHistory()); }, true },
        { "history not a list", QJsonObject { { "history", QJsonObject {} } },
            [](const ApiAreas& a) { waitForTask(a.rooms().getAgendaProfessionalsWithHistory()); }, true },
        { "deletion answered with a list", QJsonArray { 1, 2 },
            [](const ApiAreas& a) { waitForTask(a.rooms().deleteAgendaProfessional("9")); }, false },
        { "assistant answered with a list", QJsonArray {},
            [](const ApiAreas& a) { waitForTask(a.aiSettings().getPrescriptionAssistant()); }, true },
        { "assistant options missing", QJsonObject {},
            [](const ApiAreas& a) { waitForTask(a.aiSettings().updatePrescriptionAssistant({})); }, true },
        { "slots not a list", QJsonObject { { "slots", "x" } },
            [](const ApiAreas& a) { waitForTask(a.sidebar().getQuickSlots()); }, true },
        { "slots answered with a list", QJsonArray {},
            [](const ApiAreas& a) { waitForTask(a.sidebar().getQuickSlots()); }, true },
        { "preferences answered with a list", QJsonArray {},
            [](const ApiAreas& a) { waitForTask(a.sidebar().getSidebarPreferences()); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerAll(FakeAnswer::json(c.answer));
        if (c.fails)
            EXPECT_THROW(c.call(api()), ResponseTypeError);
        else
            EXPECT_NO_THROW(c.call(api()));
    }
}

TEST_F(SettingsResultsTest, CountsAndSlotLists)
{
    const auto deleted = [](const ApiAreas& a) { return a.procedureCatalog().bulkDeleteProcedures({ "1", "2" }); };
    EXPECT_EQ(answered(QJsonObject {}, +deleted), 0);
    EXPECT_EQ(answered(QJsonObject { { "deleted", QJsonValue::Null } }, +deleted), 0);
    EXPECT_EQ(answered(QJsonObject { { "deleted", 2 } }, +deleted), 2);

    const auto slotsOf = [](const ApiAreas& a) { return a.sidebar().getQuickSlots(); };
    EXPECT_EQ(answered(QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, 5 } } }, +slotsOf),
        (Slots { "/agenda", std::nullopt, "5" }));
    EXPECT_TRUE(answered(QJsonObject {}, +slotsOf).isEmpty());
    EXPECT_TRUE(answered(QJsonObject { { "slots", QJsonValue::Null } }, +slotsOf).isEmpty());
    const auto saved = [](const ApiAreas& a) { return a.sidebar().updateQuickSlots({ "/pacientes" }); };
    EXPECT_EQ(answered(QJsonObject { { "slots", QJsonArray { "/pacientes", QJsonValue::Null } } }, +saved),
        (Slots { "/pacientes", std::nullopt }));
}

TEST_F(SettingsResultsTest, ProfessionalsWithHistoryAndDeletion)
{
    const auto withHistory = [](const ApiAreas& a) { return a.rooms().getAgendaProfessionalsWithHistory(); };
    const AgendaProfessionalsHistory plain
        = answered(QJsonObject { { "professionals", QJsonArray { QJsonObject { { "id", 1 } } } } }, +withHistory);
    EXPECT_EQ(plain.professionals.size(), 1);
    EXPECT_TRUE(plain.history.isEmpty());
    EXPECT_FALSE(plain.withHours.has_value());

    const AgendaProfessionalsHistory hours
        = answered(QJsonObject { { "with_hours", QJsonArray { "Dra. Ana", 7 } } }, +withHistory);
    ASSERT_TRUE(hours.withHours.has_value());
    EXPECT_EQ(*hours.withHours, (JsonList { QJsonObject { { "name", "Dra. Ana" } }, QJsonObject { { "name", "7" } } }));

    answerAll(FakeAnswer::empty(204));
    EXPECT_TRUE(waitForTask(api().rooms().deleteAgendaProfessional("9")).isEmpty());
    const QJsonObject kept { { "deactivated", true }, { "message", "Profissional mantido como inativo." } };
    EXPECT_EQ(answered(
                  kept, +[](const ApiAreas& a) { return a.rooms().deleteAgendaProfessional("9"); }),
        kept);
}

TEST_F(SettingsResultsTest, SuppliesAndCompositionReadTheSameAnswer)
{
    const QJsonObject reply { { "supplies", QJsonArray { QJsonObject { { "stock_item_id", "31" } } } },
        { "stock_template_ids", QJsonArray { "4" } } };
    EXPECT_EQ(answered(
                  reply, +[](const ApiAreas& a) { return a.procedureCatalog().getProcedureSupplies("7"); }),
        (JsonList { QJsonObject { { "stock_item_id", "31" } } }));
    EXPECT_EQ(answered(
                  reply, +[](const ApiAreas& a) { return a.procedureCatalog().getProcedureComposition("7"); }),
        reply);
    EXPECT_EQ(answered(
                  QJsonObject { { "activation_code", "K7Q-2M" } },
                  +[](const ApiAreas& a) { return a.integrations().newDeviceConnectorCode("3"); }),
        QStringLiteral("K7Q-2M"));
}

TEST_F(SettingsResultsTest, PdfRequestsAnswerBytesAndFailWithPlainText)
{
    using PdfCall = QCoro::Task<QByteArray> (*)(const ApiAreas&);
    const PdfCall calls[] = {
        [](const ApiAreas& a) { return a.printSettings().getPrintTemplatePreviewPdf("2"); },
        [](const ApiAreas& a) { return a.aiSettings().getAiUsageReportPdf(QDate(2026, 3, 1), QDate(2026, 3, 31)); },
    };
    for (const PdfCall call : calls) {
        answerAll(FakeAnswer::text("%PDF-1.4 demo", 200, "application/pdf"));
        EXPECT_EQ(waitForTask(call(api())), QByteArray("%PDF-1.4 demo"));

        answerAll(FakeAnswer::empty(200));
        EXPECT_TRUE(waitForTask(call(api())).isEmpty());

        answerAll(FakeAnswer::json(QJsonObject { { "message", "Modelo não encontrado." } }, 404));
        try {
            waitForTask(call(api()));
            ADD_FAILURE() << "a 404 must fail";
        } catch (const PlainFailure& failure) {
            EXPECT_EQ(failure.message(), QStringLiteral("Modelo não encontrado."));
        }
    }
}

TEST_F(SettingsResultsTest, AssistantFileIsOneFilePartWithAiTimeouts)
{
    answerAll(
        FakeAnswer::json(QJsonObject { { "file", QJsonObject { { "id", "f1" }, { "name", "formulario.pdf" } } } }));
    const QJsonObject file
        = waitForTask(api().aiSettings().uploadPrescriptionAssistantFile("%PDF-1.4", "formulario.pdf"));
    EXPECT_EQ(file.value("id").toString(), QStringLiteral("f1"));

    const RecordedRequest request = *service().lastRequest();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/v1/settings/prescription-assistant/files"));
    ASSERT_EQ(request.parts.size(), 1);
    EXPECT_EQ(request.parts.first().name, QStringLiteral("file"));
    EXPECT_EQ(request.parts.first().fileName, QStringLiteral("formulario.pdf"));
    EXPECT_EQ(request.parts.first().body, QByteArray("%PDF-1.4"));

    // The service reads the file with its AI model: the AI time-outs apply, not the upload ones.
    answerAll(FakeAnswer::json(QJsonObject { { "message", "Falha" } }, 500));
    try {
        waitForTask(api().aiSettings().uploadPrescriptionAssistantFile("x", "a.txt"));
        ADD_FAILURE() << "a 500 must fail";
    } catch (const RequestFailure& failure) {
        EXPECT_EQ(failure.request().options.send, CallOptions::ai().send);
        EXPECT_EQ(failure.request().options.receive, CallOptions::ai().receive);
        EXPECT_EQ(failure.request().options.connect, CallOptions::ai().connect);
    }
}
