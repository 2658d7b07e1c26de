// How the patient, record, file, medical-record and transcription calls read their replies, build their
// multipart forms, choose their time-outs and fail.

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/patient_file_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/transcription/transcription_api.h"

#include "patients_fixture.h"

using namespace oravela;
using namespace oravela::tests;
using std::chrono::seconds;

namespace {

using ListCall = std::function<QCoro::Task<JsonList>(const ApiAreas&)>;
using ObjectCall = std::function<QCoro::Task<QJsonObject>(const ApiAreas&)>;
using BytesCall = std::function<QCoro::Task<QByteArray>(const ApiAreas&)>;

const PickedFile photo { "JPEGDATA", QStringLiteral("rosto.jpg") };
const PickedFile scan { "PDFDATA", QStringLiteral("rg.pdf") };
const QJsonObject anaLima { { "full_name", "Ana Lima" }, { "document", "123.456.789-09" } };

struct ListCase
{
    const char* what;
    ListCall call;
    const char* key;
    bool absentIsEmpty;
};

struct NestedCase
{
    const char* what;
    ObjectCall call;
    const char* key;
};

struct PartExpectation
{
    QString name;
    QString fileName;
    QByteArray body;
};

struct FormCase
{
    const char* what;
    PatientCall call;
    const char* verb;
    const char* path;
    QList<PartExpectation> parts;
};

struct OptionsCase
{
    const char* what;
    PatientCall call;
    CallOptions options;
};

CallOptions timeouts(seconds connect, seconds send, seconds receive, ResponseKind kind = ResponseKind::Json)
{
    return { connect, send, receive, kind };
}

// The options a call was sent with, read from its failure.
CallOptions optionsOf(const PatientCall& call, const ApiAreas& api)
{
    try {
        call(api);
    } catch (const RequestFailure& failure) {
        return failure.request().options;
    }
    ADD_FAILURE() << "the call did not fail";
    return {};
}

#define FAILING(expression) [](const ApiAreas& api) { waitForTask(api.expression); }

} // namespace

TEST_F(PatientApiTest, ListsAreReadUnderTheirKeysAndOnlySomeMayBeAbsent)
{
    const ListCase cases[] = {
        { "patients", [](const ApiAreas& a) { return a.patients().getPatients(); }, "patients", false },
        { "latest", [](const ApiAreas& a) { return a.patients().getLatestPatients(); }, "patients", false },
        { "birthdays", [](const ApiAreas& a) { return a.patients().getPatientBirthdays(5); }, "patients", false },
        { "deleted patients", [](const ApiAreas& a) { return a.patients().getDeletedPatients(); }, "data", false },
        { "partnerships", [](const ApiAreas& a) { return a.patients().getPatientPartnerships(); }, "partnerships",
            true },
        { "diary", [](const ApiAreas& a) { return a.patientRecords().getPatientDiary("7"); }, "entries", false },
        { "follow-ups", [](const ApiAreas& a) { return a.patientRecords().getPatientFollowUps("7"); }, "follow_ups",
            true },
        { "timeline", [](const ApiAreas& a) { return a.patientRecords().getPatientTimeline("7"); }, "events", false },
        { "insurance cards", [](const ApiAreas& a) { return a.patientRecords().getPatientInsuranceCards("7"); },
            "cards", false },
        { "formularios", [](const ApiAreas& a) { return a.patientRecords().getPatientFormularios("7"); }, "formularios",
            true },
        { "post-visits", [](const ApiAreas& a) { return a.patientRecords().getPatientPostVisits("7"); }, "post_visits",
            true },
        { "budget history", [](const ApiAreas& a) { return a.patientFiles().getBudgetEditHistory("7", "b1"); },
            "history", false },
        { "budget trash", [](const ApiAreas& a) { return a.patientFiles().getDeletedPatientBudgets("7"); }, "budgets",
            false },
        { "certificates", [](const ApiAreas& a) { return a.patientFiles().getMedicalCertificates("7"); },
            "certificates", false },
        { "photos", [](const ApiAreas& a) { return a.patientFiles().getClinicalPhotos("7"); }, "photos", false },
        { "folders", [](const ApiAreas& a) { return a.patientFiles().getClinicalPhotoFolders("7"); }, "folders",
            false },
        { "records", [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecords("7"); }, "records", false },
        { "versions", [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecordVersions("7", "r1"); },
            "versions", false },
        { "sheet", [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecordSheet("7"); }, "rows", false },
        { "record access", [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecordAccess(); }, "members",
            false },
        { "sessions", [](const ApiAreas& a) { return a.transcriptions().getPatientTranscriptionSessions("7"); },
            "sessions", false },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        answerAll(FakeAnswer::json(QJsonObject { { c.key, QJsonArray { QJsonObject { { "id", 1 } } } } }));
        EXPECT_EQ(waitForTask(c.call(api())).size(), 1);
        answerAll(FakeAnswer::json(QJsonObject {}));
        if (c.absentIsEmpty)
            EXPECT_TRUE(waitForTask(c.call(api())).isEmpty());
        else
            EXPECT_THROW(waitForTask(c.call(api())), ResponseTypeError);
        answerAll(FakeAnswer::json(QJsonObject { { c.key, "texto" } }));
        EXPECT_THROW(waitForTask(c.call(api())), ResponseTypeError);
    }
}

