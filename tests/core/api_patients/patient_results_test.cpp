// How the patient, record, file, medical-record and transcription calls read their replies, build their
// multipart forms, choose their time-outs and fail.

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/patient_file/medical_certificate_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_failure.h"
#include "core/api/transcription/transcription_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonDocument>

using namespace oravela;
using namespace oravela::tests;
using std::chrono::seconds;

namespace {

using PatientApiTest = ApiTest;

// These two files live at namespace scope so the lambdas in the case tables can use them without a
// capture. Their bytes and names differ, so a form that swaps the two, or pairs one file's name
// with the other's bytes, doesn't match the expected parts.
const PickedFile photo { "JPEGDATA", QStringLiteral("rosto.jpg") };
const PickedFile scan { "PDFDATA", QStringLiteral("rg.pdf") };
// Used both as the argument of a save and as the expected JSON body, so the whole object has to
// arrive with nothing added or dropped.
const QJsonObject anaLima { { "full_name", "Ana Lima" }, { "document", "123.456.789-09" } };
// A list of pairs keeps its order, which the form must follow. "laudo" comes before "foto" here,
// the reverse of alphabetical order, so a form that sorted its files by key would fail the
// comparison.
const QList<QPair<QString, PickedFile>> twoCustomFiles { { "laudo", scan }, { "foto", photo } };
// One file is enough to switch a patient save from JSON to a multipart form, and with it to the
// upload time-outs.
const QList<QPair<QString, PickedFile>> oneCustomFile { { "laudo", scan } };

// One call that unwraps a list from the reply object. Each row is run against three replies: the
// list under its key, no such key, and text under the key.
struct ListCase
{
    const char* what;
    EndpointCall call;
    const char* key;
    // Tells a missing key apart from a wrong type: true means a reply without the key reads as an
    // empty array, false means it is a shape error. Text under the key is a shape error either
    // way.
    bool absentIsEmpty;
};

// One call that unwraps a single object from the reply. It needs no flag for a missing key,
// because a reply without the key is a shape error for every row.
struct NestedCase
{
    const char* what;
    EndpointCall call;
    const char* key;
};

// One expected part of a multipart form. An empty fileName marks a plain field such as "payload";
// a file part carries the name of the picked file.
struct PartExpectation
{
    QString name;
    QString fileName;
    QByteArray body;
};

// One call with the request it must send. The parts are listed in sending order and compared by
// index, so moving a part in the form breaks the row even when its content is unchanged.
struct FormCase
{
    const char* what;
    EndpointCall call;
    const char* verb;
    const char* path;
    QList<PartExpectation> parts;
};

// One call with the time-outs and response kind it must be sent with, whatever the reply turns out
// to be.
struct OptionsCase
{
    const char* what;
    EndpointCall call;
    CallOptions options;
};

// The three limits share a type, so their order matters: connect, send, receive. For example,
// timeouts(seconds(15), seconds(180), seconds(180)) connects within 15 s and allows 180 s each
// way. The kind is Json unless a call expects raw bytes, as the comparison report does.
CallOptions timeouts(seconds connect, seconds send, seconds receive, ResponseKind kind = ResponseKind::Json)
{
    return { connect, send, receive, kind };
}

// The options a call was sent with, read from its failure.
CallOptions optionsOf(EndpointCall call, const ApiAreas& api)
{
    // The options are visible only through the failure, which keeps the request that caused it. A
    // caller must therefore set a failing answer first. Only RequestFailure is caught; another
    // exception leaves this function and ends the test that called it.
    try {
        waitForTask(call(api));
    } catch (const RequestFailure& failure) {
        return failure.request().options;
    }
    // Reached only when the call succeeded. The failure is recorded without stopping, and default
    // options are returned so that the caller's loop can go on to its next case.
    ADD_FAILURE() << "the call did not fail";
    return {};
}

} // namespace

