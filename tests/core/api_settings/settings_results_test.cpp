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

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for tests that need the parsed value itself and not just a pass or fail; the
// table-driven tests below go through expectCase and expectCases instead.
class SettingsResultsTest : public ApiTest
{
protected:
    // T is deduced from a plain function pointer. Template deduction does not look through a
    // lambda's conversion to a pointer, so callers put a unary + before a captureless lambda;
    // without it the call does not compile. A lambda with captures cannot be passed at all.
    template <typename T> T answered(const QJsonValue& answer, QCoro::Task<T> (*call)(const ApiAreas&))
    {
        // The answer has to be in place before call() runs, because the request is made while
        // waitForTask drives the task.
        answerAll(FakeAnswer::json(answer));
        return waitForTask(call(api()));
    }
};

} // namespace

// Shows that a missing key is not treated alike everywhere. An empty object fails for procedures,
// rooms and prices but passes for agenda professionals, while a key that is present with the wrong
// type fails in the rows below for optional lists too.
TEST_F(SettingsResultsTest, WrongShapesFailAndAbsentListsFollowTheirRule)
{
    struct Case
    {
        const char* what;
        QJsonValue answer;
        EndpointCall call;
        // True expects a shape error, false expects success. What a successful call returns is not
        // looked at here; the later tests check values.
        bool fails;
    };
    // Rows come in contrasting pairs. A missing activation code fails when a new code is
    // requested, since the code is the whole result, but passes when a connector is created. A
    // count must be a whole JSON number, so both "3" and 2.5 fail. A bare list in place of an
    // object fails for the assistant, the slots and the preferences, yet passes for a deletion.
    // When adding an endpoint, add the missing case and the wrong-type case together, because one
    // does not predict the other.
    const Case cases[] = {
        { "procedures missing", QJsonObject {}, [](Api a) { return result(a.procedureCatalog().getProcedures()); },
            true },
        { "rooms missing", QJsonObject {}, [](Api a) { return result(a.rooms().getRooms()); }, true },
        { "prices missing", QJsonObject {},
            [](Api a) { return result(a.insurerSettings().getHealthInsurerPrices("5")); }, true },
        { "professionals missing", QJsonObject {}, [](Api a) { return result(a.rooms().getAgendaProfessionals()); },
            false },
        { "professionals not a list", QJsonObject { { "professionals", "x" } },
            [](Api a) { return result(a.rooms().getAgendaProfessionals()); }, true },
        { "category not an object", QJsonObject { { "categories", QJsonArray { 1 } } },
            [](Api a) { return result(a.procedureCatalog().getProcedureCategories()); }, true },
        { "copy missing", QJsonObject {}, [](Api a) { return result(a.procedureCatalog().duplicateProcedure("7")); },
            true },
        { "template null", QJsonObject { { "template", QJsonValue::Null } },
            [](Api a) { return result(a.printSettings().getPrintTemplate("2")); }, true },
        { "deleted as text", QJsonObject { { "deleted", "3" } },
            [](Api a) { return result(a.procedureCatalog().bulkDeleteProcedures({ "1" })); }, true },
        { "deleted fractional", QJsonObject { { "deleted", 2.5 } },
            [](Api a) { return result(a.procedureCatalog().bulkDeleteProcedures({ "1" })); }, true },
        { "activation code missing", QJsonObject {},
            [](Api a) { return result(a.integrations().newDeviceConnectorCode("3")); }, true },
        { "activation code a number", QJsonObject { { "activation_code", 5 } },
            [](Api a) { return result(a.integrations().newDeviceConnectorCode("3")); }, true },
        { "new connector without code", QJsonObject {},
            [](Api a) { return result(a.integrations().createDeviceConnector("Raio-X")); }, false },
        { "with_hours not a list", QJsonObject { { "with_hours", "Ana" } },
            [](Api a) { return result(a.rooms().getAgendaProfessionalsWithHistory()); }, true },
        { "history not a list", QJsonObject { { "history", QJsonObject {} } },
            [](Api a) { return result(a.rooms().getAgendaProfessionalsWithHistory()); }, true },
        { "deletion answered with a list", QJsonArray { 1, 2 },
            [](Api a) { return result(a.rooms().deleteAgendaProfessional("9")); }, false },
        { "assistant answered with a list", QJsonArray {},
            [](Api a) { return result(a.aiSettings().getPrescriptionAssistant()); }, true },
        { "assistant options missing", QJsonObject {},
            [](Api a) { return result(a.aiSettings().updatePrescriptionAssistant({})); }, true },
        { "slots not a list", QJsonObject { { "slots", "x" } },
            [](Api a) { return result(a.sidebar().getQuickSlots()); }, true },
        { "slots answered with a list", QJsonArray {}, [](Api a) { return result(a.sidebar().getQuickSlots()); },
            true },
        { "preferences answered with a list", QJsonArray {},
            [](Api a) { return result(a.sidebar().getSidebarPreferences()); }, true },
    };
    for (const Case& c : cases) {
        // The row's text becomes the case name, which tells apart rows that use the same call,
        // such as the two for deleted.
        expectCase({ .name = c.what,
            .call = c.call,
            .answer = FakeAnswer::json(c.answer),
            .gives = c.fails ? failsWithShapeError() : succeeds() });
    }
}