TEST_F(PatientApiTest, SingleRecordsAreReadUnderTheirKeys)
{
    const NestedCase cases[] = {
        { "patient", [](const ApiAreas& a) { return a.patients().getPatient("7"); }, "patient" },
        { "document fields", [](const ApiAreas& a) { return a.patients().readPatientDocument(scan); }, "fields" },
        { "general link", [](const ApiAreas& a) { return a.patients().getGeneralRegistrationLink(); }, "link" },
        { "individual link", [](const ApiAreas& a) { return a.patients().createPatientRegistrationLink({}); }, "link" },
        { "outreach flow", [](const ApiAreas& a) { return a.patients().savePatientOutreachSettings("cadastro", {}); },
            "flow" },
        { "partnership", [](const ApiAreas& a) { return a.patients().updatePatientPartnership("p1", {}); },
            "partnership" },
        { "note", [](const ApiAreas& a) { return a.patientRecords().createPatientNote("7", "oi"); }, "note" },
        { "diary entry", [](const ApiAreas& a) { return a.patientRecords().updatePatientDiaryEntry("7", "e1", {}); },
            "entry" },
        { "card", [](const ApiAreas& a) { return a.patientRecords().createPatientInsuranceCard("7", {}); }, "card" },
        { "folder", [](const ApiAreas& a) { return a.patientFiles().createClinicalPhotoFolder("7", {}); }, "folder" },
        { "record", [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecord("7", "r1"); }, "record" },
        { "archived record",
            [](const ApiAreas& a) { return a.medicalRecords().archiveMedicalRecord("7", "r1", false); }, "record" },
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.what);
        answerAll(FakeAnswer::json(QJsonObject { { c.key, QJsonObject { { "id", "x" } } } }));
        EXPECT_EQ(waitForTask(c.call(api())).value("id").toString(), QStringLiteral("x"));
        answerAll(FakeAnswer::json(QJsonObject { { "id", "x" } }));
        EXPECT_THROW(waitForTask(c.call(api())), ResponseTypeError);
    }
}

TEST_F(PatientApiTest, PatientsPageCarriesTheTotal)
{
    answerAll(FakeAnswer::json(QJsonObject {
        { "patients", QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject { { "id", 2 } } } }, { "total", 42 } }));
    const PatientPage page = waitForTask(api().patients().getPatientsPage(1, 20));
    EXPECT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.total, 42);

    answerAll(FakeAnswer::json(QJsonObject { { "patients", QJsonArray() } }));
    EXPECT_EQ(waitForTask(api().patients().getPatientsPage(1, 20)).total, 0);

    answerAll(FakeAnswer::json(QJsonObject { { "total", 3 } }));
    EXPECT_THROW(waitForTask(api().patients().getPatientsPage(1, 20)), ResponseTypeError);
}