// The key is part of each call's contract and often differs from the method's name: deleted
// patients come under "data", the sheet under "rows" and record access under "members".
TEST_F(PatientApiTest, ListsAreReadUnderTheirKeysAndOnlySomeMayBeAbsent)
{
    // The last column is true for partnerships, follow-ups, formularios and post-visits. For the
    // other rows a missing list has to surface as an error, so that a broken reply isn't shown as
    // an empty list.
    const ListCase cases[] = {
        { "patients", [](Api a) { return result(a.patients().getPatients()); }, "patients", false },
        { "latest", [](Api a) { return result(a.patients().getLatestPatients()); }, "patients", false },
        { "birthdays", [](Api a) { return result(a.patients().getPatientBirthdays(5)); }, "patients", false },
        { "deleted patients", [](Api a) { return result(a.patients().getDeletedPatients()); }, "data", false },
        { "partnerships", [](Api a) { return result(a.patients().getPatientPartnerships()); }, "partnerships", true },
        { "diary", [](Api a) { return result(a.patientRecords().getPatientDiary("7")); }, "entries", false },
        { "follow-ups", [](Api a) { return result(a.patientRecords().getPatientFollowUps("7")); }, "follow_ups", true },
        { "timeline", [](Api a) { return result(a.patientRecords().getPatientTimeline("7")); }, "events", false },
        { "insurance cards", [](Api a) { return result(a.patientRecords().getPatientInsuranceCards("7")); }, "cards",
            false },
        { "formularios", [](Api a) { return result(a.patientRecords().getPatientFormularios("7")); }, "formularios",
            true },
        { "post-visits", [](Api a) { return result(a.patientRecords().getPatientPostVisits("7")); }, "post_visits",
            true },
        { "budget history", [](Api a) { return result(a.patientBudgets().getBudgetEditHistory("7", "b1")); }, "history",
            false },
        { "budget trash", [](Api a) { return result(a.patientBudgets().getDeletedPatientBudgets("7")); }, "budgets",
            false },
        { "certificates", [](Api a) { return result(a.medicalCertificates().getMedicalCertificates("7")); },
            "certificates", false },
        { "photos", [](Api a) { return result(a.clinicalPhotos().getClinicalPhotos("7")); }, "photos", false },
        { "folders", [](Api a) { return result(a.clinicalPhotos().getClinicalPhotoFolders("7")); }, "folders", false },
        { "records", [](Api a) { return result(a.medicalRecords().getMedicalRecords("7")); }, "records", false },
        { "versions", [](Api a) { return result(a.medicalRecords().getMedicalRecordVersions("7", "r1")); }, "versions",
            false },
        { "sheet", [](Api a) { return result(a.medicalRecords().getMedicalRecordSheet("7")); }, "rows", false },
        { "record access", [](Api a) { return result(a.medicalRecords().getMedicalRecordAccess()); }, "members",
            false },
        { "sessions", [](Api a) { return result(a.transcriptions().getPatientTranscriptionSessions("7")); }, "sessions",
            false },
    };
    // A list with one element, so that a call returning an empty array for every reply can't pass
    // the first check.
    const QJsonArray one { QJsonObject { { "id", 1 } } };
    for (const ListCase& c : cases) {
        // The reply wraps the list under the row's key, and the call must return the bare list.
        // The designated initialisers have to follow the declaration order of the members: name,
        // call, answer, gives.
        expectCase({ .name = c.what,
            .call = c.call,
            .answer = FakeAnswer::json(QJsonObject { { c.key, one } }),
            .gives = returns(one) });
        // No answer is named here, so the default reply is used, which doesn't hold the key. This
        // is the one check whose outcome depends on absentIsEmpty.
        expectCase({ .name = c.what,
            .call = c.call,
            .gives = c.absentIsEmpty ? returns(QJsonArray()) : failsWithShapeError() });
        // Text where a list belongs fails for every row, including those that accept a missing
        // key: leniency covers absence, not a wrong type.
        expectCase({ .name = c.what,
            .call = c.call,
            .answer = FakeAnswer::json(QJsonObject { { c.key, "texto" } }),
            .gives = failsWithShapeError() });
    }
}

