// How the clinical endpoints read their answers: list shapes, optional and scalar results, PDF and
// export failures, refusals that complete the call, chunked lookups and uploads.

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/api/document/document_api.h"
#include "core/api/network/network_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/api/signature/signature_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using ClinicalApiTest = ApiTest;

// The length is passed by hand and has to match the literal: 8 bytes of PNG signature plus the 7
// of "-imagem" make 15. The signature holds CR, LF and bytes outside printable text, so an upload
// that treated the content as text would change it and fail the byte comparison in
// UploadsSendOneFilePart.
const QByteArray png("\x89PNG\r\n\x1a\n-imagem", 15);

// Pairs a call with its label and leaves out the answer and the expectation, because the PDF test
// runs each of these calls against two different answers.
struct NamedCall
{
    const char* name;
    EndpointCall call;
};

} // namespace

// A case without .answer runs against the case type's default, so the same kind of missing list
// ends in two ways here: calls that require the list fail with a shape error, calls that tolerate
// its absence give an empty list. Moving a call from one group to the other changes what its
// callers see when the service leaves the key out.
TEST_F(ClinicalApiTest, ListShapes)
{
    // The ids differ so that a dropped, repeated or swapped element would change the compared
    // array.
    const QJsonArray two { QJsonObject { { "id", 1 } }, QJsonObject { { "id", 2 } } };
    const Outcome empty = returns(QJsonArray());
    // Shared by a missing required list, a list key holding another type, an answer that is an
    // array instead of an object, and an element that is not an object.
    const Outcome shapeError = failsWithShapeError();
    // Tolerance covers absence and null, not a wrong type. With "data" null the linkable
    // appointments come back empty, yet "calls" holding the text "x" fails, although the same call
    // accepts an answer without "calls". One bad element also fails the whole list: plans of [1]
    // is a shape error, not a list with the element skipped.
    expectCases({
        { .name = "appointments",
            .call = [](Api api) { return result(api.appointments().getAppointments(std::nullopt, "day")); },
            .answer = FakeAnswer::json(QJsonObject { { "appointments", two } }),
            .gives = returns(two) },
        { .name = "waitlist is required",
            .call = [](Api api) { return result(api.appointments().getAppointmentRequests()); },
            .gives = shapeError },
        { .name = "plan overview is required",
            .call = [](Api api) { return result(api.treatmentPlans().getTreatmentPlansOverview("open")); },
            .gives = shapeError },
        { .name = "signature requests are required",
            .call = [](Api api) { return result(api.signatures().getDigitalSignatures()); },
            .gives = shapeError },
        { .name = "dispensations are required",
            .call = [](Api api) { return result(api.prescriptions().getPrescriptionDispensations("5", "6")); },
            .gives = shapeError },
        { .name = "reminder rules are required",
            .call = [](Api api) { return result(api.agenda().getReminderRules()); },
            .gives = shapeError },
        { .name = "concierge flows are required",
            .call = [](Api api) { return result(api.network().getProcedureConciergeResolved("101")); },
            .gives = shapeError },
        { .name = "linkable appointments may be absent",
            .call = [](Api api) { return result(api.treatmentPlans().getPlanLinkableAppointments("3")); },
            .gives = empty },
        { .name = "linkable appointments may be null",
            .call = [](Api api) { return result(api.treatmentPlans().getPlanLinkableAppointments("3")); },
            .answer = FakeAnswer::json(QJsonObject { { "data", QJsonValue() } }),
            .gives = empty },
        { .name = "signers may be absent",
            .call = [](Api api) { return result(api.signatures().getDocumentSigners("9")); },
            .gives = empty },
        { .name = "allergy hits may be absent",
            .call = [](Api api) { return result(api.prescriptions().prescriptionAllergyCheck("5", "x")); },
            .gives = empty },
        { .name = "panel calls may be absent",
            .call = [](Api api) { return result(api.agenda().getPatientCalls()); },
            .gives = empty },
        { .name = "panel calls of another type fail",
            .call = [](Api api) { return result(api.agenda().getPatientCalls()); },
            .answer = FakeAnswer::json(QJsonObject { { "calls", "x" } }),
            .gives = shapeError },
        { .name = "incoming requests may be absent",
            .call = [](Api api) { return result(api.signatures().getIncomingSignatureRequests()); },
            .gives = empty },
        { .name = "template blocks may be absent",
            .call = [](Api api) { return result(api.documents().extractDocumentTemplates("x", "a.docx")); },
            .gives = empty },
        { .name = "template answer must be an object",
            .call = [](Api api) { return result(api.documents().extractDocumentTemplates("x", "a.docx")); },
            .answer = FakeAnswer::json(QJsonArray {}),
            .gives = shapeError },
        { .name = "an element that is not an object",
            .call = [](Api api) { return result(api.treatmentPlans().getTreatmentPlans()); },
            .answer = FakeAnswer::json(QJsonObject { { "plans", QJsonArray { 1 } } }),
            .gives = shapeError },
    });
}

