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

#include "clinical_call.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using ListCall = std::function<qsizetype(const ApiAreas&)>;
#define LIST(expr) [](const ApiAreas& api) { return waitForTask(api.expr).size(); }

constexpr qsizetype typeError = -1;

const QByteArray png("\x89PNG\r\n\x1a\n-imagem", 15);

struct ListCase
{
    const char* name;
    ListCall call;
    QJsonValue answer;
    qsizetype expected; // typeError: the call fails with a ResponseTypeError
};

struct BytesCase
{
    const char* name;
    ClinicalCall call;
};

} // namespace

TEST_F(ClinicalApiTest, ListShapes)
{
    const QJsonArray two { QJsonObject { { "id", 1 } }, QJsonObject { { "id", 2 } } };
    const ListCase cases[] = {
        { "appointments", LIST(appointments().getAppointments(std::nullopt, "day")),
            QJsonObject { { "appointments", two } }, 2 },
        { "waitlist is required", LIST(appointments().getAppointmentRequests()), QJsonObject {}, typeError },
        { "plan overview is required", LIST(treatmentPlans().getTreatmentPlansOverview("open")), QJsonObject {},
            typeError },
        { "signature requests are required", LIST(signatures().getDigitalSignatures()), QJsonObject {}, typeError },
        { "dispensations are required", LIST(prescriptions().getPrescriptionDispensations("5", "6")), QJsonObject {},
            typeError },
        { "reminder rules are required", LIST(agenda().getReminderRules()), QJsonObject {}, typeError },
        { "concierge flows are required", LIST(network().getProcedureConciergeResolved("101")), QJsonObject {},
            typeError },
        { "linkable appointments may be absent", LIST(treatmentPlans().getPlanLinkableAppointments("3")),
            QJsonObject {}, 0 },
        { "linkable appointments may be null", LIST(treatmentPlans().getPlanLinkableAppointments("3")),
            QJsonObject { { "data", QJsonValue() } }, 0 },
        { "signers may be absent", LIST(signatures().getDocumentSigners("9")), QJsonObject {}, 0 },
        { "allergy hits may be absent", LIST(prescriptions().prescriptionAllergyCheck("5", "x")), QJsonObject {}, 0 },
        { "panel calls may be absent", LIST(agenda().getPatientCalls()), QJsonObject {}, 0 },
        { "panel calls of another type fail", LIST(agenda().getPatientCalls()), QJsonObject { { "calls", "x" } },
            typeError },
        { "incoming requests may be absent", LIST(signatures().getIncomingSignatureRequests()), QJsonObject {}, 0 },
        { "template blocks may be absent", LIST(documents().extractDocumentTemplates("x", "a.docx")), QJsonObject {},
            0 },
        { "template answer must be an object", LIST(documents().extractDocumentTemplates("x", "a.docx")), QJsonArray {},
            typeError },
        { "an element that is not an object", LIST(treatmentPlans().getTreatmentPlans()),
            QJsonObject { { "plans", QJsonArray { 1 } } }, typeError },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        answerAll(FakeAnswer::json(c.answer));
        if (c.expected == typeError)
            EXPECT_THROW(c.call(api()), ResponseTypeError);
        else
            EXPECT_EQ(c.call(api()), c.expected);
    }
}