// These calls return the object found under one key and refuse a reply that lacks it.
TEST_F(PatientApiTest, SingleRecordsAreReadUnderTheirKeys)
{
    const NestedCase cases[] = {
        { "patient", [](Api a) { return result(a.patients().getPatient("7")); }, "patient" },
        { "document fields", [](Api a) { return result(a.patients().readPatientDocument(scan)); }, "fields" },
        { "general link", [](Api a) { return result(a.patients().getGeneralRegistrationLink()); }, "link" },
        { "individual link", [](Api a) { return result(a.patients().createPatientRegistrationLink({})); }, "link" },
        { "outreach flow", [](Api a) { return result(a.patients().savePatientOutreachSettings("cadastro", {})); },
            "flow" },
        { "partnership", [](Api a) { return result(a.patients().updatePatientPartnership("p1", {})); }, "partnership" },
        { "note", [](Api a) { return result(a.patientRecords().createPatientNote("7", "oi")); }, "note" },
        { "diary entry", [](Api a) { return result(a.patientRecords().updatePatientDiaryEntry("7", "e1", {})); },
            "entry" },
        { "card", [](Api a) { return result(a.patientRecords().createPatientInsuranceCard("7", {})); }, "card" },
        { "folder", [](Api a) { return result(a.clinicalPhotos().createClinicalPhotoFolder("7", {})); }, "folder" },
        { "record", [](Api a) { return result(a.medicalRecords().getMedicalRecord("7", "r1")); }, "record" },
        { "archived record", [](Api a) { return result(a.medicalRecords().archiveMedicalRecord("7", "r1", false)); },
            "record" },
    };
    // The same object is used wrapped and unwrapped below, so the wrapper key is the only
    // difference between the reply that passes and the one that fails.
    const QJsonObject record { { "id", "x" } };
    for (const NestedCase& c : cases) {
        expectCase({ .name = c.what,
            .call = c.call,
            .answer = FakeAnswer::json(QJsonObject { { c.key, record } }),
            .gives = returns(record) });
        // The bare record, {"id":"x"}, without its wrapper must fail. A call that fell back to the
        // whole reply when the key is missing would return this record and be caught here.
        expectCase(
            { .name = c.what, .call = c.call, .answer = FakeAnswer::json(record), .gives = failsWithShapeError() });
    }
}

// A page joins two values from the same reply, and they differ in strictness: the total may be
// missing, the rows may not.
TEST_F(PatientApiTest, PatientsPageCarriesTheTotal)
{
    // The total of 42 is far from the two rows sent, so a total worked out from the size of the
    // page would give 2 and fail.
    answerAll(FakeAnswer::json(QJsonObject {
        { "patients", QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject { { "id", 2 } } } }, { "total", 42 } }));
    const PatientPage page = waitForTask(api().patients().getPatientsPage(1, 20));
    EXPECT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.total, 42);

    // Without a "total" the page reports 0, and the call still succeeds.
    answerAll(FakeAnswer::json(QJsonObject { { "patients", QJsonArray() } }));
    EXPECT_EQ(waitForTask(api().patients().getPatientsPage(1, 20)).total, 0);

    // A total alone is no page: without "patients" the call throws instead of returning zero rows
    // with a total of 3.
    answerAll(FakeAnswer::json(QJsonObject { { "total", 3 } }));
    EXPECT_THROW(waitForTask(api().patients().getPatientsPage(1, 20)), ResponseTypeError);
}