TEST_F(PatientApiTest, OptionalAndLenientRepliesGiveNothingOrEmpty)
{
    for (const QJsonObject& reply : { QJsonObject {}, QJsonObject { { "automation", QJsonValue::Null } } }) {
        answerAll(FakeAnswer::json(reply));
        EXPECT_FALSE(waitForTask(api().patientRecords().getActivePatientAutomation("7")).has_value());
    }
    answerAll(FakeAnswer::json(QJsonObject { { "automation", QJsonObject { { "id", 4 } } } }));
    EXPECT_EQ(waitForTask(api().patientRecords().getActivePatientAutomation("7"))->value("id").toInt(), 4);
    answerAll(FakeAnswer::json(QJsonObject { { "automation", 4 } }));
    EXPECT_THROW(waitForTask(api().patientRecords().getActivePatientAutomation("7")), ResponseTypeError);

    answerAll(FakeAnswer::empty(200));
    EXPECT_EQ(waitForTask(api().patientFiles().examCompleteness("7", "a1")), QJsonObject());
    EXPECT_EQ(waitForTask(api().patientFiles().previewExamComparison("7", "t1")), QJsonObject());
    EXPECT_FALSE(waitForTask(api().patientFiles().createExamTextResult("7", "t1", "Hb 13")).has_value());

    answerAll(FakeAnswer::json(QJsonObject { { "result", QJsonObject { { "id", 42 } } } }));
    EXPECT_EQ(waitForTask(api().patientFiles().createExamTextResult("7", "t1", "Hb 13")), QStringLiteral("42"));

    for (const QJsonObject& reply :
        { QJsonObject { { "filters", QJsonValue::Null } }, QJsonObject { { "filters", "x" } } }) {
        answerAll(FakeAnswer::json(reply));
        EXPECT_EQ(waitForTask(api().medicalRecords().getRecordFilterPreferences()), QJsonObject());
        EXPECT_EQ(waitForTask(api().medicalRecords().saveRecordFilterPreference("historico", true)), QJsonObject());
    }
    const QJsonObject saved { { "historico", QJsonObject { { "only_mine", true } } } };
    answerAll(FakeAnswer::json(QJsonObject { { "filters", saved } }));
    EXPECT_EQ(waitForTask(api().medicalRecords().getRecordFilterPreferences()), saved);
}

TEST_F(PatientApiTest, TextsAndCountsFallBackWhenMissing)
{
    answerAll(FakeAnswer::json(QJsonObject {}));
    EXPECT_EQ(waitForTask(api().medicalRecords().sendMedicalRecord("7", "r1", "whatsapp")),
        QStringLiteral("Registro enviado."));
    EXPECT_EQ(waitForTask(api().transcriptions().transcribeVoiceNote(photo)), QString());
    EXPECT_EQ(waitForTask(api().patientFiles().extractExamText("7", scan)), QString());
    EXPECT_EQ(waitForTask(api().patients().bulkPatientStatus({}, "Ativo")), 0);
    EXPECT_THROW(waitForTask(api().transcriptions().chatConsultationAi("7", {}, "oi")), ResponseTypeError);

    answerAll(FakeAnswer::json(QJsonObject {
        { "message", "Enviado por WhatsApp." }, { "text", "olá" }, { "updated", 5 }, { "reply", "Tudo certo." } }));
    EXPECT_EQ(waitForTask(api().medicalRecords().sendMedicalRecord("7", "r1", "whatsapp")),
        QStringLiteral("Enviado por WhatsApp."));
    EXPECT_EQ(waitForTask(api().transcriptions().transcribeVoiceNote(photo)), QStringLiteral("olá"));
    EXPECT_EQ(waitForTask(api().patients().bulkPatientStatus({}, "Ativo")), 5);
    EXPECT_EQ(waitForTask(api().transcriptions().chatConsultationAi("7", {}, "oi")), QStringLiteral("Tudo certo."));
}