// Each call here has its own rule for a missing value: null for the guide, a stock sentence for
// the sent document, 0 for the updated count, an empty list for the specialties, and a shape error
// for the attachment address and the report options, which have no usable substitute.
TEST_F(ClinicalApiTest, OptionalAndScalarResults)
{
    // An absent guide and a null guide both give null, so a caller cannot tell them apart. A guide
    // of another type, such as 3, is an error and is not turned into null.
    const EndpointCall guide = [](Api api) { return result(api.tiss().getAppointmentTissGuide("7")); };
    // The service's message wins when there is one. Absent or null, it is replaced by "Documento
    // enviado.", so the caller has a text to show in each case.
    const EndpointCall sentText = [](Api api) { return result(api.documents().sendDocument("9", "email", "a@b.com")); };
    // The count arrives as a JSON number, which may carry a fraction. It is cut and not rounded:
    // 3.7 gives 3, where rounding would give 4.
    const EndpointCall updated
        = [](Api api) { return result(api.documents().setDocumentsHistoryOriginByTitle("Anamnese", "Importado")); };
    // The elements are texts here, not objects, and a single 7 after "Cardiologia" fails the whole
    // list instead of being dropped or converted to "7".
    const EndpointCall specialties = [](Api api) { return result(api.prescriptions().getMemedSpecialties()); };
    const EndpointCall attachment = [](Api api) { return result(api.network().getSorvenaAttachmentUrl("4", "a1")); };
    // Taking a QJsonObject lets a case write its body as a bare brace list of key and value pairs.
    const auto answer = [](const QJsonObject& body) { return FakeAnswer::json(body); };
    expectCases({
        { .name = "guide null",
            .call = guide,
            .answer = answer({ { "guide", QJsonValue() } }),
            .gives = returns(QJsonValue()) },
        { .name = "guide absent", .call = guide, .gives = returns(QJsonValue()) },
        { .name = "guide",
            .call = guide,
            .answer = answer({ { "guide", QJsonObject { { "id", 4 } } } }),
            .gives = returns(QJsonObject { { "id", 4 } }) },
        { .name = "guide of another type",
            .call = guide,
            .answer = answer({ { "guide", 3 } }),
            .gives = failsWithShapeError() },
        { .name = "sent without a message", .call = sentText, .gives = returns("Documento enviado.") },
        { .name = "sent with a null message",
            .call = sentText,
            .answer = answer({ { "message", QJsonValue() } }),
            .gives = returns("Documento enviado.") },
        { .name = "sent with a message",
            .call = sentText,
            .answer = answer({ { "message", "Enviado por e-mail." } }),
            .gives = returns("Enviado por e-mail.") },
        { .name = "updated count", .call = updated, .answer = answer({ { "updated", 3.0 } }), .gives = returns(3) },
        { .name = "updated count truncated",
            .call = updated,
            .answer = answer({ { "updated", 3.7 } }),
            .gives = returns(3) },
        { .name = "updated count absent", .call = updated, .gives = returns(0) },
        { .name = "specialties",
            .call = specialties,
            .answer = answer({ { "specialties", QJsonArray { "Cardiologia", "Pediatria" } } }),
            .gives = returns(QJsonArray { "Cardiologia", "Pediatria" }) },
        { .name = "specialties absent", .call = specialties, .gives = returns(QJsonArray()) },
        { .name = "specialty that is not a text",
            .call = specialties,
            .answer = answer({ { "specialties", QJsonArray { "Cardiologia", 7 } } }),
            .gives = failsWithShapeError() },
        { .name = "attachment address",
            .call = attachment,
            .answer = answer({ { "download_url", "https://arquivos.exemplo/a1" } }),
            .gives = returns("https://arquivos.exemplo/a1") },
        { .name = "attachment address absent", .call = attachment, .gives = failsWithShapeError() },
        { .name = "report options absent",
            .call = [](Api api) { return result(api.treatmentPlans().getTreatmentPlanReportOptions()); },
            .gives = failsWithShapeError() },
    });
}