// Each call here has its own idea of "nothing": a null for a single optional object, an empty
// object for a map, and an empty object again for filters of the wrong type.
TEST_F(PatientApiTest, OptionalAndLenientRepliesGiveNothingOrEmpty)
{
    const EndpointCall automation = [](Api a) { return result(a.patientRecords().getActivePatientAutomation("7")); };
    // The id is returned as text even though the reply holds a number: {"result":{"id":42}} gives
    // "42". An empty reply gives null, not an empty string.
    const EndpointCall textResult
        = [](Api a) { return result(a.patientExams().createExamTextResult("7", "t1", "Hb 13")); };
    const EndpointCall preferences = [](Api a) { return result(a.medicalRecords().getRecordFilterPreferences()); };
    // Saving a preference reads the filters back from its reply with the same leniency as loading
    // them, so both calls are run against the null and the text replies.
    const EndpointCall savedPreference
        = [](Api a) { return result(a.medicalRecords().saveRecordFilterPreference("historico", true)); };
    const QJsonObject saved { { "historico", QJsonObject { { "only_mine", true } } } };
    // A null and a text under "filters" both read as an empty object. The automation is stricter:
    // null is accepted there, but a number in place of the map is a shape error.
    const QJsonObject nullFilters { { "filters", QJsonValue::Null } };
    const QJsonObject textFilters { { "filters", "x" } };
    // The empty replies have status 200 and no body at all, which differs from a JSON object
    // without the key. The completeness and preview calls must turn that into an empty object and
    // not fail on parsing.
    expectCases({
        { .name = "no automation", .call = automation, .gives = returns(QJsonValue::Null) },
        { .name = "null automation",
            .call = automation,
            .answer = FakeAnswer::json(QJsonObject { { "automation", QJsonValue::Null } }),
            .gives = returns(QJsonValue::Null) },
        { .name = "an automation",
            .call = automation,
            .answer = FakeAnswer::json(QJsonObject { { "automation", QJsonObject { { "id", 4 } } } }),
            .gives = returns(QJsonObject { { "id", 4 } }) },
        { .name = "an automation that is not a map",
            .call = automation,
            .answer = FakeAnswer::json(QJsonObject { { "automation", 4 } }),
            .gives = failsWithShapeError() },
        { .name = "completeness of an empty reply",
            .call = [](Api a) { return result(a.patientExams().examCompleteness("7", "a1")); },
            .answer = FakeAnswer::empty(200),
            .gives = returns(QJsonObject()) },
        { .name = "comparison preview of an empty reply",
            .call = [](Api a) { return result(a.patientExams().previewExamComparison("7", "t1")); },
            .answer = FakeAnswer::empty(200),
            .gives = returns(QJsonObject()) },
        { .name = "text result of an empty reply",
            .call = textResult,
            .answer = FakeAnswer::empty(200),
            .gives = returns(QJsonValue::Null) },
        { .name = "text result id as text",
            .call = textResult,
            .answer = FakeAnswer::json(QJsonObject { { "result", QJsonObject { { "id", 42 } } } }),
            .gives = returns("42") },
        { .name = "null filters",
            .call = preferences,
            .answer = FakeAnswer::json(nullFilters),
            .gives = returns(QJsonObject()) },
        { .name = "null filters saved",
            .call = savedPreference,
            .answer = FakeAnswer::json(nullFilters),
            .gives = returns(QJsonObject()) },
        { .name = "filters as text",
            .call = preferences,
            .answer = FakeAnswer::json(textFilters),
            .gives = returns(QJsonObject()) },
        { .name = "filters as text saved",
            .call = savedPreference,
            .answer = FakeAnswer::json(textFilters),
            .gives = returns(QJsonObject()) },
        { .name = "saved filters",
            .call = preferences,
            .answer = FakeAnswer::json(QJsonObject { { "filters", saved } }),
            .gives = returns(saved) },
    });
}

// Each call has its own fallback for a missing value: a fixed sentence, an empty text or the
// number 0. The consultation chat has none and fails, since its reply text is the whole result.
TEST_F(PatientApiTest, TextsAndCountsFallBackWhenMissing)
{
    const EndpointCall sentRecord
        = [](Api a) { return result(a.medicalRecords().sendMedicalRecord("7", "r1", "whatsapp")); };
    const EndpointCall voiceNote = [](Api a) { return result(a.transcriptions().transcribeVoiceNote(photo)); };
    const EndpointCall examText = [](Api a) { return result(a.patientExams().extractExamText("7", scan)); };
    const EndpointCall statusCount = [](Api a) { return result(a.patients().bulkPatientStatus({}, "Ativo")); };
    const EndpointCall consultation
        = [](Api a) { return result(a.transcriptions().chatConsultationAi("7", {}, "oi")); };
    // One reply serves four calls, each of which must pick its own key: "message", "text",
    // "updated" or "reply". A call that reads a neighbour's key returns a visibly different value.
    const FakeAnswer full = FakeAnswer::json(QJsonObject {
        { "message", "Enviado por WhatsApp." }, { "text", "olá" }, { "updated", 5 }, { "reply", "Tudo certo." } });
    // The first five cases name no answer and so run on a reply without the keys; the rest use the
    // full reply.
    expectCases({
        { .name = "record sent without a message", .call = sentRecord, .gives = returns("Registro enviado.") },
        { .name = "voice note without text", .call = voiceNote, .gives = returns("") },
        { .name = "exam without text", .call = examText, .gives = returns("") },
        { .name = "status change without a count", .call = statusCount, .gives = returns(0) },
        { .name = "consultation chat without a reply", .call = consultation, .gives = failsWithShapeError() },
        { .name = "record sent", .call = sentRecord, .answer = full, .gives = returns("Enviado por WhatsApp.") },
        { .name = "voice note", .call = voiceNote, .answer = full, .gives = returns("olá") },
        { .name = "status change", .call = statusCount, .answer = full, .gives = returns(5) },
        { .name = "consultation chat", .call = consultation, .answer = full, .gives = returns("Tudo certo.") },
    });
}

