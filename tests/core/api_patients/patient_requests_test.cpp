// What the patient, record, file, medical-record and transcription calls send: verb, path, query, body.

#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/patient_file/medical_certificate_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/transcription/transcription_api.h"

#include "endpoint_cases.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

using PatientApiTest = ApiTest;

// Shared by the page query and the bulk status body, which write the same filters in two forms. A
// new filter added here changes what both of those cases must expect.
PatientFilters everyFilter()
{
    PatientFilters filters;
    // The accent shows how text beyond ASCII travels. The expected query and the expected JSON
    // both hold it in readable form, not percent-encoded.
    filters.q = QStringLiteral("João");
    // Neither use of these filters expects this flag to be sent: the page query and the bulk body
    // both leave out is_active. The export case, which uses activeOnly(), is the one that keeps
    // it.
    filters.isActive = true;
    filters.status = QStringLiteral("Ativo");
    // Two tags are needed to tell a list from a single value. The query repeats the key, as
    // tags[]=VIP&tags[]=Retorno, while the JSON body holds one list, ["VIP","Retorno"].
    filters.tags = { QStringLiteral("VIP"), QStringLiteral("Retorno") };
    // Stays a string in the JSON body, "3", unlike the two ages below, which go out as the numbers
    // 18 and 29.
    filters.responsibleUserId = QStringLiteral("3");
    filters.gender = QStringLiteral("female");
    filters.ageMin = 18;
    filters.ageMax = 29;
    filters.lastAppointment = QStringLiteral("last_30");
    // These dates are already text and are sent as they stand, whereas the note filters further
    // down hold QDate values that have to be formatted.
    filters.createdFrom = QStringLiteral("2026-01-01");
    filters.createdTo = QStringLiteral("2026-01-31");
    return filters;
}

// Sets the active flag and nothing else, so the export query can show that the flag survives there
// as is_active=1, although the page query drops it.
PatientFilters activeOnly()
{
    PatientFilters filters;
    filters.isActive = true;
    return filters;
}

// Options for the plain patient list, which takes its search text as a separate argument and has
// its own type for flag and sorting.
PatientListOptions inactiveByName()
{
    PatientListOptions options;
    // False is a value to send, not the absence of one: the query must hold is_active=0. Code that
    // tested the flag's value instead of whether it was set would lose it.
    options.isActive = false;
    options.sort = QStringLiteral("full_name");
    options.order = QStringLiteral("asc");
    return options;
}

// Cuts only the beginning and names no stored file, so the body must hold start_seconds and no
// other key.
TranscriptionTrim trimFromStart()
{
    TranscriptionTrim trim;
    // Zero must not be taken for "not given". It is still sent, and JSON has a single number type,
    // so 0.0 matches the expected 0.
    trim.startSeconds = 0.0;
    return trim;
}

// Names a stored file for each end, so the kept part may begin in one file and finish in another:
// from 2.5 seconds in f1 to 40 seconds in f3.
TranscriptionTrim trimBothEnds()
{
    TranscriptionTrim trim;
    trim.startStoredFileId = QStringLiteral("f1");
    trim.startSeconds = 2.5;
    trim.endStoredFileId = QStringLiteral("f3");
    trim.endSeconds = 40.0;
    return trim;
}

// Fills in each filter that the notes case expects in its query. Called without filters,
// getPatientNotes sends no query at all, not even include_archived=0.
PatientNoteFilters everyNoteFilter()
{
    PatientNoteFilters filters;
    filters.includeArchived = true;
    filters.tagId = QStringLiteral("t1");
    filters.authorId = QStringLiteral("u2");
    // A QDate has no text form of its own; the call must write it as 2026-03-01, with the zeros
    // that pad month and day, whatever the locale.
    filters.from = QDate(2026, 3, 1);
    filters.to = QDate(2026, 3, 31);
    return filters;
}

// Holds the part of the preference that the caller passes as one value. The screen name and the
// only_mine flag are separate arguments of saveRecordFilterPreference, and the body joins them all
// at one level.
RecordFilterPreference historyPreference()
{
    RecordFilterPreference preference;
    preference.subTab = QStringLiteral("evolucoes");
    preference.recordTypes = QStringList { QStringLiteral("evolucao") };
    return preference;
}

// The create call sends this object as the whole body, while the registration link nests it under
// "patient" beside a type. It lives at namespace scope, so the lambdas can use it without
// capturing it.
const QJsonObject somePatient { { "full_name", "Ana Lima" } };

} // namespace