TEST_F(ClinicalApiTest, OptionalAndScalarResults)
{
    const auto guide = [this](const QJsonObject& answer) {
        answerAll(FakeAnswer::json(answer));
        return waitForTask(api().tiss().getAppointmentTissGuide("7"));
    };
    EXPECT_FALSE(guide({ { "guide", QJsonValue() } }).has_value());
    EXPECT_FALSE(guide({}).has_value());
    EXPECT_EQ(guide({ { "guide", QJsonObject { { "id", 4 } } } })->value("id").toInt(), 4);
    EXPECT_THROW(guide({ { "guide", 3 } }), ResponseTypeError);

    const auto sentText = [this](const QJsonObject& answer) {
        answerAll(FakeAnswer::json(answer));
        return waitForTask(api().documents().sendDocument("9", "email", "a@b.com"));
    };
    EXPECT_EQ(sentText({}), QStringLiteral("Documento enviado."));
    EXPECT_EQ(sentText({ { "message", QJsonValue() } }), QStringLiteral("Documento enviado."));
    EXPECT_EQ(sentText({ { "message", "Enviado por e-mail." } }), QStringLiteral("Enviado por e-mail."));

    const auto updated = [this](const QJsonObject& answer) {
        answerAll(FakeAnswer::json(answer));
        return waitForTask(api().documents().setDocumentsHistoryOriginByTitle("Anamnese", "Importado"));
    };
    EXPECT_EQ(updated({ { "updated", 3.0 } }), 3);
    EXPECT_EQ(updated({ { "updated", 3.7 } }), 3);
    EXPECT_EQ(updated({}), 0);

    const auto specialties = [this](const QJsonObject& answer) {
        answerAll(FakeAnswer::json(answer));
        return waitForTask(api().prescriptions().getMemedSpecialties());
    };
    EXPECT_EQ(specialties({ { "specialties", QJsonArray { "Cardiologia", "Pediatria" } } }),
        (QStringList { "Cardiologia", "Pediatria" }));
    EXPECT_TRUE(specialties({}).isEmpty());
    EXPECT_THROW(specialties({ { "specialties", QJsonArray { "Cardiologia", 7 } } }), ResponseTypeError);

    answerAll(FakeAnswer::json(QJsonObject { { "download_url", "https://arquivos.exemplo/a1" } }));
    EXPECT_EQ(
        waitForTask(api().network().getSorvenaAttachmentUrl("4", "a1")), QStringLiteral("https://arquivos.exemplo/a1"));
    answerAll(FakeAnswer::json(QJsonObject {}));
    EXPECT_THROW(waitForTask(api().network().getSorvenaAttachmentUrl("4", "a1")), ResponseTypeError);
    EXPECT_THROW(waitForTask(api().treatmentPlans().getTreatmentPlanReportOptions()), ResponseTypeError);
}

TEST_F(ClinicalApiTest, RefusedSendsCompleteWithTheRefusal)
{
    answerAll(FakeAnswer::json(QJsonObject { { "message", "Link já enviado hoje." } }, 409));
    const RefusableReply refused = waitForTask(api().appointments().sendTelemedicineLink("7"));
    EXPECT_TRUE(refused.refused());
    EXPECT_EQ(refused.reply.value("message").toString(), QStringLiteral("Link já enviado hoje."));

    answerAll(FakeAnswer::json(QJsonObject { { "status", "no_automation" }, { "message", "Sem automação." } }, 409));
    const RefusableReply noAutomation = waitForTask(api().appointments().sendAppointmentConfirmation("7"));
    EXPECT_TRUE(noAutomation.refused());
    EXPECT_EQ(noAutomation.reply.value("status").toString(), QStringLiteral("no_automation"));

    answerAll(FakeAnswer::json(QJsonObject { { "status", "sent" } }));
    const RefusableReply sent = waitForTask(api().appointments().sendAppointmentConfirmation("7"));
    EXPECT_FALSE(sent.refused());
    EXPECT_EQ(sent.reply.value("status").toString(), QStringLiteral("sent"));

    const FakeAnswer failures[] = { FakeAnswer::empty(409), FakeAnswer::text("conflito", 409),
        FakeAnswer::json(QJsonObject { { "message", "Erro" } }, 500) };
    for (const FakeAnswer& failure : failures) {
        SCOPED_TRACE(failure.status);
        answerAll(failure);
        try {
            (void)waitForTask(api().appointments().sendTelemedicineLink("7"));
            ADD_FAILURE() << "the call completed";
        } catch (const RequestFailure& error) {
            EXPECT_EQ(error.status(), failure.status);
        }
    }
}