TEST_F(PatientApiTest, CompositeRepliesAreNormalised)
{
    answerAll(FakeAnswer::json(QJsonObject {}));
    const QJsonObject emptySettings { { "fields", QJsonArray() }, { "custom_fields", QJsonArray() } };
    EXPECT_EQ(waitForTask(api().patients().getPatientFieldSettings()), emptySettings);
    EXPECT_EQ(waitForTask(api().patients().getPatientOutreachSettings()), QJsonObject());
    EXPECT_THROW(waitForTask(api().medicalRecords().getMedicalRecordProcedureCatalog()), ResponseTypeError);

    const QJsonObject flows {
        { "cadastro", QJsonObject { { "enabled", true } } },
        { "aniversario", 3 },
        { "documentos", QJsonObject { { "enabled", false }, { "config", QJsonObject { { "dias", 2 } } } } },
    };
    answerAll(FakeAnswer::json(QJsonObject { { "flows", flows } }));
    const QJsonObject normalised {
        { "cadastro", QJsonObject { { "enabled", true }, { "config", QJsonObject() } } },
        { "aniversario", QJsonObject() },
        { "documentos", QJsonObject { { "enabled", false }, { "config", QJsonObject { { "dias", 2 } } } } },
    };
    EXPECT_EQ(waitForTask(api().patients().getPatientOutreachSettings()), normalised);

    answerAll(FakeAnswer::json(QJsonObject { { "categories", QJsonArray { QJsonObject { { "id", 1 } } } },
        { "procedures", QJsonArray() }, { "extra", 1 } }));
    const QJsonObject catalog { { "categories", QJsonArray { QJsonObject { { "id", 1 } } } },
        { "procedures", QJsonArray() } };
    EXPECT_EQ(waitForTask(api().medicalRecords().getMedicalRecordProcedureCatalog()), catalog);
}