// These calls reshape the reply instead of handing it on, so that code using the result finds the
// same keys each time.
TEST_F(PatientApiTest, CompositeRepliesAreNormalised)
{
    const EndpointCall outreach = [](Api a) { return result(a.patients().getPatientOutreachSettings()); };
    const EndpointCall catalog = [](Api a) { return result(a.medicalRecords().getMedicalRecordProcedureCatalog()); };
    // Three shapes of flow: a map without "config", a value that isn't a map, and a complete map.
    // Together they cover what the reading has to add, replace and leave alone.
    const QJsonObject flows {
        { "cadastro", QJsonObject { { "enabled", true } } },
        { "aniversario", 3 },
        { "documentos", QJsonObject { { "enabled", false }, { "config", QJsonObject { { "dias", 2 } } } } },
    };
    // What the flows above become. "cadastro" gains an empty config, "aniversario" turns from 3
    // into a bare empty object with neither "enabled" nor "config", and "documentos" stays as it
    // was.
    const QJsonObject normalised {
        { "cadastro", QJsonObject { { "enabled", true }, { "config", QJsonObject() } } },
        { "aniversario", QJsonObject() },
        { "documentos", QJsonObject { { "enabled", false }, { "config", QJsonObject { { "dias", 2 } } } } },
    };
    const QJsonArray categories { QJsonObject { { "id", 1 } } };
    // Two composites treat missing lists in opposite ways: field settings fill in two empty
    // arrays, while the catalogue fails. When both of its lists are present, the catalogue returns
    // just those two, so "extra" is dropped and an empty "procedures" is kept.
    expectCases({
        { .name = "field settings default to empty lists",
            .call = [](Api a) { return result(a.patients().getPatientFieldSettings()); },
            .gives = returns(QJsonObject { { "fields", QJsonArray() }, { "custom_fields", QJsonArray() } }) },
        { .name = "outreach without flows", .call = outreach, .gives = returns(QJsonObject()) },
        { .name = "catalogue without lists", .call = catalog, .gives = failsWithShapeError() },
        { .name = "outreach flows",
            .call = outreach,
            .answer = FakeAnswer::json(QJsonObject { { "flows", flows } }),
            .gives = returns(normalised) },
        { .name = "catalogue keeps its two lists",
            .call = catalog,
            .answer = FakeAnswer::json(
                QJsonObject { { "categories", categories }, { "procedures", QJsonArray() }, { "extra", 1 } }),
            .gives = returns(QJsonObject { { "categories", categories }, { "procedures", QJsonArray() } }) },
    });
}