// Complements the shape table: a missing or null count reads as 0 and missing or null slots read
// as an empty list, whereas a value of the wrong type is an error there.
TEST_F(SettingsResultsTest, CountsAndSlotLists)
{
    // Two ids are sent in each case, yet the expected result follows the answer: 0 without a count
    // and 2 with one. The count is therefore taken from the reply and not from the length of the
    // id list.
    const EndpointCall deleted = [](Api a) { return result(a.procedureCatalog().bulkDeleteProcedures({ "1", "2" })); };
    const EndpointCall slotsOf = [](Api a) { return result(a.sidebar().getQuickSlots()); };
    // Position matters in a slot list, so a null entry is kept as an empty slot and not dropped.
    // Other entries become texts: "/agenda", null, 5 is read as "/agenda", null, "5". The "no
    // count" and "no slots" cases set no answer and rely on the default one of the case type.
    expectCases({
        { .name = "no count", .call = deleted, .gives = returns(0) },
        { .name = "null count",
            .call = deleted,
            .answer = FakeAnswer::json(QJsonObject { { "deleted", QJsonValue::Null } }),
            .gives = returns(0) },
        { .name = "count",
            .call = deleted,
            .answer = FakeAnswer::json(QJsonObject { { "deleted", 2 } }),
            .gives = returns(2) },
        { .name = "slots: pages, empty slots and numbers as texts",
            .call = slotsOf,
            .answer = FakeAnswer::json(QJsonObject { { "slots", QJsonArray { "/agenda", QJsonValue::Null, 5 } } }),
            .gives = returns(QJsonArray { "/agenda", QJsonValue::Null, "5" }) },
        { .name = "no slots", .call = slotsOf, .gives = returns(QJsonArray()) },
        { .name = "null slots",
            .call = slotsOf,
            .answer = FakeAnswer::json(QJsonObject { { "slots", QJsonValue::Null } }),
            .gives = returns(QJsonArray()) },
        { .name = "saved slots",
            .call = [](Api a) { return result(a.sidebar().updateQuickSlots({ "/pacientes" })); },
            .answer = FakeAnswer::json(QJsonObject { { "slots", QJsonArray { "/pacientes", QJsonValue::Null } } }),
            .gives = returns(QJsonArray { "/pacientes", QJsonValue::Null }) },
    });
}

// Covers two results that are not plain maps: a structure with an optional member, and a deletion
// whose reply may be empty or may explain why the record was kept.
TEST_F(SettingsResultsTest, ProfessionalsWithHistoryAndDeletion)
{
    const auto withHistory = [](const ApiAreas& a) { return a.rooms().getAgendaProfessionalsWithHistory(); };
    // The two absent lists end differently: history becomes an empty list, while withHours stays
    // without a value. Callers can thus tell "the service did not say" from "nobody has hours",
    // and must test withHours before reading it.
    const AgendaProfessionalsHistory plain
        = answered(QJsonObject { { "professionals", QJsonArray { QJsonObject { { "id", 1 } } } } }, +withHistory);
    EXPECT_EQ(plain.professionals.size(), 1);
    EXPECT_TRUE(plain.history.isEmpty());
    EXPECT_FALSE(plain.withHours.has_value());

    // This reply has no professionals key and is still accepted. Each with_hours entry is wrapped
    // as an object with a name, and a number is turned into text, so 7 becomes { name: "7" }.
    const AgendaProfessionalsHistory hours
        = answered(QJsonObject { { "with_hours", QJsonArray { "Dra. Ana", 7 } } }, +withHistory);
    // Has to be a fatal check, since the next line dereferences the optional.
    ASSERT_TRUE(hours.withHours.has_value());
    EXPECT_EQ(*hours.withHours, (JsonList { QJsonObject { { "name", "Dra. Ana" } }, QJsonObject { { "name", "7" } } }));

    // A 204 carries no body to parse, and the deletion must then give an empty map and not a shape
    // error.
    answerAll(FakeAnswer::empty(204));
    EXPECT_TRUE(waitForTask(api().rooms().deleteAgendaProfessional("9")).isEmpty());
    // A deletion can also succeed without removing anything: the professional is only deactivated.
    // The map has to come back unchanged, because the flag and the message are what tell this
    // outcome from a real removal.
    const QJsonObject kept { { "deactivated", true }, { "message", "Profissional mantido como inativo." } };
    EXPECT_EQ(answered(
                  kept, +[](const ApiAreas& a) { return a.rooms().deleteAgendaProfessional("9"); }),
        kept);
}

