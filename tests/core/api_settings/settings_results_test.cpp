// What the settings endpoints make of the service's answers: shapes that fail, absent lists, the few
// results that are not plain maps, PDF and upload behaviour.

#include "core/api/request_failure.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using Slots = QuickSlotList;

class SettingsResultsTest : public SettingsApiTest
{
protected:
    template <typename T> T answered(const QJsonValue& answer, QCoro::Task<T> (*call)(ApiClient&))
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
        { "procedures missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.getProcedures()); }, true },
        { "rooms missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.getRooms()); }, true },
        { "prices missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.getHealthInsurerPrices("5")); }, true },
        { "professionals missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.getAgendaProfessionals()); },
            false },
        { "professionals not a list", QJsonObject { { "professionals", "x" } },
            [](ApiClient& a) { waitForTask(a.getAgendaProfessionals()); }, true },
        { "category not an object", QJsonObject { { "categories", QJsonArray { 1 } } },
            [](ApiClient& a) { waitForTask(a.getProcedureCategories()); }, true },
        { "copy missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.duplicateProcedure("7")); }, true },
        { "template null", QJsonObject { { "template", QJsonValue::Null } },
            [](ApiClient& a) { waitForTask(a.getPrintTemplate("2")); }, true },
        { "deleted as text", QJsonObject { { "deleted", "3" } },
            [](ApiClient& a) { waitForTask(a.bulkDeleteProcedures({ "1" })); }, true },
        { "deleted fractional", QJsonObject { { "deleted", 2.5 } },
            [](ApiClient& a) { waitForTask(a.bulkDeleteProcedures({ "1" })); }, true },
        { "activation code missing", QJsonObject {}, [](ApiClient& a) { waitForTask(a.newDeviceConnectorCode("3")); },
            true },
        { "activation code a number", QJsonObject { { "activation_code", 5 } },
            [](ApiClient& a) { waitForTask(a.newDeviceConnectorCode("3")); }, true },
        { "new connector without code", QJsonObject {},
            [](ApiClient& a) { waitForTask(a.createDeviceConnector("Raio-X")); }, false },
        { "with_hours not a list", QJsonObject { { "with_hours", "Ana" } },
            [](ApiClient& a) { waitForTask(a.getAgendaProfessionalsWithHistory()); }, true },
        { "history not a list", QJsonObject { { "history", QJsonObject {} } },
            [](ApiClient& a) { waitForTask(a.getAgendaProfessionalsWithHistory()); }, true },
        { "deletion answered with a list", QJsonArray { 1, 2 },
            [](ApiClient& a) { waitForTask(a.deleteAgendaProfessional("9")); }, false },
        { "assistant answered with a list", QJsonArray {},
            [](ApiClient& a) { waitForTask(a.getPrescriptionAssistant()); }, true },
        { "assistant options missing", QJsonObject {},
            [](ApiClient& a) { waitForTask(a.updatePrescriptionAssistant({})); }, true },
        { "slots not a list", QJsonObject { { "slots", "x" } }, [](ApiClient& a) { waitForTask(a.getQuickSlots()); },
            true },
        { "slots answered with a list", QJsonArray {}, [](ApiClient& a) { waitForTask(a.getQuickSlots()); }, true },
        { "preferences answered with a list", QJsonArray {},
            [](ApiClient& a) { waitForTask(a.getSidebarPreferences()); }, true },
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
    const auto deleted = [](ApiClient& a) { return a.bulkDeleteProcedures({ "1", "2" }); };
    EXPECT_EQ(answered(QJsonObject {}, +deleted), 0);
    EXPECT_EQ(answered(QJsonObject { { "deleted", QJsonValue::Null } }, +deleted), 0);
    EXPECT_EQ(answered(QJsonObject { { "deleted", 2 } }, +deleted), 2);

    const auto slotsOf = [](ApiClient& a) { return a.getQuickSlots(); };
    EXPECT_EQ(answered(QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, 5 } } }, +slotsOf),
        (Slots { "/agenda", std::nullopt, "5" }));
    EXPECT_TRUE(answered(QJsonObject {}, +slotsOf).isEmpty());
    EXPECT_TRUE(answered(QJsonObject { { "slots", QJsonValue::Null } }, +slotsOf).isEmpty());
    const auto saved = [](ApiClient& a) { return a.updateQuickSlots({ "/pacientes" }); };
    EXPECT_EQ(answered(QJsonObject { { "slots", QJsonArray { "/pacientes", QJsonValue::Null } } }, +saved),
        (Slots { "/pacientes", std::nullopt }));
}

TEST_F(SettingsResultsTest, ProfessionalsWithHistoryAndDeletion)
{
    const auto withHistory = [](ApiClient& a) { return a.getAgendaProfessionalsWithHistory(); };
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
    EXPECT_TRUE(waitForTask(api().deleteAgendaProfessional("9")).isEmpty());
    const QJsonObject kept { { "deactivated", true }, { "message", "Profissional mantido como inativo." } };
    EXPECT_EQ(answered(
                  kept, +[](ApiClient& a) { return a.deleteAgendaProfessional("9"); }),
        kept);
}

TEST_F(SettingsResultsTest, SuppliesAndCompositionReadTheSameAnswer)
{
    const QJsonObject reply { { "supplies", QJsonArray { QJsonObject { { "stock_item_id", "31" } } } },
        { "stock_template_ids", QJsonArray { "4" } } };
    EXPECT_EQ(answered(
                  reply, +[](ApiClient& a) { return a.getProcedureSupplies("7"); }),
        (JsonList { QJsonObject { { "stock_item_id", "31" } } }));
    EXPECT_EQ(answered(
                  reply, +[](ApiClient& a) { return a.getProcedureComposition("7"); }),
        reply);
    EXPECT_EQ(answered(
                  QJsonObject { { "activation_code", "K7Q-2M" } },
                  +[](ApiClient& a) { return a.newDeviceConnectorCode("3"); }),
        QStringLiteral("K7Q-2M"));
}

TEST_F(SettingsResultsTest, PdfRequestsAnswerBytesAndFailWithPlainText)
{
    using PdfCall = QCoro::Task<QByteArray> (*)(ApiClient&);
    const PdfCall calls[] = {
        [](ApiClient& a) { return a.getPrintTemplatePreviewPdf("2"); },
        [](ApiClient& a) { return a.getAiUsageReportPdf(QDate(2026, 3, 1), QDate(2026, 3, 31)); },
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
    const QJsonObject file = waitForTask(api().uploadPrescriptionAssistantFile("%PDF-1.4", "formulario.pdf"));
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
        waitForTask(api().uploadPrescriptionAssistantFile("x", "a.txt"));
        ADD_FAILURE() << "a 500 must fail";
    } catch (const RequestFailure& failure) {
        EXPECT_EQ(failure.request().options.send, CallOptions::ai().send);
        EXPECT_EQ(failure.request().options.receive, CallOptions::ai().receive);
        EXPECT_EQ(failure.request().options.connect, CallOptions::ai().connect);
    }
}