// The presence of files decides the format, and the presence of an id decides between creating and
// updating. The two choices are independent, so the four combinations are checked.
TEST_F(PatientApiTest, PatientSaveIsJsonWithoutFilesAndMultipartWithThem)
{
    // With neither id nor files, the save is a POST to the collection with the patient itself as
    // the body, not wrapped in "payload".
    RecordedRequest request = sent([](Api api) { return result(api.patients().savePatientRegistration(anaLima)); });
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/patients");
    EXPECT_EQ(request.json(), QJsonValue(anaLima));

    // An id without files gives a real PUT on that patient. An empty list and std::nullopt both
    // have to count as "no files" for the body to stay JSON.
    request = sent([](Api api) {
        return result(api.patients().savePatientRegistration(anaLima, {}, std::nullopt, QStringLiteral("5")));
    });
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.path, "/v1/patients/5");
    EXPECT_EQ(request.json(), QJsonValue(anaLima));

    const FormCase cases[] = {
        { "an existing patient with only an identity document",
            [](Api a) {
                // Updating with a file is sent as a POST, and the intended PUT travels in the
                // "_method" field. The identity document alone is enough to cause this. The
                // payload must be compact JSON text, since the part bodies are compared character
                // by character.
                return result(a.patients().savePatientRegistration(
                    { { "full_name", "Ana Lima" } }, {}, scan, QStringLiteral("5")));
            },
            "POST", "/v1/patients/5",
            { { "payload", "", R"({"full_name":"Ana Lima"})" }, { "_method", "", "PUT" },
                { "identity_document", "rg.pdf", "PDFDATA" } } },
        { "a new patient with custom-field files, in the given order",
            [](Api a) {
                // A new patient needs no "_method" field, as POST is already the right verb. Each
                // file's key goes into the brackets of the field name, so "laudo" gives
                // custom_field_files[laudo].
                return result(a.patients().savePatientRegistration({ { "full_name", "Ana Lima" } }, twoCustomFiles));
            },
            "POST", "/v1/patients",
            { { "payload", "", R"({"full_name":"Ana Lima"})" }, { "custom_field_files[laudo]", "rg.pdf", "PDFDATA" },
                { "custom_field_files[foto]", "rosto.jpg", "JPEGDATA" } } },
        { "photo", [](Api api) { return result(api.patients().uploadPatientPhoto("5", photo)); }, "POST",
            "/v1/patients/5/photo", { { "photo", "rosto.jpg", "JPEGDATA" } } },
        { "document reading", [](Api api) { return result(api.patients().readPatientDocument(scan)); }, "POST",
            "/v1/patients/read-document", { { "file", "rg.pdf", "PDFDATA" } } },
        { "import",
            [](Api api) {
                return result(api.patients().importPatientsCsv(PickedFile { "a;b", "pacientes.csv" }));
            },
            "POST", "/v1/patients/import", { { "file", "pacientes.csv", "a;b" } } },
        { "signed contract",
            [](Api api) {
                // The date is sent as ISO text with padded month and day: QDate(2026, 3, 5)
                // becomes "2026-03-05". This field goes before the file.
                return result(api.patientContracts().uploadSignedContract("5", "c1", scan, QDate(2026, 3, 5)));
            },
            "POST", "/v1/patients/5/contracts/c1/upload-signed",
            { { "signed_on", "", "2026-03-05" }, { "document", "rg.pdf", "PDFDATA" } } },
        { "exam text", [](Api api) { return result(api.patientExams().extractExamText("5", scan)); }, "POST",
            "/v1/patients/5/exams/extract-text", { { "file", "rg.pdf", "PDFDATA" } } },
        { "voice note",
            [](Api api) {
                return result(api.transcriptions().transcribeVoiceNote(PickedFile { "OGG", "nota.ogg" }));
            },
            "POST", "/v1/voice-notes/transcribe", { { "file", "nota.ogg", "OGG" } } },
    };
    for (const FormCase& c : cases) {
        // The trace adds the row's name to failure messages, because the checks below are the same
        // source lines for every row.
        SCOPED_TRACE(c.what);
        request = sent(c.call);
        EXPECT_EQ(request.method.toStdString(), c.verb);
        EXPECT_EQ(request.path.toStdString(), c.path);
        // ASSERT, not EXPECT: the loop below indexes both lists by the expected count, and would
        // read past the end of request.parts if fewer parts were sent. A mismatch ends the whole
        // test, so later rows aren't run.
        ASSERT_EQ(request.parts.size(), c.parts.size());
        for (qsizetype i = 0; i < c.parts.size(); ++i) {
            SCOPED_TRACE(c.parts.at(i).name.toStdString());
            EXPECT_EQ(request.parts.at(i).name, c.parts.at(i).name);
            EXPECT_EQ(request.parts.at(i).fileName, c.parts.at(i).fileName);
            EXPECT_EQ(request.parts.at(i).body.toStdString(), c.parts.at(i).body.toStdString());
        }
    }
}