// Each row gives a label, the call, and the verb and path it must produce, followed by the query
// and the body where there are any. A row with a body but no query passes "" to keep the body in
// its place. A body of {} is not the same as none: the app invite sends an empty object, while
// approving a deletion request sends nothing.
TEST_F(PatientApiTest, PatientCallsSendTheirRequests)
{
    // Several calls send values that their caller never passes, and these are pinned here:
    // getLatestPatients asks for active patients, newest first, with a limit of 8, and
    // mergePatients adds confirmed_same_person. The form of a flag also depends on the endpoint:
    // is_active is written as 0 or 1, only_active as the word true.
    expectCases({
        { "get", [](Api api) { return result(api.patients().getPatient("7")); }, "GET", "/v1/patients/7" },
        { "create", [](Api api) { return result(api.patients().createPatient(somePatient)); }, "POST", "/v1/patients",
            "", R"({"full_name":"Ana Lima"})" },
        { "update",
            [](Api api) {
                // A partial update: the body holds the one changed field, and nothing is filled in
                // from the rest of the patient.
                return result(api.patients().updatePatient("7", QJsonObject { { "is_active", false } }));
            },
            "PUT", "/v1/patients/7", "", R"({"is_active":false})" },
        { "list: empty search is left out, false active flag is 0",
            [](Api api) { return result(api.patients().getPatients(QString(), inactiveByName())); }, "GET",
            "/v1/patients", "is_active=0&sort=full_name&order=asc&fields=list" },
        { "list: search only", [](Api api) { return result(api.patients().getPatients(QStringLiteral("ana"))); }, "GET",
            "/v1/patients", "q=ana&fields=list" },
        { "page: filter map without the active flag, tags last",
            [](Api api) {
                // The query follows a fixed order: the single filters, then the tags, then sort
                // and order, then fields=list, and the page numbers last. The expected text is two
                // adjacent literals that the compiler joins, so the second one has to begin with
                // its own "&".
                return result(api.patients().getPatientsPage(
                    2, 20, everyFilter(), QStringLiteral("created_at"), QStringLiteral("desc")));
            },
            "GET", "/v1/patients",
            "q=João&status=Ativo&responsible_user_id=3&gender=female&age_min=18&age_max=29&last_appointment=last_30"
            "&created_from=2026-01-01&created_to=2026-01-31&tags[]=VIP&tags[]=Retorno&sort=created_at&order=desc"
            "&fields=list&page=2&per_page=20" },
        { "page: no filters", [](Api api) { return result(api.patients().getPatientsPage(1, 20)); }, "GET",
            "/v1/patients", "fields=list&page=1&per_page=20" },
        { "latest", [](Api api) { return result(api.patients().getLatestPatients()); }, "GET", "/v1/patients",
            "is_active=1&sort=created_at&order=desc&fields=list&limit=8" },
        { "export keeps the active flag and always sends the order",
            [](Api api) {
                // The export differs from the page query in two ways: it keeps is_active, and it
                // has neither fields=list nor page numbers, since it covers the whole selection.
                return result(
                    api.patients().exportPatients(activeOnly(), QStringLiteral("full_name"), QStringLiteral("asc")));
            },
            "GET", "/v1/patients/export", "is_active=1&sort=full_name&order=asc" },
        { "bulk status: tags as a JSON list, no active flag",
            [](Api api) { return result(api.patients().bulkPatientStatus(everyFilter(), "Inativo")); }, "POST",
            "/v1/patients/bulk-status", "",
            R"({"q":"João","status":"Ativo","tags":["VIP","Retorno"],"responsible_user_id":"3","gender":"female",
             "age_min":18,"age_max":29,"last_appointment":"last_30","created_from":"2026-01-01",
             "created_to":"2026-01-31","status_to":"Inativo"})" },
        { "birthdays", [](Api api) { return result(api.patients().getPatientBirthdays(3)); }, "GET",
            "/v1/patients/birthdays", "scope=month&month=3" },
        { "birthdays export", [](Api api) { return result(api.patients().exportPatientBirthdays(12)); }, "GET",
            "/v1/patients/birthdays/export", "scope=month&month=12" },
        { "wristband names its template template_id",
            [](Api api) { return result(api.patients().getWristbandPdf("7", QStringLiteral("9"))); }, "GET",
            "/v1/patients/7/wristband-pdf", "template_id=9" },
        { "app invite sends an empty object", [](Api api) { return result(api.patients().invitePatientToApp("7")); },
            "POST", "/v1/patients/7/app-invite", "", "{}" },
        { "general link", [](Api api) { return result(api.patients().getGeneralRegistrationLink()); }, "GET",
            "/v1/patients/registration-links/general" },
        { "individual link", [](Api api) { return result(api.patients().createPatientRegistrationLink(somePatient)); },
            "POST", "/v1/patients/registration-links", "",
            R"({"type":"individual","patient":{"full_name":"Ana Lima"}})" },
        { "merge preview", [](Api api) { return result(api.patients().previewPatientMerge("7", "8")); }, "POST",
            "/v1/patients/7/merge-preview", "", R"({"source_patient_id":"8"})" },
        { "merge", [](Api api) { return result(api.patients().mergePatients("7", "8", "tok")); }, "POST",
            "/v1/patients/7/merge", "",
            R"({"source_patient_id":"8","preview_token":"tok","confirmed_same_person":true})" },
        { "deletion request", [](Api api) { return result(api.patients().requestPatientDeletion("7", "duplicado")); },
            "POST", "/v1/patients/7/deletion-requests", "", R"({"reason":"duplicado"})" },
        { "approve has no body", [](Api api) { return result(api.patients().approvePatientDeletionRequest("r1")); },
            "POST", "/v1/patient-deletion-requests/r1/approve" },
        { "deny", [](Api api) { return result(api.patients().denyPatientDeletionRequest("r1")); }, "POST",
            "/v1/patient-deletion-requests/r1/deny" },
        { "deleted", [](Api api) { return result(api.patients().getDeletedPatients()); }, "GET",
            "/v1/deleted-patients" },
        { "restore deleted", [](Api api) { return result(api.patients().restoreDeletedPatient("d4")); }, "POST",
            "/v1/deleted-patients/d4/restore" },
        { "remove photo", [](Api api) { return result(api.patients().removePatientPhoto("7")); }, "DELETE",
            "/v1/patients/7/photo" },
        { "field settings",
            [](Api api) {
                // The second list is empty and is still sent, as custom_fields: []. Both lists are
                // thus present in the body even when one of them has nothing in it.
                return result(api.patients().savePatientFieldSettings({ QJsonObject { { "key", "rg" } } }, {}));
            },
            "PUT", "/v1/patient-field-settings", "", R"({"fields":[{"key":"rg"}],"custom_fields":[]})" },
        { "outreach flow",
            [](Api api) {
                // The name of the flow goes into the path, and the settings object alone becomes
                // the body, without a wrapper around it.
                return result(
                    api.patients().savePatientOutreachSettings("aniversario", QJsonObject { { "enabled", true } }));
            },
            "PUT", "/v1/patient-outreach-settings/aniversario", "", R"({"enabled":true})" },
        { "partnerships: all", [](Api api) { return result(api.patients().getPatientPartnerships()); }, "GET",
            "/v1/patient-partnerships" },
        { "partnerships: only active as the word true",
            [](Api api) { return result(api.patients().getPatientPartnerships(true)); }, "GET",
            "/v1/patient-partnerships", "only_active=true" },
        { "delete partnership", [](Api api) { return result(api.patients().deletePatientPartnership("p2")); }, "DELETE",
            "/v1/patient-partnerships/p2" },
    });
}