TEST_F(ClinicalApiTest, ExecutionSignaturesAreFetchedInChunksOfAHundred)
{
    // Each answer echoes its ids, so the joined result shows order and completeness.
    service().on("GET", "/v1/appointments/execution-signatures", [](const RecordedRequest& request) {
        QJsonArray signatures;
        for (const QString& id : request.queryValues("appointment_ids[]"))
            signatures.append(QJsonObject { { "appointment_id", id } });
        return FakeAnswer::json(QJsonObject { { "signatures", signatures } });
    });
    QStringList ids;
    for (int i = 1; i <= 250; ++i)
        ids.append(QString::number(i));

    const JsonList signatures = waitForTask(api().appointments().getExecutionSignatures(ids));

    const auto& requests = service().requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].queryValues("appointment_ids[]").size(), 100);
    EXPECT_EQ(requests[1].queryValues("appointment_ids[]").first(), QStringLiteral("101"));
    EXPECT_EQ(requests[2].queryValues("appointment_ids[]").size(), 50);
    ASSERT_EQ(signatures.size(), 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(signatures[i].value("appointment_id").toString(), ids[i]);

    service().clearRequests();
    EXPECT_TRUE(waitForTask(api().appointments().getExecutionSignatures({})).isEmpty());
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(ClinicalApiTest, UploadsSendOneFilePart)
{
    const struct
    {
        const char* name;
        ClinicalCall call;
        const char* path;
        const char* field;
        const char* fileName;
    } cases[] = {
        { "execution photo", CALL(appointments().uploadExecutionPhoto("7", png, "foto.png")),
            "/v1/appointments/7/execution-photos", "photo", "foto.png" },
        { "template extraction", CALL(documents().extractDocumentTemplates(png, "m.png")),
            "/v1/documents/extract-templates", "file", "m.png" },
        { "exam file", CALL(network().uploadExamFile(png, "ecg.png")), "/v1/device-imports/upload", "file", "ecg.png" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordedRequest request
            = sent(c.call, FakeAnswer::json(QJsonObject { { "import", QJsonObject {} }, { "blocks", QJsonArray() } }));
        EXPECT_EQ(request.method, QByteArray("POST"));
        EXPECT_EQ(request.path, QString::fromLatin1(c.path));
        ASSERT_EQ(request.parts.size(), 1);
        EXPECT_EQ(request.parts[0].name, QString::fromLatin1(c.field));
        EXPECT_EQ(request.parts[0].fileName, QString::fromLatin1(c.fileName));
        EXPECT_EQ(request.parts[0].body, png);
    }
}

TEST_F(ClinicalApiTest, PdfFailuresBecomePlainFailuresAndExportsPassThrough)
{
    const BytesCase pdfs[] = {
        { "document", CALL(documents().getDocumentPdf("9")) },
        { "document preview", CALL(documents().previewDocumentPdf({ { "title", "x" } })) },
        { "execution guide", CALL(appointments().getExecutionGuidePdf("7", std::nullopt)) },
        { "plan schedule", CALL(treatmentPlans().getTreatmentPlanSchedulePdf("3")) },
        { "plan export", CALL(treatmentPlans().getTreatmentPlanExportPdf("3")) },
        { "prescription", CALL(prescriptions().getPrescriptionPdf("5", "6")) },
        { "tiss guide", CALL(tiss().getAppointmentTissGuidePdf("7")) },
        { "agenda report", CALL(agenda().getAgendaReportPdf({})) },
        { "agenda export", CALL(agenda().getAgendaExportPdf("day")) },
    };
    for (const BytesCase& c : pdfs) {
        SCOPED_TRACE(c.name);
        answerAll(FakeAnswer::empty(404));
        EXPECT_THROW(c.call(api()), PlainFailure);
        answerAll(FakeAnswer::json(QJsonObject { { "message", "Modelo de impressão não encontrado." } }, 422));
        try {
            c.call(api());
            ADD_FAILURE() << "the call completed";
        } catch (const PlainFailure& failure) {
            EXPECT_EQ(failure.message(), QStringLiteral("Modelo de impressão não encontrado."));
        }
    }

    answerAll(FakeAnswer::text("%PDF-1.7 conteúdo", 200, "application/pdf"));
    EXPECT_EQ(waitForTask(api().documents().getDocumentPdf("9")), QByteArray("%PDF-1.7 conteúdo"));

    // The signed PDFs keep the request failure, so callers can read the service's answer.
    answerAll(FakeAnswer::empty(404));
    for (const BytesCase& c : { BytesCase { "signed document", CALL(signatures().getSignedDocumentPdf("3")) },
             BytesCase { "signed prescription", CALL(signatures().getSignedPrescriptionPdf("3")) } }) {
        SCOPED_TRACE(c.name);
        try {
            c.call(api());
            ADD_FAILURE() << "the call completed";
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.status(), 404);
        }
    }
}