// Time-outs belong to the call and not to its body format. Photo and signed contract send files
// yet keep the standard limits, while a patient save moves to the upload limits as soon as it has
// a file.
TEST_F(PatientApiTest, LongCallsCarryTheirOwnTimeouts)
{
    // Among the transcription session calls, transcribe, duplicate, trim and chat get 1800 s to
    // send and to receive, whereas split and finalize stay on the standard options. The comparison
    // report shares its limits with the preview but asks for bytes, so its response kind is
    // checked too.
    const OptionsCase cases[] = {
        { "save without files",
            [](Api api) {
                // The id and the empty file arguments select the plain JSON save, the counterpart
                // of the next row, where one custom file changes the expected options.
                return result(api.patients().savePatientRegistration({}, {}, std::nullopt, QStringLiteral("5")));
            },
            CallOptions::standard() },
        { "save with files", [](Api a) { return result(a.patients().savePatientRegistration({}, oneCustomFile)); },
            CallOptions::upload() },
        { "photo", [](Api api) { return result(api.patients().uploadPatientPhoto("5", photo)); },
            CallOptions::standard() },
        { "document reading", [](Api api) { return result(api.patients().readPatientDocument(scan)); },
            timeouts(seconds(180), seconds(600), seconds(360)) },
        { "import", [](Api api) { return result(api.patients().importPatientsCsv(scan)); }, CallOptions::upload() },
        { "export", [](Api api) { return result(api.patients().exportPatients({}, "full_name", "asc")); },
            CallOptions::pdf() },
        { "signed contract upload",
            [](Api api) {
                return result(api.patientContracts().uploadSignedContract("5", "c1", scan, QDate(2026, 3, 5)));
            },
            CallOptions::standard() },
        { "cloud signing", [](Api api) { return result(api.patientContracts().signPatientContractBirdId("c1", "5")); },
            timeouts(seconds(180), seconds(180), seconds(180)) },
        { "exam text", [](Api api) { return result(api.patientExams().extractExamText("5", scan)); },
            timeouts(seconds(15), seconds(180), seconds(180)) },
        { "exam completeness", [](Api api) { return result(api.patientExams().examCompleteness("5", "a1", "unlink")); },
            timeouts(seconds(15), seconds(180), seconds(180)) },
        { "comparison preview", [](Api api) { return result(api.patientExams().previewExamComparison("5", "t1")); },
            timeouts(seconds(15), seconds(300), seconds(300)) },
        { "comparison report", [](Api api) { return result(api.patientExams().compareExamsByAi("5", "t1", "table")); },
            timeouts(seconds(15), seconds(300), seconds(300), ResponseKind::Bytes) },
        { "voice note", [](Api api) { return result(api.transcriptions().transcribeVoiceNote(photo)); },
            timeouts(seconds(15), seconds(0), seconds(90)) },
        { "transcribe",
            [](Api api) { return result(api.transcriptions().transcribePatientTranscriptionSession("5", "s1")); },
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "duplicate",
            [](Api api) { return result(api.transcriptions().duplicatePatientTranscriptionSession("5", "s1")); },
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "trim", [](Api api) { return result(api.transcriptions().trimPatientTranscriptionSession("5", "s1", {})); },
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "session chat",
            [](Api api) { return result(api.transcriptions().chatTranscriptionSessionAi("5", "s1", "oi")); },
            timeouts(seconds(180), seconds(1800), seconds(1800)) },
        { "split",
            [](Api api) { return result(api.transcriptions().splitPatientTranscriptionSession("5", "s1", "f2")); },
            CallOptions::standard() },
        { "finalize",
            [](Api api) { return result(api.transcriptions().finalizePatientTranscriptionSession("5", "s1", {})); },
            CallOptions::standard() },
    };
    // Every call has to fail, because optionsOf reads the options from the failure. A successful
    // reply would be reported there as "the call did not fail".
    answerAll(FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing inside EXPECT_TRUE prints no differing limits on a mismatch, so the trace
        // above is what identifies the call.
        EXPECT_TRUE(optionsOf(c.call, api()) == c.options);
    }
}