// A 409 whose body is a JSON object is a normal result here: the task completes and refused()
// tells the caller, who reads the reason from the reply. Other failures still throw
// RequestFailure. Both conditions matter, and the loop at the end takes away one at a time.
TEST_F(ClinicalApiTest, RefusedSendsCompleteWithTheRefusal)
{
    answerAll(FakeAnswer::json(QJsonObject { { "message", "Link já enviado hoje." } }, 409));
    const RefusableReply refused = waitForTask(api().appointments().sendTelemedicineLink("7"));
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.reply.value("message").toString(), QStringLiteral("Link já enviado hoje."));

    // The second refusal gives a machine-readable status beside the message. The reply has to keep
    // the body's other fields, or a caller could not tell this refusal from another.
    answerAll(FakeAnswer::json(QJsonObject { { "status", "no_automation" }, { "message", "Sem automação." } }, 409));
    const RefusableReply noAutomation = waitForTask(api().appointments().sendAppointmentConfirmation("7"));
    EXPECT_TRUE(noAutomation.refused());
    EXPECT_EQ(noAutomation.reply.value("status").toString(), QStringLiteral("no_automation"));

    // Same call with a successful answer: the body arrives through the same reply member, so
    // refused() is what separates the two outcomes, not the presence of a reply.
    answerAll(FakeAnswer::json(QJsonObject { { "status", "sent" } }));
    const RefusableReply sent = waitForTask(api().appointments().sendAppointmentConfirmation("7"));
    EXPECT_FALSE(sent.refused());
    EXPECT_EQ(sent.reply.value("status").toString(), QStringLiteral("sent"));

    // The first two have the right status but no JSON object to hand over, one empty and one plain
    // text. The third has a readable message but the status 500. None of them may pass as a
    // refusal.
    const FakeAnswer failures[] = { FakeAnswer::empty(409), FakeAnswer::text("conflito", 409),
        FakeAnswer::json(QJsonObject { { "message", "Erro" } }, 500) };
    for (const FakeAnswer& failure : failures) {
        SCOPED_TRACE(failure.status);
        answerAll(failure);
        try {
            (void)waitForTask(api().appointments().sendTelemedicineLink("7"));
            // Reached when the wait returns normally, which means a failure was taken for a
            // refusal. Without this line the test would pass silently when nothing is thrown.
            ADD_FAILURE() << "the call completed";
        } catch (const RequestFailure& error) {
            // The original status has to survive in the exception. An exception of another type is
            // not caught here and fails the test.
            EXPECT_EQ(error.status(), failure.status);
        }
    }
}