// Two calls given an identical reply must differ in what they hand back: one unwraps the supplies
// list, the other returns the whole object, including stock_template_ids.
TEST_F(SettingsResultsTest, SuppliesAndCompositionReadTheSameAnswer)
{
    // Ids are texts here and are expected back as texts; converting "31" or "4" to a number would
    // break the comparison.
    const QJsonObject reply { { "supplies", QJsonArray { QJsonObject { { "stock_item_id", "31" } } } },
        { "stock_template_ids", QJsonArray { "4" } } };
    expectCases({
        { .name = "supplies",
            .call = [](Api a) { return result(a.procedureCatalog().getProcedureSupplies("7")); },
            .answer = FakeAnswer::json(reply),
            .gives = returns(QJsonArray { QJsonObject { { "stock_item_id", "31" } } }) },
        { .name = "composition",
            .call = [](Api a) { return result(a.procedureCatalog().getProcedureComposition("7")); },
            .answer = FakeAnswer::json(reply),
            .gives = returns(reply) },
        { .name = "activation code",
            .call = [](Api a) { return result(a.integrations().newDeviceConnectorCode("3")); },
            .answer = FakeAnswer::json(QJsonObject { { "activation_code", "K7Q-2M" } }),
            .gives = returns("K7Q-2M") },
    });
}

// The success body is raw bytes while the failure body is JSON, so the reply has to be read
// according to its status. Both PDF endpoints run through the same three cases.
TEST_F(SettingsResultsTest, PdfRequestsAnswerBytesAndFailWithPlainText)
{
    const EndpointCall calls[] = {
        [](Api a) { return result(a.printSettings().getPrintTemplatePreviewPdf("2")); },
        [](Api a) { return result(a.aiSettings().getAiUsageReportPdf(QDate(2026, 3, 1), QDate(2026, 3, 31))); },
    };
    // An empty 200 counts as a success with no bytes, so a caller that needs a document must check
    // for emptiness itself. For the 404, the message inside the JSON body must surface as the
    // failure text, although the call otherwise expects a PDF.
    for (const EndpointCall call : calls) {
        expectCases({
            { .name = "pdf",
                .call = call,
                .answer = FakeAnswer::text("%PDF-1.4 demo", 200, "application/pdf"),
                .gives = returns("%PDF-1.4 demo") },
            { .name = "empty", .call = call, .answer = FakeAnswer::empty(200), .gives = returns("") },
            { .name = "missing template",
                .call = call,
                .answer = FakeAnswer::json(QJsonObject { { "message", "Modelo não encontrado." } }, 404),
                .gives = failsPlainly(QStringLiteral("Modelo não encontrado.")) },
        });
    }
}

// Checks the upload twice: first the multipart request as the service received it, then the
// time-outs, which can be read from the request carried by the failure.
TEST_F(SettingsResultsTest, AssistantFileIsOneFilePartWithAiTimeouts)
{
    answerAll(
        FakeAnswer::json(QJsonObject { { "file", QJsonObject { { "id", "f1" }, { "name", "formulario.pdf" } } } }));
    const QJsonObject file
        = waitForTask(api().aiSettings().uploadPrescriptionAssistantFile("%PDF-1.4", "formulario.pdf"));
    EXPECT_EQ(file.value("id").toString(), QStringLiteral("f1"));

    // Copied out of the service's record, so the checks below do not depend on what later requests
    // do to it. The dereference relies on the upload above having been recorded.
    const RecordedRequest request = *service().lastRequest();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/v1/settings/prescription-assistant/files"));
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(request.parts.size(), 1);
    EXPECT_EQ(request.parts.first().name, QStringLiteral("file"));
    EXPECT_EQ(request.parts.first().fileName, QStringLiteral("formulario.pdf"));
    EXPECT_EQ(request.parts.first().body, QByteArray("%PDF-1.4"));

    // The service reads the file with its AI model: the AI time-outs apply, not the upload ones.
    answerAll(FakeAnswer::json(QJsonObject { { "message", "Falha" } }, 500));
    try {
        waitForTask(api().aiSettings().uploadPrescriptionAssistantFile("x", "a.txt"));
        // Reached when the upload returns normally. Without it, a 500 taken for a success would
        // skip the catch block and the test would pass without checking a single time-out.
        ADD_FAILURE() << "a 500 must fail";
    } catch (const RequestFailure& failure) {
        // Compared with CallOptions::ai() and not with fixed durations, so changing the AI
        // time-outs does not break this test, but switching the upload to other options does.
        EXPECT_EQ(failure.request().options.send, CallOptions::ai().send);
        EXPECT_EQ(failure.request().options.receive, CallOptions::ai().receive);
        EXPECT_EQ(failure.request().options.connect, CallOptions::ai().connect);
    }
}