// Both groups return the reply's bytes unchanged on success and differ only in how they fail: the
// PDF calls give a plain failure, the exports keep the status of the reply.
TEST_F(PatientApiTest, PdfFailuresBecomePlainWhileExportFailuresPassThrough)
{
    // Documents fetched for one patient. Their callers can't tell a 404 from another status by the
    // failure they receive.
    const EndpointCall pdfs[] = {
        [](Api a) { return result(a.patients().getWristbandPdf("7")); },
        [](Api a) { return result(a.patientRecords().getPatientFormularioPdf("7", "f1")); },
        [](Api a) { return result(a.patientContracts().getPatientContractPdf("7", "c1")); },
        [](Api a) { return result(a.medicalCertificates().getMedicalCertificatePdf("7", "m1")); },
        [](Api a) { return result(a.medicalRecords().getMedicalRecordPdf("7", "r1")); },
        [](Api a) { return result(a.medicalRecords().getMedicalRecordHistoryPdf("7")); },
    };
    // Generated files whose failure reaches the caller as it came. The order matters: the
    // empty-export check below picks the birthday export by its index, 1.
    const EndpointCall exports[] = {
        [](Api a) { return result(a.patients().exportPatients({}, "full_name", "asc")); },
        [](Api a) { return result(a.patients().exportPatientBirthdays(3)); },
        [](Api a) { return result(a.patientExams().compareExamsByAi("7", "t1", "chart")); },
    };
    // The text only has to come back byte for byte. The same reply serves both groups, so an
    // export is not tied to a content type of its own here.
    const FakeAnswer pdf = FakeAnswer::text("%PDF-1.7 bytes", 200, "application/pdf");
    for (const EndpointCall call : pdfs) {
        expectCase({ .name = "pdf", .call = call, .answer = pdf, .gives = returns("%PDF-1.7 bytes") });
        expectCase({ .name = "missing pdf", .call = call, .answer = FakeAnswer::empty(404), .gives = failsPlainly() });
    }
    for (const EndpointCall call : exports) {
        expectCase({ .name = "export", .call = call, .answer = pdf, .gives = returns("%PDF-1.7 bytes") });
        // The status must survive: a 500 reply gives a failure that still says 500.
        expectCase({ .name = "failed export",
            .call = call,
            .answer = FakeAnswer::json(QJsonObject { { "message", "Falha ao gerar." } }, 500),
            .gives = failsWithStatus(500) });
    }
    // An empty body with status 204 is a success for an export and gives empty bytes, not a
    // failure.
    expectCase(
        { .name = "an empty export", .call = exports[1], .answer = FakeAnswer::empty(204), .gives = returns("") });
}

// Checks the form builder directly, without sending a request. It is given no id, so its form has
// a single field; the "_method" of an update isn't part of it.
TEST_F(PatientApiTest, RegistrationBodyHoldsThePayloadAsJsonText)
{
    const MultipartForm form = PatientApi::patientRegistrationBody(
        QJsonObject { { "full_name", "Ana" }, { "custom_fields", QJsonObject { { "cor", "azul" } } } },
        { { "laudo", scan } }, photo);
    // The sizes are asserted before first() and at() are used, since both need an element to be
    // there.
    ASSERT_EQ(form.fields.size(), 1);
    EXPECT_EQ(form.fields.first().first, QStringLiteral("payload"));
    // The payload is parsed and written again before comparing, so spacing in the text doesn't
    // matter. QJsonObject keeps its keys sorted, which is why "custom_fields" comes first here
    // although "full_name" was given first.
    EXPECT_EQ(jsonText(QJsonDocument::fromJson(form.fields.first().second.toUtf8()).object()),
        R"({"custom_fields":{"cor":"azul"},"full_name":"Ana"})");
    // Custom-field files come first and the identity document last. The photo is passed as the
    // identity document, so its name, rosto.jpg, shows that the field name comes from the
    // argument's role and the file name from the picked file.
    ASSERT_EQ(form.files.size(), 2);
    EXPECT_EQ(form.files.at(0).field, QStringLiteral("custom_field_files[laudo]"));
    EXPECT_EQ(form.files.at(1).field, QStringLiteral("identity_document"));
    EXPECT_EQ(form.files.at(1).fileName, QStringLiteral("rosto.jpg"));
}