// 250 ids give two full chunks and a remainder: 1 to 100, 101 to 200 and 201 to 250. The caller
// gets one joined list in the order of the ids passed in, whatever the chunking.
TEST_F(ClinicalApiTest, ExecutionSignaturesAreFetchedInChunksOfAHundred)
{
    // Each answer echoes its ids, so the joined result shows order and completeness.
    service().on("GET", "/v1/appointments/execution-signatures", [](const RecordedRequest& request) {
        QJsonArray signatures;
        // The ids travel as one repeated query key, brackets included, so the handler collects all
        // its values and not just the first.
        for (const QString& id : request.queryValues("appointment_ids[]"))
            signatures.append(QJsonObject { { "appointment_id", id } });
        return FakeAnswer::json(QJsonObject { { "signatures", signatures } });
    });
    QStringList ids;
    for (int i = 1; i <= 250; ++i)
        ids.append(QString::number(i));

    const JsonList signatures = waitForTask(api().appointments().getExecutionSignatures(ids));

    const auto& requests = service().requests();
    // Stops the test when the count is wrong, since the lines below index the requests up to 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].queryValues("appointment_ids[]").size(), 100);
    // Starting at 101 shows that the second chunk neither repeats id 100 nor skips an id.
    EXPECT_EQ(requests[1].queryValues("appointment_ids[]").first(), QStringLiteral("101"));
    EXPECT_EQ(requests[2].queryValues("appointment_ids[]").size(), 50);
    // Checked before the loop, which reads 250 positions from the result.
    ASSERT_EQ(signatures.size(), 250);
    // An ASSERT ends the test at the first mismatch; one missing signature would otherwise shift
    // the rest and report every later position.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(signatures[i].value("appointment_id").toString(), ids[i]);

    // Drops the three requests recorded above, so that the last check sees just what the empty
    // call sends.
    service().clearRequests();
    // An empty id list completes with an empty result and without any request. Sending one with no
    // ids would ask the service an unfiltered question.
    EXPECT_TRUE(waitForTask(api().appointments().getExecutionSignatures({})).isEmpty());
    EXPECT_TRUE(service().requests().empty());
}

// Each upload is a POST with exactly one part, and the name of that part depends on the endpoint:
// the execution photo goes under "photo", the other two under "file".
TEST_F(ClinicalApiTest, UploadsSendOneFilePart)
{
    const struct
    {
        const char* name;
        EndpointCall call;
        const char* path;
        const char* field;
        const char* fileName;
    } cases[] = {
        { "execution photo",
            [](Api api) { return result(api.appointments().uploadExecutionPhoto("7", png, "foto.png")); },
            "/v1/appointments/7/execution-photos", "photo", "foto.png" },
        { "template extraction", [](Api api) { return result(api.documents().extractDocumentTemplates(png, "m.png")); },
            "/v1/documents/extract-templates", "file", "m.png" },
        { "exam file", [](Api api) { return result(api.network().uploadExamFile(png, "ecg.png")); },
            "/v1/device-imports/upload", "file", "ecg.png" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One body serves all three calls, with "import" and "blocks" side by side. What is
        // examined is the request, not the result.
        const RecordedRequest request
            = sent(c.call, FakeAnswer::json(QJsonObject { { "import", QJsonObject {} }, { "blocks", QJsonArray() } }));
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.path, QString::fromLatin1(c.path));
        // Guards the access to parts[0] below.
        ASSERT_EQ(request.parts.size(), 1);
        EXPECT_EQ(request.parts[0].name, QString::fromLatin1(c.field));
        EXPECT_EQ(request.parts[0].fileName, QString::fromLatin1(c.fileName));
        EXPECT_EQ(request.parts[0].body, png);
    }
}