TEST_F(PatientApiTest, PatientSaveIsJsonWithoutFilesAndMultipartWithThem)
{
    const QList<QPair<QString, PickedFile>> customFiles { { "laudo", scan }, { "foto", photo } };

    RecordedRequest request = sent(CALL(patients().savePatientRegistration(anaLima)));
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/patients");
    EXPECT_EQ(request.json(), QJsonValue(anaLima));

    request = sent(CALL(patients().savePatientRegistration(anaLima, {}, std::nullopt, QStringLiteral("5"))));
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/v1/patients/5");
    EXPECT_EQ(request.json(), QJsonValue(anaLima));

    const FormCase cases[] = {
        { "an existing patient with only an identity document",
            [](const ApiAreas& a) {
                finish(a.patients().savePatientRegistration(
                    { { "full_name", "Ana Lima" } }, {}, scan, QStringLiteral("5")));
            },
            "POST", "/v1/patients/5",
            { { "payload", "", R"({"full_name":"Ana Lima"})" }, { "_method", "", "PUT" },
                { "identity_document", "rg.pdf", "PDFDATA" } } },
        { "a new patient with custom-field files, in the given order",
            [customFiles](const ApiAreas& a) {
                finish(a.patients().savePatientRegistration({ { "full_name", "Ana Lima" } }, customFiles));
            },
            "POST", "/v1/patients",
            { { "payload", "", R"({"full_name":"Ana Lima"})" }, { "custom_field_files[laudo]", "rg.pdf", "PDFDATA" },
                { "custom_field_files[foto]", "rosto.jpg", "JPEGDATA" } } },
        { "photo", CALL(patients().uploadPatientPhoto("5", photo)), "POST", "/v1/patients/5/photo",
            { { "photo", "rosto.jpg", "JPEGDATA" } } },
        { "document reading", CALL(patients().readPatientDocument(scan)), "POST", "/v1/patients/read-document",
            { { "file", "rg.pdf", "PDFDATA" } } },
        { "import", CALL(patients().importPatientsCsv(PickedFile { "a;b", "pacientes.csv" })), "POST",
            "/v1/patients/import", { { "file", "pacientes.csv", "a;b" } } },
        { "signed contract", CALL(patientFiles().uploadSignedContract("5", "c1", scan, QDate(2026, 3, 5))), "POST",
            "/v1/patients/5/contracts/c1/upload-signed",
            { { "signed_on", "", "2026-03-05" }, { "document", "rg.pdf", "PDFDATA" } } },
        { "exam text", CALL(patientFiles().extractExamText("5", scan)), "POST", "/v1/patients/5/exams/extract-text",
            { { "file", "rg.pdf", "PDFDATA" } } },
        { "voice note", CALL(transcriptions().transcribeVoiceNote(PickedFile { "OGG", "nota.ogg" })), "POST",
            "/v1/voice-notes/transcribe", { { "file", "nota.ogg", "OGG" } } },
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        request = sent(c.call);
        EXPECT_EQ(request.method.toStdString(), c.verb);
        EXPECT_EQ(request.path.toStdString(), c.path);
        ASSERT_EQ(request.parts.size(), c.parts.size());
        for (qsizetype i = 0; i < c.parts.size(); ++i) {
            SCOPED_TRACE(c.parts.at(i).name.toStdString());
            EXPECT_EQ(request.parts.at(i).name, c.parts.at(i).name);
            EXPECT_EQ(request.parts.at(i).fileName, c.parts.at(i).fileName);
            EXPECT_EQ(request.parts.at(i).body.toStdString(), c.parts.at(i).body.toStdString());
        }
    }
}

TEST_F(PatientApiTest, LongCallsCarryTheirOwnTimeouts)
{
    const QList<QPair<QString, PickedFile>> oneFile { { "laudo", scan } };
    const OptionsCase cases[] = {
        { "save without files", FAILING(patients().savePatientRegistration({}, {}, std::nullopt, QStringLiteral("5"))),
            CallOptions::standard() },
        { "save with files",
            [oneFile](const ApiAreas& a) { waitForTask(a.patients().savePatientRegistration({}, oneFile)); },
            CallOptions::upload() },
        { "photo", FAILING(patients().uploadPatientPhoto("5", photo)), CallOptions::standard() },
        { "document reading", FAILING(patients().readPatientDocument(scan)),
            timeouts(seconds(180), seconds(600), seconds(360)) },
        { "import", FAILING(patients().importPatientsCsv(scan)), CallOptions::upload() },
        { "export", FAILING(patients().exportPatients({}, "full_name", "asc")), CallOptions::pdf() },
        { "signed contract upload", FAILING(patientFiles().uploadSignedContract("5", "c1", scan, QDate(2026, 3, 5))),
            CallOptions::standard() },
        { "cloud signing", FAILING(patientFiles().signPatientContractBirdId("c1", "5")),
            timeouts(seconds(180), seconds(180), seconds(180)) },
        { "exam text", FAILING(patientFiles().extractExamText("5", scan)),
            timeouts(seconds(15), seconds(180), seconds(180)) },
        { "exam completeness", FAILING(patientFiles().examCompleteness("5", "a1", "unlink")),
            timeouts(seconds(15), seconds(180), seconds(180)) },
        { "comparison preview", FAILING(patientFiles().previewExamComparison("5", "t1")),
            timeouts(seconds(15), seconds(300), seconds(300)) },
        { "comparison report", FAILING(patientFiles().compareExamsByAi("5", "t1", "table")),
            timeouts(seconds(15), seconds(300), seconds(300), ResponseKind::Bytes) },
        { "voice note", FAILING(transcriptions().transcribeVoiceNote(photo)),
            timeouts(seconds(15), seconds(0), seconds(90)) },
        { "transcribe", FAILING(transcriptions().transcribePatientTranscriptionSession("5", "s1")),
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "duplicate", FAILING(transcriptions().duplicatePatientTranscriptionSession("5", "s1")),
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "trim", FAILING(transcriptions().trimPatientTranscriptionSession("5", "s1", {})),
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "session chat", FAILING(transcriptions().chatTranscriptionSessionAi("5", "s1", "oi")),
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "split", FAILING(transcriptions().splitPatientTranscriptionSession("5", "s1", "f2")),
            CallOptions::standard() },
        { "finalize", FAILING(transcriptions().finalizePatientTranscriptionSession("5", "s1", {})),
            CallOptions::standard() },
    };
    answerAll(FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(optionsOf(c.call, api()) == c.options);
    }
}