// Covers the calls of the patient record. Take care with the verbs here: resolving a follow-up is
// a PATCH, while the reminder group and the record access are replaced with PUT.
TEST_F(PatientApiTest, RecordPanelCallsSendTheirRequests)
{
    // An absent value has two forms in these requests. Where it means "clear this", as with the
    // reminder group, nullopt is sent as an explicit null; where it means "not asked", as with the
    // note filters, the key is left out. Sending {} to unlink the group would not say what is to
    // be cleared.
    expectCases({
        { "notes: nothing asked sends no query",
            [](Api api) { return result(api.patientRecords().getPatientNotes("7")); }, "GET", "/v1/patients/7/notes" },
        { "notes: every filter, dates as yyyy-MM-dd",
            [](Api api) { return result(api.patientRecords().getPatientNotes("7", everyNoteFilter())); }, "GET",
            "/v1/patients/7/notes", "include_archived=1&tag_id=t1&author_id=u2&from=2026-03-01&to=2026-03-31" },
        { "new note",
            [](Api api) {
                // The note's HTML goes into the body unchanged; neither its tags nor the # of the
                // colour is escaped.
                return result(api.patientRecords().createPatientNote("7", "<p>oi</p>", QStringLiteral("#fff")));
            },
            "POST", "/v1/patients/7/notes", "", R"({"body":"<p>oi</p>","color":"#fff"})" },
        { "diary has no query", [](Api api) { return result(api.patientRecords().getPatientDiary("7")); }, "GET",
            "/v1/patients/7/diary" },
        { "diary entry",
            [](Api api) { return result(api.patientRecords().createPatientDiaryEntry("7", "dormiu bem")); }, "POST",
            "/v1/patients/7/diary", "", R"({"body":"dormiu bem"})" },
        { "resolving a follow-up is a PATCH",
            [](Api api) { return result(api.patientRecords().resolvePatientFollowUp("7", "f1", false)); }, "PATCH",
            "/v1/patients/7/follow-ups/f1", "", R"({"resolved":false})" },
        { "health: type then days",
            [](Api api) { return result(api.patientRecords().patientHealth("7", 30, "steps")); }, "GET",
            "/v1/patients/7/health", "type=steps&days=30" },
        { "credit",
            [](Api api) {
                // The outer braces build the list and the inner object is its single allocation.
                // The call wraps that list under "allocations", and the amount stays a whole
                // number of cents, so 500 is sent as 500.
                return result(api.patientRecords().applyPatientCredit(
                    "7", { QJsonObject { { "entry_id", "e1" }, { "amount_cents", 500 } } }));
            },
            "POST", "/v1/patients/7/credit/apply", "", R"({"allocations":[{"entry_id":"e1","amount_cents":500}]})" },
        { "unlinking the reminder group sends null",
            [](Api api) { return result(api.patientRecords().updatePatientReminderGroup("7", std::nullopt)); }, "PUT",
            "/v1/patients/7/reminder-group", "", R"({"conversation_id":null})" },
        { "automation of charging",
            [](Api api) { return result(api.patientRecords().getActivePatientAutomation("7")); }, "GET",
            "/v1/patients/7/automations", "type=cobranca" },
        { "start automation", [](Api api) { return result(api.patientRecords().startPatientAutomation("7")); }, "POST",
            "/v1/patients/7/automations", "", R"({"type":"cobranca"})" },
        { "form pdf",
            [](Api api) {
                // The template goes out here as print_template_id, whereas the wristband PDF calls
                // it template_id. The two names are not interchangeable, so a shared helper would
                // need the key as a parameter.
                return result(api.patientRecords().getPatientFormularioPdf("7", "f9", QStringLiteral("t2")));
            },
            "GET", "/v1/patients/7/formularios/f9/pdf", "print_template_id=t2" },
        { "form delivery",
            [](Api api) { return result(api.patientRecords().registerFormDelivery("7", "whatsapp", "f9")); }, "POST",
            "/v1/patients/7/form-deliveries", "", R"({"form_id":"f9","channel":"whatsapp"})" },
        { "record access with integer ids",
            [](Api api) {
                // With nullopt the exclusive user is sent as null instead of being left out, and
                // the shared users are JSON numbers: [4,5], not ["4","5"]. The patient id in the
                // path remains a string.
                return result(api.patientRecords().updatePatientRecordAccess("7", std::nullopt, { 4, 5 }));
            },
            "PUT", "/v1/patients/7/record-access", "", R"({"exclusive_to_user_id":null,"shared_user_ids":[4,5]})" },
        { "insurance card", [](Api api) { return result(api.patientRecords().deletePatientInsuranceCard("7", "c1")); },
            "DELETE", "/v1/patients/7/insurance-cards/c1" },
        { "appointments", [](Api api) { return result(api.patientRecords().getPatientAppointments("7")); }, "GET",
            "/v1/patients/7/appointments" },
    });
}

// Covers budgets, contracts, certificates, exams and clinical photos. Signing takes its ids in the
// opposite order to most calls here: signPatientContractLocal("c1", "7") has the contract first,
// while sendPatientContract("7", "c1") has the patient first. Both must end in
// /patients/7/contracts/c1, and the compiler cannot notice a swap.
TEST_F(PatientApiTest, ClinicalFileCallsSendTheirRequests)
{
    // Whether a POST without data has a body differs from call to call. Restoring a budget and
    // signing in person send none, while sending a contract without an instance and signing
    // locally send {}. Cloud signing sends the same fixed word for code and code_verifier, neither
    // of which the caller supplies.
    expectCases({
        { "budget trash", [](Api api) { return result(api.patientBudgets().getDeletedPatientBudgets("7")); }, "GET",
            "/v1/patients/7/budgets-deleted" },
        { "restore budget has no body",
            [](Api api) { return result(api.patientBudgets().restorePatientBudget("7", "b1")); }, "POST",
            "/v1/patients/7/budgets/b1/restore" },
        { "force delete", [](Api api) { return result(api.patientBudgets().forceDeletePatientBudget("7", "b1")); },
            "DELETE", "/v1/patients/7/budgets/b1/force" },
        { "acceptance link", [](Api api) { return result(api.patientBudgets().createBudgetAcceptanceLink("7", "b1")); },
            "POST", "/v1/patients/7/budgets/b1/acceptance-link" },
        { "send contract without instance sends {}",
            [](Api api) { return result(api.patientContracts().sendPatientContract("7", "c1")); }, "POST",
            "/v1/patients/7/contracts/c1/send", "", "{}" },
        { "send contract through an instance",
            [](Api api) { return result(api.patientContracts().sendPatientContract("7", "c1", QStringLiteral("w2"))); },
            "POST", "/v1/patients/7/contracts/c1/send", "", R"({"instance_id":"w2"})" },
        { "batch send",
            [](Api api) {
                // Contract ids stay strings inside the list, unlike the user ids of the folder
                // viewers, which are sent as integers.
                return result(api.patientContracts().batchSendPatientContracts("7", { "c1", "c2" }));
            },
            "POST", "/v1/patients/7/contracts/batch-send", "", R"({"contract_ids":["c1","c2"]})" },
        { "in person has no body",
            [](Api api) { return result(api.patientContracts().signPatientContractInPerson("7", "c1")); }, "POST",
            "/v1/patients/7/contracts/c1/sign-in-person" },
        { "local signing takes the contract id first",
            [](Api api) { return result(api.patientContracts().signPatientContractLocal("c1", "7")); }, "POST",
            "/v1/patients/7/contracts/c1/sign-local", "", "{}" },
        { "cloud signing", [](Api api) { return result(api.patientContracts().signPatientContractVidaas("c1", "7")); },
            "POST", "/v1/patients/7/contracts/c1/sign-vidaas", "", R"({"code":"session","code_verifier":"session"})" },
        { "certificate pdf has no query",
            [](Api api) { return result(api.medicalCertificates().getMedicalCertificatePdf("7", "m1")); }, "GET",
            "/v1/patients/7/certificates/m1/pdf" },
        { "exam tag",
            [](Api api) { return result(api.patientExams().tagExamResult("7", "a1", "t1", QStringLiteral("r1"))); },
            "PUT", "/v1/patients/7/attachments/a1/exam", "", R"({"exam_tag_id":"t1","exam_request_id":"r1"})" },
        { "typed exam result",
            [](Api api) {
                // The nullopt argument adds no key at all, not even a null one. The description
                // after it must still arrive under its own name and not slip into the place of the
                // missing value.
                return result(
                    api.patientExams().createExamTextResult("7", "t1", "Hb 13", std::nullopt, QStringLiteral("jejum")));
            },
            "POST", "/v1/patients/7/exam-results", "",
            R"({"exam_tag_id":"t1","result_text":"Hb 13","description":"jejum"})" },
        { "completeness check by default",
            [](Api api) { return result(api.patientExams().examCompleteness("7", "a1")); }, "POST",
            "/v1/patients/7/attachments/a1/exam-completeness", "", R"({"action":"check"})" },
        { "comparison preview", [](Api api) { return result(api.patientExams().previewExamComparison("7", "t1")); },
            "POST", "/v1/patients/7/exams/compare", "", R"({"tag_id":"t1","preview":true})" },
        { "comparison with every marker sends no markers",
            [](Api api) { return result(api.patientExams().compareExamsByAi("7", "t1", "table")); }, "POST",
            "/v1/patients/7/exams/compare", "", R"({"tag_id":"t1","format":"table"})" },
        { "comparison of chosen markers",
            [](Api api) {
                // Choosing markers adds the markers list. The row above passes none and expects
                // the key to be absent, which stands for every marker; an empty list there would
                // be a different request.
                return result(api.patientExams().compareExamsByAi("7", "t1", "chart", QStringList { "Hb" }));
            },
            "POST", "/v1/patients/7/exams/compare", "", R"({"tag_id":"t1","format":"chart","markers":["Hb"]})" },
        { "folders", [](Api api) { return result(api.clinicalPhotos().getClinicalPhotoFolders("7")); }, "GET",
            "/v1/patients/7/clinical-photo-folders" },
        { "folder trash", [](Api api) { return result(api.clinicalPhotos().getClinicalPhotoFolders("7", true)); },
            "GET", "/v1/patients/7/clinical-photo-folders", "trashed=only" },
        { "deleting a folder moves its photos up",
            [](Api api) { return result(api.clinicalPhotos().deleteClinicalPhotoFolder("7", "f1")); }, "DELETE",
            "/v1/patients/7/clinical-photo-folders/f1", "mode=move-to-parent" },
        { "viewers as integers",
            [](Api api) {
                // The ids go out as JSON numbers under user_ids. The PUT carries the full list of
                // viewers in a single request, not one request for each viewer.
                return result(api.clinicalPhotos().setClinicalPhotoFolderViewers("7", "f1", { 3, 8 }));
            },
            "PUT", "/v1/patients/7/clinical-photo-folders/f1/viewers", "", R"({"user_ids":[3,8]})" },
    });
}

// Covers medical records, their sheet, the access levels and the saved filter preference. Clearing
// an access level sends {"level":null} to go back to the profile's default, so that null must not
// be dropped like an optional value nobody gave.
TEST_F(PatientApiTest, MedicalRecordCallsSendTheirRequests)
{
    // archiveMedicalRecord sends archived: true when its last argument is left out, so the default
    // is written into the body and not left for the service to assume.
    expectCases({
        { "archive by default", [](Api api) { return result(api.medicalRecords().archiveMedicalRecord("7", "r1")); },
            "POST", "/v1/patients/7/medical-records/r1/archive", "", R"({"archived":true})" },
        { "origin",
            [](Api api) { return result(api.medicalRecords().updateMedicalRecordOrigin("7", "r1", "triagem")); },
            "POST", "/v1/patients/7/medical-records/r1/origin", "", R"({"origin":"triagem"})" },
        { "record pdf",
            [](Api api) { return result(api.medicalRecords().getMedicalRecordPdf("7", "r1", QStringLiteral("p3"))); },
            "GET", "/v1/patients/7/medical-records/r1/pdf", "print_template_id=p3" },
        { "history pdf", [](Api api) { return result(api.medicalRecords().getMedicalRecordHistoryPdf("7")); }, "GET",
            "/v1/patients/7/medical-records/history-pdf" },
        { "send by e-mail without saving it",
            [](Api api) {
                // The choice not to save the address is expressed by leaving save_email out, not
                // by sending it as false.
                return result(api.medicalRecords().sendMedicalRecord("7", "r1", "email", QStringLiteral("a@b.co")));
            },
            "POST", "/v1/patients/7/medical-records/r1/send", "", R"({"channel":"email","email":"a@b.co"})" },
        { "send by e-mail and save it",
            [](Api api) {
                // The same send with the last argument set to true, which adds save_email next to
                // the address.
                return result(
                    api.medicalRecords().sendMedicalRecord("7", "r1", "email", QStringLiteral("a@b.co"), true));
            },
            "POST", "/v1/patients/7/medical-records/r1/send", "",
            R"({"channel":"email","email":"a@b.co","save_email":true})" },
        { "saving without an e-mail sends neither",
            [](Api api) {
                // Saving is requested, but there is no address to save. The flag therefore depends
                // on the e-mail: without one, both keys are left out and only the channel remains.
                return result(api.medicalRecords().sendMedicalRecord("7", "r1", "whatsapp", std::nullopt, true));
            },
            "POST", "/v1/patients/7/medical-records/r1/send", "", R"({"channel":"whatsapp"})" },
        { "sheet: nothing asked sends no query",
            [](Api api) { return result(api.medicalRecords().getMedicalRecordSheet("7")); }, "GET",
            "/v1/patients/7/medical-records-sheet" },
        { "sheet: sources then archived",
            [](Api api) {
                // The call takes the archived flag before the sources, but the query has the
                // sources first. Each source repeats the key sources[], and the flag is written as
                // 1.
                return result(api.medicalRecords().getMedicalRecordSheet("7", true, { "evolucao", "exame" }));
            },
            "GET", "/v1/patients/7/medical-records-sheet", "sources[]=evolucao&sources[]=exame&include_archived=1" },
        { "catalogue", [](Api api) { return result(api.medicalRecords().getMedicalRecordProcedureCatalog()); }, "GET",
            "/v1/medical-records/procedure-catalog" },
        { "access back to the profile default",
            [](Api api) { return result(api.medicalRecords().setMedicalRecordAccess(42, std::nullopt)); }, "PUT",
            "/v1/medical-records/access/42", "", R"({"level":null})" },
        { "access level",
            [](Api api) { return result(api.medicalRecords().setMedicalRecordAccess(42, QStringLiteral("read"))); },
            "PUT", "/v1/medical-records/access/42", "", R"({"level":"read"})" },
        { "filter preference",
            [](Api api) {
                // Here false is sent, as only_mine: false, unlike save_email above, which
                // disappears when it is off. The screen and this flag come from the arguments,
                // sub_tab and record_types from the preference.
                return result(api.medicalRecords().saveRecordFilterPreference("historico", false, historyPreference()));
            },
            "PUT", "/v1/record-filter-preferences", "",
            R"({"screen":"historico","sub_tab":"evolucoes","record_types":["evolucao"],"only_mine":false})" },
    });
}

// Covers the consultation chat and the recording sessions. Starting a recording takes just the
// patient, yet the body holds language_code pt-BR, which the call fills in itself.
TEST_F(PatientApiTest, TranscriptionCallsSendTheirRequests)
{
    // Empty input is dropped rather than sent empty: a chat without history has no history key,
    // and analyses without kinds send {}. Cancelling a session and preparing the post-visit go
    // further and send no body at all.
    expectCases({
        { "consultation chat without history sends only the message",
            [](Api api) { return result(api.transcriptions().chatConsultationAi("7", {}, "Resuma")); }, "POST",
            "/v1/patients/7/consultation-ai/chat", "", R"({"message":"Resuma"})" },
        { "consultation chat with history",
            [](Api api) {
                // The history comes before the new message in the arguments, and the message is
                // not added to it: the body keeps the earlier turns under history and "Resuma"
                // under message.
                return result(api.transcriptions().chatConsultationAi(
                    "7", { QJsonObject { { "role", "user" }, { "content", "oi" } } }, "Resuma"));
            },
            "POST", "/v1/patients/7/consultation-ai/chat", "",
            R"({"message":"Resuma","history":[{"role":"user","content":"oi"}]})" },
        { "sessions: nothing asked sends no query",
            [](Api api) { return result(api.transcriptions().getPatientTranscriptionSessions("7")); }, "GET",
            "/v1/patients/7/transcription-sessions" },
        { "sessions: archived and trash",
            [](Api api) {
                // The two filters have different forms: archived sessions are asked for with a
                // flag written as 1, the trash with a word that is passed through as given.
                return result(api.transcriptions().getPatientTranscriptionSessions("7", true, QStringLiteral("only")));
            },
            "GET", "/v1/patients/7/transcription-sessions", "include_archived=1&trashed=only" },
        { "start", [](Api api) { return result(api.transcriptions().startPatientTranscriptionRecording("7")); }, "POST",
            "/v1/patients/7/transcription-sessions/start", "", R"({"language_code":"pt-BR"})" },
        { "cancel has no body",
            [](Api api) { return result(api.transcriptions().cancelPatientTranscriptionSession("7", "s1")); }, "POST",
            "/v1/patients/7/transcription-sessions/s1/cancel" },
        { "finalize",
            [](Api api) {
                // The object becomes the body as it stands, so its keys must already have the
                // names that the service uses, such as stored_file_id.
                return result(api.transcriptions().finalizePatientTranscriptionSession(
                    "7", "s1", QJsonObject { { "stored_file_id", "f1" } }));
            },
            "POST", "/v1/patients/7/transcription-sessions/s1/finalize", "", R"({"stored_file_id":"f1"})" },
        { "rename",
            [](Api api) {
                // The title is passed as an object and not as a plain string, and the body holds
                // the given fields alone, so renaming touches nothing else in the session.
                return result(api.transcriptions().updatePatientTranscriptionSession(
                    "7", "s1", QJsonObject { { "title", "Retorno" } }));
            },
            "PUT", "/v1/patients/7/transcription-sessions/s1", "", R"({"title":"Retorno"})" },
        { "trim always sends the start, also 0",
            [](Api api) {
                // The start is 0 and is still expected in the body, while the end and both file
                // ids were never set and leave no keys behind.
                return result(api.transcriptions().trimPatientTranscriptionSession("7", "s1", trimFromStart()));
            },
            "POST", "/v1/patients/7/transcription-sessions/s1/trim", "", R"({"start_seconds":0})" },
        { "trim both ends",
            [](Api api) {
                // All four values are set, so all four keys must appear. A fraction keeps its
                // decimals, as 2.5, and 40.0 equals the expected 40.
                return result(api.transcriptions().trimPatientTranscriptionSession("7", "s1", trimBothEnds()));
            },
            "POST", "/v1/patients/7/transcription-sessions/s1/trim", "",
            R"({"start_stored_file_id":"f1","start_seconds":2.5,"end_stored_file_id":"f3","end_seconds":40})" },
        { "merge",
            [](Api api) { return result(api.transcriptions().mergePatientTranscriptionSessions("7", "s1", "s2")); },
            "POST", "/v1/patients/7/transcription-sessions/s1/merge", "", R"({"session_id":"s2"})" },
        { "transfer",
            [](Api api) { return result(api.transcriptions().transferPatientTranscriptionSession("7", "s1", "9")); },
            "POST", "/v1/patients/7/transcription-sessions/s1/transfer", "", R"({"patient_id":"9"})" },
        { "deletion request",
            [](Api api) { return result(api.transcriptions().createRecordingDeletionRequest("7", "s1", "teste")); },
            "POST", "/v1/patients/7/transcription-sessions/s1/deletion-requests", "", R"({"reason":"teste"})" },
        { "analyses without kinds send {}",
            [](Api api) { return result(api.transcriptions().runRecordingAnalyses("7", "s1")); }, "POST",
            "/v1/patients/7/transcription-sessions/s1/analyses", "", "{}" },
        { "analyses of kinds",
            [](Api api) {
                // Naming kinds wraps them in a kinds list; the row above, which names none,
                // expects {} and not an empty list.
                return result(api.transcriptions().runRecordingAnalyses("7", "s1", QStringList { "soap" }));
            },
            "POST", "/v1/patients/7/transcription-sessions/s1/analyses", "", R"({"kinds":["soap"]})" },
        { "summary in the background",
            [](Api api) {
                // The caller passes the prompt but no flag: background: true is added by the
                // method itself. Without it, the same summarize path would no longer say that the
                // work is to run in the background.
                return result(api.transcriptions().summarizePatientTranscriptionSessionInBackground(
                    "7", "s1", QStringLiteral("p1")));
            },
            "POST", "/v1/patients/7/transcription-sessions/s1/summarize", "",
            R"({"prompt_id":"p1","background":true})" },
        { "outputs", [](Api api) { return result(api.transcriptions().getRecordingOutputs("7", "s1")); }, "GET",
            "/v1/patients/7/transcription-sessions/s1/outputs" },
        { "prepare post-visit has no body",
            [](Api api) { return result(api.transcriptions().preparePostVisit("7", "s1")); }, "POST",
            "/v1/patients/7/transcription-sessions/s1/post-visit" },
    });
}

// Ids are placed inside the path, so a character with a meaning there has to be escaped. Otherwise
// an id could add segments or start a query, and the request would reach a different endpoint.
TEST_F(PatientApiTest, PathValuesStayOneSegment)
{
    // sent() makes a single call and hands back the request that was recorded for it, so the path
    // can be examined directly instead of through a table row.
    const RecordedRequest request
        = sent([](Api api) { return result(api.medicalRecords().getMedicalRecord("../7", "a/b?c")); });
    // The raw path is compared because a decoded one would show the same slashes whether or not
    // they had been escaped. "../7" becomes "..%2F7": the dots need no escaping, but the slash
    // does, so this is no step up to a parent. In "a/b?c" the slash becomes %2F and the question
    // mark %3F, which keeps "c" in the id instead of making it a query.
    EXPECT_EQ(request.rawPath.toStdString(), "/v1/patients/..%2F7/medical-records/a%2Fb%3Fc");
}