// The options are chosen per call, not per kind of transfer: both file uploads send the same
// bytes, yet template extraction uses the ai options and the exam file the standard ones.
// Likewise, signing through Vidaas or BirdID uses cloudSign, while local signing stays on
// standard.
TEST_F(ClinicalApiTest, LongCallsCarryTheirOwnTimeouts)
{
    const struct
    {
        const char* name;
        EndpointCall call;
        CallOptions options;
    } cases[] = {
        { "vidaas document", [](Api api) { return result(api.signatures().signDocumentVidaas("9", std::nullopt)); },
            CallOptions::cloudSign() },
        { "birdid document", [](Api api) { return result(api.signatures().signDocumentBirdId("9", "2")); },
            CallOptions::cloudSign() },
        { "vidaas prescription", [](Api api) { return result(api.signatures().signPrescriptionVidaas("5", "6")); },
            CallOptions::cloudSign() },
        { "birdid prescription", [](Api api) { return result(api.signatures().signPrescriptionBirdId("5", "6")); },
            CallOptions::cloudSign() },
        { "local signing", [](Api api) { return result(api.signatures().signDocumentLocal("9")); },
            CallOptions::standard() },
        { "signed document", [](Api api) { return result(api.signatures().getSignedDocumentPdf("3")); },
            CallOptions::pdf() },
        { "signed prescription", [](Api api) { return result(api.signatures().getSignedPrescriptionPdf("3")); },
            CallOptions::pdf() },
        { "prescription assistant",
            [](Api api) { return result(api.prescriptions().askPrescriptionAssistant("5", { .kind = "common" })); },
            CallOptions::ai() },
        { "template extraction", [](Api api) { return result(api.documents().extractDocumentTemplates(png, "m.png")); },
            CallOptions::ai() },
        { "exam file", [](Api api) { return result(api.network().uploadExamFile(png, "ecg.png")); },
            CallOptions::standard() },
    };
    // A single failing answer is enough for calls with very different results, because the check
    // compares the options sent and not the outcome.
    answerAll(FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares with operator== inside EXPECT_TRUE, so a failure prints no option values; the
        // trace above names the case.
        EXPECT_TRUE(optionsSentBy(c.call, api()) == c.options);
    }
}

// The nine calls in the table hide the HTTP status behind a plain failure, whereas the two signed
// PDFs at the end keep it. Code that looks at the status therefore works with the signed ones
// alone.
TEST_F(ClinicalApiTest, PdfFailuresBecomePlainFailuresAndExportsPassThrough)
{
    const NamedCall pdfs[] = {
        { "document", [](Api api) { return result(api.documents().getDocumentPdf("9")); } },
        { "document preview",
            [](Api api) {
                return result(api.documents().previewDocumentPdf({ { "title", "x" } }));
            } },
        { "execution guide",
            [](Api api) { return result(api.appointments().getExecutionGuidePdf("7", std::nullopt)); } },
        { "plan schedule", [](Api api) { return result(api.treatmentPlans().getTreatmentPlanSchedulePdf("3")); } },
        { "plan export", [](Api api) { return result(api.treatmentPlans().getTreatmentPlanExportPdf("3")); } },
        { "prescription", [](Api api) { return result(api.prescriptions().getPrescriptionPdf("5", "6")); } },
        { "tiss guide", [](Api api) { return result(api.tiss().getAppointmentTissGuidePdf("7")); } },
        { "agenda report", [](Api api) { return result(api.agenda().getAgendaReportPdf({})); } },
        { "agenda export", [](Api api) { return result(api.agenda().getAgendaExportPdf("day")); } },
    };
    for (const NamedCall& pdf : pdfs) {
        // A 404 with no body gives the failure no text to take over, so no particular message is
        // expected.
        expectCase({ .name = pdf.name, .call = pdf.call, .answer = FakeAnswer::empty(404), .gives = failsPlainly() });
        // When the body has a message, it becomes the failure's text, which lets the user read the
        // service's own reason.
        expectCase({ .name = pdf.name,
            .call = pdf.call,
            .answer = FakeAnswer::json(QJsonObject { { "message", "Modelo de impressão não encontrado." } }, 422),
            .gives = failsPlainly(QStringLiteral("Modelo de impressão não encontrado.")) });
    }

    // The first entry of the table, the document PDF, stands for the successful path, so
    // reordering the table changes which call is checked here.
    expectCases({
        { .name = "a PDF passes through",
            .call = pdfs[0].call,
            .answer = FakeAnswer::text("%PDF-1.7 conteúdo", 200, "application/pdf"),
            .gives = returns(QStringLiteral("%PDF-1.7 conteúdo")) },
        // The signed PDFs keep the request failure, so callers can read the service's answer.
        { .name = "signed document",
            .call = [](Api api) { return result(api.signatures().getSignedDocumentPdf("3")); },
            .answer = FakeAnswer::empty(404),
            .gives = failsWithStatus(404) },
        { .name = "signed prescription",
            .call = [](Api api) { return result(api.signatures().getSignedPrescriptionPdf("3")); },
            .answer = FakeAnswer::empty(404),
            .gives = failsWithStatus(404) },
    });
}