TEST_F(PatientApiTest, PdfFailuresBecomePlainWhileExportFailuresPassThrough)
{
    const BytesCall pdfs[] = {
        [](const ApiAreas& a) { return a.patients().getWristbandPdf("7"); },
        [](const ApiAreas& a) { return a.patientRecords().getPatientFormularioPdf("7", "f1"); },
        [](const ApiAreas& a) { return a.patientFiles().getPatientContractPdf("7", "c1"); },
        [](const ApiAreas& a) { return a.patientFiles().getMedicalCertificatePdf("7", "m1"); },
        [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecordPdf("7", "r1"); },
        [](const ApiAreas& a) { return a.medicalRecords().getMedicalRecordHistoryPdf("7"); },
    };
    const BytesCall exports[] = {
        [](const ApiAreas& a) { return a.patients().exportPatients({}, "full_name", "asc"); },
        [](const ApiAreas& a) { return a.patients().exportPatientBirthdays(3); },
        [](const ApiAreas& a) { return a.patientFiles().compareExamsByAi("7", "t1", "chart"); },
    };

    answerAll(FakeAnswer::text("%PDF-1.7 bytes", 200, "application/pdf"));
    for (const auto& call : pdfs)
        EXPECT_EQ(waitForTask(call(api())), QByteArray("%PDF-1.7 bytes"));
    for (const auto& call : exports)
        EXPECT_EQ(waitForTask(call(api())), QByteArray("%PDF-1.7 bytes"));

    answerAll(FakeAnswer::empty(204));
    EXPECT_TRUE(waitForTask(api().patients().exportPatientBirthdays(3)).isEmpty());

    answerAll(FakeAnswer::empty(404));
    for (const auto& call : pdfs)
        EXPECT_THROW(waitForTask(call(api())), PlainFailure);
    answerAll(FakeAnswer::json(QJsonObject { { "message", "Falha ao gerar." } }, 500));
    for (const auto& call : exports) {
        try {
            waitForTask(call(api()));
            ADD_FAILURE() << "the export did not fail";
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.status(), 500);
        }
    }
}

TEST_F(PatientApiTest, RegistrationBodyHoldsThePayloadAsJsonText)
{
    const MultipartForm form = PatientApi::patientRegistrationBody(
        QJsonObject { { "full_name", "Ana" }, { "custom_fields", QJsonObject { { "cor", "azul" } } } },
        { { "laudo", scan } }, photo);
    ASSERT_EQ(form.fields.size(), 1);
    EXPECT_EQ(form.fields.first().first, QStringLiteral("payload"));
    EXPECT_EQ(
        canonicalJson(form.fields.first().second.toUtf8()), R"({"custom_fields":{"cor":"azul"},"full_name":"Ana"})");
    ASSERT_EQ(form.files.size(), 2);
    EXPECT_EQ(form.files.at(0).field, QStringLiteral("custom_field_files[laudo]"));
    EXPECT_EQ(form.files.at(1).field, QStringLiteral("identity_document"));
    EXPECT_EQ(form.files.at(1).fileName, QStringLiteral("rosto.jpg"));
}
