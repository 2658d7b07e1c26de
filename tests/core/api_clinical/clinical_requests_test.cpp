// What each clinical endpoint family puts on the wire: verb, path, query and body.

#include "core/api/agenda/agenda_api.h"
#include "core/api/appointment/appointment_api.h"
#include "core/api/document/document_api.h"
#include "core/api/network/network_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/signature/signature_api.h"
#include "core/api/tiss/tiss_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"

#include "endpoint_cases.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using ClinicalApiTest = ApiTest;

// A fixed date, so that the expected texts can be literals: it goes out as 2026-03-02. It must
// stay above nine and nineThirty, which are built from it, because namespace-scope objects in one
// file are initialised from top to bottom.
const QDate day(2026, 3, 2);
// The upper end of the date ranges below, sent as to=2026-03-31.
const QDate monthEnd(2026, 3, 31);
// 09:00 and 09:30 in the clinic (UTC-3).
const QDateTime nine(day, QTime(9, 0), Qt::OffsetFromUTC, -3 * 3600);
// Goes out in UTC with milliseconds: 09:30 plus three hours gives 2026-03-02T12:30:00.000Z. The
// clinic offset itself never shows in the expected bodies.
const QDateTime nineThirty(day, QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600);

} // namespace

// Ids from the caller end up inside the path, so the "a/b?c" row matters for the other id calls
// too: the slash becomes %2F and the question mark %3F. Left as they are, they would open a new
// path segment and start a query.
TEST_F(ClinicalApiTest, AppointmentRequests)
{
    // A row reads: name, call, verb, path, query and, where one is expected, the body. The path is
    // written as encoded on the wire, but the query is written decoded, so "Dra. Ana" keeps its
    // space there.
    expectCases({
        { "day", [](Api api) { return result(api.appointments().getAppointments(day, "day")); }, "GET",
            "/v1/appointments", "view=day&date=2026-03-02" },
        { "range filters: empty status sent, empty q and room left out",
            [](Api api) {
                // An empty text does not mean the same for every filter. An empty status is still
                // sent as "status=", while an empty q or room is dropped. A status that was not
                // set at all is left out, as the "search" row shows. The missing date drops
                // "date", and from and to take its place.
                return result(api.appointments().getAppointments(std::nullopt, "week",
                    { .from = day,
                        .to = monthEnd,
                        .status = "",
                        .q = "",
                        .professionalName = "Dra. Ana",
                        .room = "" }));
            },
            "GET", "/v1/appointments", "view=week&from=2026-03-02&to=2026-03-31&status=&professional_name=Dra. Ana" },
        { "search",
            [](Api api) { return result(api.appointments().getAppointments(std::nullopt, "day", { .q = "ana" })); },
            "GET", "/v1/appointments", "view=day&q=ana" },
        { "id is one segment", [](Api api) { return result(api.appointments().getAppointment("a/b?c")); }, "GET",
            "/v1/appointments/a%2Fb%3Fc", "" },
        { "status change",
            [](Api api) {
                // The changed fields are the whole body, with no wrapper around them. In the two
                // slot checks that follow, an unset professional or room leaves its key out
                // instead of sending null, and each value keeps its type: the professional 4 stays
                // a number, the room "2" and the ignored appointment "9" stay text.
                return result(api.appointments().updateAppointment("7", { { "status", "confirmed" } }));
            },
            "PUT", "/v1/appointments/7", "", QJsonObject { { "status", "confirmed" } } },
        { "slot check without professional and room",
            [](Api api) { return result(api.appointments().validateAvailability(nine, nineThirty, {}, {})); }, "POST",
            "/v1/appointments/validate-availability", "",
            QJsonObject { { "starts_at", "2026-03-02T12:00:00.000Z" }, { "ends_at", "2026-03-02T12:30:00.000Z" } } },
        { "slot check with everything",
            [](Api api) { return result(api.appointments().validateAvailability(nine, nineThirty, 4, "2", "9")); },
            "POST", "/v1/appointments/validate-availability", "",
            QJsonObject { { "starts_at", "2026-03-02T12:00:00.000Z" }, { "ends_at", "2026-03-02T12:30:00.000Z" },
                { "professional_user_id", 4 }, { "room_id", "2" }, { "ignore_appointment_id", "9" } } },
        { "execution draft",
            [](Api api) {
                // Unlike the status change above, the draft is wrapped: the caller's fields go
                // under "payload". The guide row after it has no body and passes its template in
                // the query instead, as print_template_id=3.
                return result(api.appointments().saveExecutionDraft("7", { { "notes", "ok" } }));
            },
            "PUT", "/v1/appointments/7/execution-draft", "",
            QJsonObject { { "payload", QJsonObject { { "notes", "ok" } } } } },
        { "guide pdf", [](Api api) { return result(api.appointments().getExecutionGuidePdf("7", "3")); }, "GET",
            "/v1/appointments/7/execution-guide", "print_template_id=3" },
        { "guide preview",
            [](Api api) {
                // The preview takes its fields unwrapped, so { "x": 1 } is the body itself. The
                // term signature in the next row needs nothing but the appointment id in the path,
                // and its row therefore lists no body.
                return result(api.appointments().previewExecutionGuidePdf("7", { { "x", 1 } }));
            },
            "POST", "/v1/appointments/7/execution-guide/preview", "", QJsonObject { { "x", 1 } } },
        { "term signature has no body",
            [](Api api) { return result(api.appointments().generateExecutionTermSignature("7")); }, "POST",
            "/v1/appointments/7/execution-term-signature", "" },
        { "batch signature",
            [](Api api) {
                // This call covers several appointments, so the ids travel in the body and the
                // path names none of them. The next four rows act on one appointment and put both
                // its id and the action in the path. The waitlist rows use another route,
                // /v1/appointment-requests: a note of blanks counts as no note and its key is
                // dropped, and "  manhã  " is sent as "manhã".
                return result(api.appointments().generateExecutionBatchSignature({ "1", "2" }));
            },
            "POST", "/v1/appointments/execution-batch-signature", "",
            QJsonObject { { "appointment_ids", QJsonArray { "1", "2" } } } },
        { "resend", [](Api api) { return result(api.appointments().resendExecutionSignature("7")); }, "POST",
            "/v1/appointments/7/execution-signature/resend", "" },
        { "confirmation", [](Api api) { return result(api.appointments().sendAppointmentConfirmation("7")); }, "POST",
            "/v1/appointments/7/send-confirmation", "" },
        { "telemedicine", [](Api api) { return result(api.appointments().sendTelemedicineLink("7")); }, "POST",
            "/v1/appointments/7/telemedicine/send-link", "" },
        { "panel call", [](Api api) { return result(api.appointments().callPatientOnPanel("7")); }, "POST",
            "/v1/appointments/7/call", "" },
        { "waitlist, blank note", [](Api api) { return result(api.appointments().addToWaitlist("5", "   ")); }, "POST",
            "/v1/appointment-requests", "", QJsonObject { { "patient_id", "5" } } },
        { "waitlist, note trimmed", [](Api api) { return result(api.appointments().addToWaitlist("5", "  manhã  ")); },
            "POST", "/v1/appointment-requests", "", QJsonObject { { "patient_id", "5" }, { "note", "manhã" } } },
    });
}

// Some of these calls keep an empty JSON object as the body when the optional input is missing:
// duplicating without a title and approving without links both expect {}. Restoring is different
// and expects no body at all. Changing one form into the other breaks these rows.
TEST_F(ClinicalApiTest, TreatmentPlanRequests)
{
    // Without arguments the plan list must carry no query at all, so a default added to one of the
    // filters would show up in the first row.
    expectCases({
        { "no filters", [](Api api) { return result(api.treatmentPlans().getTreatmentPlans()); }, "GET",
            "/v1/treatment-plans", "" },
        { "every filter",
            [](Api api) {
                // The flags are turned into text in two ways: templatesOnly gives 1 or 0, while
                // trashedOnly gives the word "only". An explicit false is not the same as unset:
                // here it sends templates_only=0, and in the "no filters" row the key is missing.
                // The query follows the order patient, status, templates, trash, days.
                return result(api.treatmentPlans().getTreatmentPlans({ .patientId = "5",
                    .status = "approved",
                    .templatesOnly = false,
                    .trashedOnly = true,
                    .awaitingApprovalDays = 7 }));
            },
            "GET", "/v1/treatment-plans",
            "patient_id=5&status=approved&templates_only=0&trashed=only&awaiting_approval_days=7" },
        { "templates",
            [](Api api) { return result(api.treatmentPlans().getTreatmentPlans({ .templatesOnly = true })); }, "GET",
            "/v1/treatment-plans", "templates_only=1" },
        { "delete carries a body",
            [](Api api) { return result(api.treatmentPlans().deleteTreatmentPlan("3", "Duplicado")); }, "DELETE",
            "/v1/treatment-plans/3", "", QJsonObject { { "justification", "Duplicado" } } },
        { "restore", [](Api api) { return result(api.treatmentPlans().restoreTreatmentPlan("3")); }, "POST",
            "/v1/treatment-plans/3/restore", "" },
        { "duplicate without title", [](Api api) { return result(api.treatmentPlans().duplicateTreatmentPlan("3")); },
            "POST", "/v1/treatment-plans/3/duplicate", "", QJsonObject {} },
        { "duplicate as template",
            [](Api api) { return result(api.treatmentPlans().duplicateTreatmentPlan("3", "Modelo")); }, "POST",
            "/v1/treatment-plans/3/duplicate", "", QJsonObject { { "title", "Modelo" } } },
        { "approve without links", [](Api api) { return result(api.treatmentPlans().approveTreatmentPlan("3", {})); },
            "POST", "/v1/treatment-plans/3/approve", "", QJsonObject {} },
        { "approve with links",
            [](Api api) {
                // The link ids go under one key as an array of texts. With an empty list, as in
                // the row above, that key is dropped and not sent as []. The budget row after this
                // one carries its id in the body too, because the route
                // /v1/treatment-plans/from-budget has no place for it.
                return result(api.treatmentPlans().approveTreatmentPlan("3", { "8", "9" }));
            },
            "POST", "/v1/treatment-plans/3/approve", "",
            QJsonObject { { "link_appointment_ids", QJsonArray { "8", "9" } } } },
        { "from budget", [](Api api) { return result(api.treatmentPlans().createTreatmentPlanFromBudget("11")); },
            "POST", "/v1/treatment-plans/from-budget", "", QJsonObject { { "budget_id", "11" } } },
        { "payments",
            [](Api api) {
                // Plan "3" goes in the path, and the payment list and the reason share the body
                // under their own keys. The amount is a number of cents, so it must stay a JSON
                // number: 100, not "100". In the export row further down, the call takes the
                // layout before the prices but the query holds them the other way round: ("3",
                // "internal", "hide") gives prices=hide&layout=internal.
                return result(api.treatmentPlans().syncTreatmentPlanPayments(
                    "3", { QJsonObject { { "amount_cents", 100 } } }, "Ajuste"));
            },
            "PUT", "/v1/treatment-plans/3/payments", "",
            QJsonObject { { "payments", QJsonArray { QJsonObject { { "amount_cents", 100 } } } },
                { "justification", "Ajuste" } } },
        { "stage is a PATCH",
            [](Api api) { return result(api.treatmentPlans().updateTreatmentPlanCommercialStage("3", "won")); },
            "PATCH", "/v1/treatment-plans/3/commercial-stage", "", QJsonObject { { "commercial_stage", "won" } } },
        { "export: prices before layout",
            [](Api api) { return result(api.treatmentPlans().getTreatmentPlanExportPdf("3", "internal", "hide")); },
            "GET", "/v1/treatment-plans/3/export-pdf", "prices=hide&layout=internal" },
        { "report options",
            [](Api api) {
                // The options belong to a layout and not to a plan, so the path has no id. They
                // stay nested under "options", which keeps an option's name from clashing with
                // "layout". In the rows that follow, a date is sent as a plain day, to=2026-03-31,
                // and a coverage check without a procedure sends the patient alone.
                return result(
                    api.treatmentPlans().saveTreatmentPlanReportOptions("internal", { { "show_prices", true } }));
            },
            "PUT", "/v1/treatment-plans/report-options", "",
            QJsonObject { { "layout", "internal" }, { "options", QJsonObject { { "show_prices", true } } } } },
        { "overview", [](Api api) { return result(api.treatmentPlans().getTreatmentPlansOverview("open")); }, "GET",
            "/v1/treatment-plans/overview", "scope=open" },
        { "final stretch", [](Api api) { return result(api.treatmentPlans().getPlanFinalStretch("5", monthEnd)); },
            "GET", "/v1/treatment-plans/final-stretch", "patient_id=5&to=2026-03-31" },
        { "coverage without procedure",
            [](Api api) { return result(api.treatmentPlans().checkTreatmentPlanCoverage("5", std::nullopt)); }, "GET",
            "/v1/treatment-plans/coverage", "patient_id=5" },
    });
}

// Deletion requests come in three kinds, each with its own route. Creating one for a prescription
// needs the patient and the prescription, /v1/patients/5/prescriptions/6/deletion-requests, but
// approving or denying uses the id of the request alone. A decision sent to the wrong kind of
// route would name another record with the same number, so the rows spell out the full paths.
TEST_F(ClinicalApiTest, DocumentRequests)
{
    // The folder rows tell "leave alone" from "clear". A parent that is not given leaves parent_id
    // out when a folder is created. On an update, the last argument set to true sends parent_id as
    // null, even though a parent "2" is passed as well. The "move" row shows the opposite case:
    // without a name, only parent_id is sent.
    expectCases({
        { "clinic-wide: empty q left out, empty patient sent",
            [](Api api) {
                // The empty q disappears but the empty patientId stays as "patient_id=". A caller
                // that does not want that key sent has to leave the field unset, as the other
                // document lists here do.
                return result(api.documents().getDocuments({ .q = "", .status = "published", .patientId = "" }));
            },
            "GET", "/v1/documents", "status=published&patient_id=" },
        { "root only wins over the folder",
            [](Api api) {
                // Both a folder and rootOnly are given, and rootOnly wins: folder "4" is dropped
                // and an empty "folder_id=" is sent in its place. The "folder" row has no rootOnly
                // and so sends folder_id=4.
                return result(api.documents().getDocuments({ .q = "laudo",
                    .documentType = "template",
                    .folderId = "4",
                    .rootOnly = true,
                    .trashed = "only" }));
            },
            "GET", "/v1/documents", "q=laudo&document_type=template&folder_id=&trashed=only" },
        { "folder", [](Api api) { return result(api.documents().getDocuments({ .folderId = "4" })); }, "GET",
            "/v1/documents", "folder_id=4" },
        { "restore", [](Api api) { return result(api.documents().restoreDocument("9")); }, "POST",
            "/v1/documents/9/restore", "" },
        { "force delete", [](Api api) { return result(api.documents().forceDeleteDocument("9")); }, "DELETE",
            "/v1/documents/9/force", "" },
        { "pdf", [](Api api) { return result(api.documents().getDocumentPdf("9", "2")); }, "GET", "/v1/documents/9/pdf",
            "print_template_id=2" },
        { "send: save_email needs an e-mail",
            [](Api api) {
                // The saveEmail flag means nothing without an address to keep, so the client drops
                // it: although it is true here, the body holds just the channel.
                return result(api.documents().sendDocument("9", "email", std::nullopt, { .saveEmail = true }));
            },
            "POST", "/v1/documents/9/send", "", QJsonObject { { "channel", "email" } } },
        { "send with everything",
            [](Api api) {
                // With an address present the flag is sent, and the address goes along even though
                // the channel is not e-mail. Note the key names: whatsappInstanceId becomes
                // instance_id. The order of the keys in the expected body does not matter, since
                // QJsonObject keeps them sorted.
                return result(api.documents().sendDocument("9", "whatsapp", "a@b.com",
                    { .message = "Olá", .printTemplateId = "2", .saveEmail = true, .whatsappInstanceId = "i1" }));
            },
            "POST", "/v1/documents/9/send", "",
            QJsonObject { { "channel", "whatsapp" }, { "print_template_id", "2" }, { "instance_id", "i1" },
                { "email", "a@b.com" }, { "save_email", true }, { "message", "Olá" } } },
        { "viewers",
            [](Api api) {
                // These user ids are numbers and must arrive as numbers, [3,4], unlike most record
                // ids in these tables, which are texts. In the next row a missing history origin
                // is sent as null and not left out, so that the request can clear the stored
                // value.
                return result(api.documents().setDocumentViewers("9", { 3, 4 }));
            },
            "PUT", "/v1/documents/9/viewers", "", QJsonObject { { "user_ids", QJsonArray { 3, 4 } } } },
        { "history origin cleared",
            [](Api api) { return result(api.documents().setDocumentsHistoryOriginByTitle("Anamnese", std::nullopt)); },
            "POST", "/v1/documents/history-origin", "",
            QJsonObject { { "title", "Anamnese" }, { "history_origin", QJsonValue() } } },
        { "document deletion request",
            [](Api api) { return result(api.documents().createDocumentDeletionRequest("9", "Erro")); }, "POST",
            "/v1/documents/9/deletion-requests", "", QJsonObject { { "reason", "Erro" } } },
        { "prescription deletion request",
            [](Api api) { return result(api.documents().createPrescriptionDeletionRequest("5", "6", "Erro")); }, "POST",
            "/v1/patients/5/prescriptions/6/deletion-requests", "", QJsonObject { { "reason", "Erro" } } },
        { "approve document deletion",
            [](Api api) { return result(api.documents().approveDocumentDeletionRequest("12")); }, "POST",
            "/v1/document-deletion-requests/12/approve", "" },
        { "deny prescription deletion",
            [](Api api) { return result(api.documents().denyPrescriptionDeletionRequest("12")); }, "POST",
            "/v1/prescription-deletion-requests/12/deny", "" },
        { "deny recording deletion", [](Api api) { return result(api.documents().denyRecordingDeletionRequest("12")); },
            "POST", "/v1/recording-deletion-requests/12/deny", "" },
        { "folder trash", [](Api api) { return result(api.documents().getDocumentFolders(true)); }, "GET",
            "/v1/document-folders", "trashed=only" },
        { "new top folder",
            [](Api api) { return result(api.documents().createDocumentFolder("Laudos", std::nullopt)); }, "POST",
            "/v1/document-folders", "", QJsonObject { { "name", "Laudos" } } },
        { "clear parent overrides a parent",
            [](Api api) { return result(api.documents().updateDocumentFolder("4", "Novo", "2", true)); }, "PUT",
            "/v1/document-folders/4", "", QJsonObject { { "name", "Novo" }, { "parent_id", QJsonValue() } } },
        { "move", [](Api api) { return result(api.documents().updateDocumentFolder("4", std::nullopt, "2")); }, "PUT",
            "/v1/document-folders/4", "", QJsonObject { { "parent_id", "2" } } },
        { "folder viewers", [](Api api) { return result(api.documents().getDocumentFolderViewers("4")); }, "GET",
            "/v1/document-folders/4/viewers", "" },
        { "document type", [](Api api) { return result(api.documents().createDocumentType("Laudo")); }, "POST",
            "/v1/document-types", "", QJsonObject { { "name", "Laudo" } } },
    });
}

// Documents and prescriptions are signed through parallel routes. A document is addressed by its
// own id, a prescription by patient and prescription together, so "5" and "6" must not be swapped.
TEST_F(ClinicalApiTest, SignatureRequests)
{
    // The body expected from a sign call that takes no code from its caller: the client itself
    // puts the word "session" in both fields. The row with a template writes the object out in
    // full, because it needs print_template_id as a third key.
    const QJsonObject session { { "code", "session" }, { "code_verifier", "session" } };
    // The decision is a bool in the call and a word on the wire: false gives "deny", true gives
    // "approve". decideSignatureRequest goes to the prescription route, and documents have a
    // method of their own. In the request rows an empty note is dropped, while the signer 14 is
    // sent as a number. Local signing without a template still sends an empty object.
    expectCases({
        { "list: empty search left out",
            [](Api api) { return result(api.signatures().getDigitalSignatures("", "pending", "5")); }, "GET",
            "/v1/signatures", "status=pending&patient_id=5" },
        { "local pades config", [](Api api) { return result(api.signatures().getLocalPadesConfig()); }, "GET",
            "/v1/pades/local/config", "" },
        { "local sign without template", [](Api api) { return result(api.signatures().signDocumentLocal("9")); },
            "POST", "/v1/documents/9/sign-local", "", QJsonObject {} },
        { "local prescription sign",
            [](Api api) { return result(api.signatures().signPrescriptionLocal("5", "6", "2")); }, "POST",
            "/v1/patients/5/prescriptions/6/sign-local", "", QJsonObject { { "print_template_id", "2" } } },
        { "birdid prescription", [](Api api) { return result(api.signatures().signPrescriptionBirdId("5", "6")); },
            "POST", "/v1/patients/5/prescriptions/6/sign-birdid", "", session },
        { "vidaas document with template",
            [](Api api) { return result(api.signatures().signDocumentVidaas("9", "2")); }, "POST",
            "/v1/documents/9/sign-vidaas", "",
            QJsonObject { { "code", "session" }, { "code_verifier", "session" }, { "print_template_id", "2" } } },
        { "signers", [](Api api) { return result(api.signatures().getPrescriptionSigners("5", "6")); }, "GET",
            "/v1/patients/5/prescriptions/6/signature-signers", "" },
        { "request without note",
            [](Api api) { return result(api.signatures().requestDocumentSignature("9", 14, "")); }, "POST",
            "/v1/documents/9/signature-requests", "", QJsonObject { { "signer_id", 14 } } },
        { "request with note",
            [](Api api) { return result(api.signatures().requestPrescriptionSignature("5", "6", 14, "Urgente")); },
            "POST", "/v1/patients/5/prescriptions/6/signature-requests", "",
            QJsonObject { { "signer_id", 14 }, { "note", "Urgente" } } },
        { "deny", [](Api api) { return result(api.signatures().decideSignatureRequest("3", false)); }, "POST",
            "/v1/prescription-signature-requests/3/decide", "", QJsonObject { { "decision", "deny" } } },
        { "approve", [](Api api) { return result(api.signatures().decideDocumentSignatureRequest("3", true)); }, "POST",
            "/v1/document-signature-requests/3/decide", "", QJsonObject { { "decision", "approve" } } },
        { "incoming", [](Api api) { return result(api.signatures().getIncomingDocumentSignatureRequests()); }, "GET",
            "/v1/document-signature-requests/incoming", "" },
        { "signed pdf", [](Api api) { return result(api.signatures().getSignedPrescriptionPdf("3")); }, "GET",
            "/v1/prescription-signature-requests/3/signed-pdf", "" },
    });
}

// Each prescription belongs to a patient, so the routes for one prescription carry both ids,
// patient first. The suggestion and specialty routes are not tied to a patient and carry neither.
TEST_F(ClinicalApiTest, PrescriptionRequests)
{
    // The first row fixes the default channel: a caller that names none gets "whatsapp", and the
    // body has no other key. The suggestion rows further down trim their text, so "  dipi "
    // becomes q=dipi. With nothing but blanks, q is dropped and the request still goes out.
    expectCases({
        { "send defaults to whatsapp", [](Api api) { return result(api.prescriptions().sendPrescription("5", "6")); },
            "POST", "/v1/patients/5/prescriptions/6/send", "", QJsonObject { { "channel", "whatsapp" } } },
        { "send by e-mail and keep it",
            [](Api api) {
                // The counterpart of the document row where saveEmail was dropped: here an address
                // is given, so save_email is sent next to it.
                return result(
                    api.prescriptions().sendPrescription("5", "6", "email", "a@b.com", { .saveEmail = true }));
            },
            "POST", "/v1/patients/5/prescriptions/6/send", "",
            QJsonObject { { "channel", "email" }, { "email", "a@b.com" }, { "save_email", true } } },
        { "suggestions trimmed", [](Api api) { return result(api.prescriptions().medicationSuggestions("  dipi ")); },
            "GET", "/v1/prescriptions/medication-suggestions", "q=dipi" },
        { "blank suggestions", [](Api api) { return result(api.prescriptions().medicationSuggestions("   ")); }, "GET",
            "/v1/prescriptions/medication-suggestions", "" },
        { "allergy check",
            [](Api api) { return result(api.prescriptions().prescriptionAllergyCheck("5", "Amoxicilina")); }, "POST",
            "/v1/patients/5/prescriptions/allergy-check", "", QJsonObject { { "text", "Amoxicilina" } } },
        { "assistant turns",
            [](Api api) { return result(api.prescriptions().getPrescriptionAssistantTurns("5", "common")); }, "GET",
            "/v1/patients/5/prescriptions/assistant", "kind=common" },
        { "assistant question",
            [](Api api) {
                // The caller does not set the current items, yet "current" is still sent, as an
                // empty array. The messages keep their order and their fields. Listing the turns
                // uses the same path with GET and puts the kind in the query, whereas asking a
                // question puts it in the body. In the session rows that follow, no prescription
                // gives {} and a given one adds prescription_id.
                return result(api.prescriptions().askPrescriptionAssistant("5",
                    { .kind = "controlled",
                        .messages = { QJsonObject { { "role", "user" }, { "content", "Dose?" } } } }));
            },
            "POST", "/v1/patients/5/prescriptions/assistant", "",
            QJsonObject { { "messages", QJsonArray { QJsonObject { { "role", "user" }, { "content", "Dose?" } } } },
                { "current", QJsonArray() }, { "kind", "controlled" } } },
        { "memed new", [](Api api) { return result(api.prescriptions().createMemedSession("5")); }, "POST",
            "/v1/patients/5/prescriptions/memed-session", "", QJsonObject {} },
        { "memed reopen", [](Api api) { return result(api.prescriptions().createMemedSession("5", "6")); }, "POST",
            "/v1/patients/5/prescriptions/memed-session", "", QJsonObject { { "prescription_id", "6" } } },
        { "dispense link", [](Api api) { return result(api.prescriptions().getPrescriptionDispenseLink("5", "6")); },
            "GET", "/v1/patients/5/prescriptions/6/dispense-link", "" },
        { "specialties", [](Api api) { return result(api.prescriptions().getMemedSpecialties()); }, "GET",
            "/v1/memed/specialties", "" },
    });
}

// The dates in these calls are calendar days, sent as 2026-03-02 with no time and no zone, so no
// shift to UTC can move them to another day.
TEST_F(ClinicalApiTest, TissRequests)
{
    // The filters are independent: the summary row gives only the first date and expects "from"
    // without "to". The guide list without arguments expects an empty query.
    expectCases({
        { "guides without filters", [](Api api) { return result(api.tiss().getTissGuides()); }, "GET",
            "/v1/tiss/guides", "" },
        { "guides filtered", [](Api api) { return result(api.tiss().getTissGuides("pending", day, monthEnd)); }, "GET",
            "/v1/tiss/guides", "status=pending&from=2026-03-02&to=2026-03-31" },
        { "summary", [](Api api) { return result(api.tiss().getTissSummary(day)); }, "GET", "/v1/tiss/summary",
            "from=2026-03-02" },
        { "new batch",
            [](Api api) {
                // The insurer and the guides are all sent as texts, and the guide ids keep the
                // order given. When a batch is marked as sent, the day goes under sent_at, and
                // protocol_number is present only if a protocol was passed; it is not sent as
                // null.
                return result(api.tiss().createTissBatch("401", { "1", "2" }));
            },
            "POST", "/v1/tiss/batches", "",
            QJsonObject { { "health_insurer_id", "401" }, { "guide_ids", QJsonArray { "1", "2" } } } },
        { "sent without protocol", [](Api api) { return result(api.tiss().markTissBatchSent("8", day)); }, "PUT",
            "/v1/tiss/batches/8/sent", "", QJsonObject { { "sent_at", "2026-03-02" } } },
        { "sent with protocol", [](Api api) { return result(api.tiss().markTissBatchSent("8", day, "P-1")); }, "PUT",
            "/v1/tiss/batches/8/sent", "", QJsonObject { { "sent_at", "2026-03-02" }, { "protocol_number", "P-1" } } },
        { "return",
            [](Api api) {
                // The same kind of day argument is named paid_at here, not sent_at. In the term
                // rows the call takes the search text first but the query starts with the table:
                // ("cons", "22") gives table=22&q=cons, and a limit comes last. The operator
                // search sends an empty text as "q=", where the document list drops it.
                return result(api.tiss().registerTissBatchReturn("8", day, { QJsonObject { { "guide_id", "1" } } }));
            },
            "POST", "/v1/tiss/batches/8/return", "",
            QJsonObject {
                { "paid_at", "2026-03-02" }, { "guides", QJsonArray { QJsonObject { { "guide_id", "1" } } } } } },
        { "terms: table before q", [](Api api) { return result(api.tiss().getTissTerms("cons", "22")); }, "GET",
            "/v1/tiss/terms", "table=22&q=cons" },
        { "terms with limit", [](Api api) { return result(api.tiss().getTissTerms("2231", "24", 5)); }, "GET",
            "/v1/tiss/terms", "table=24&q=2231&limit=5" },
        { "operators: empty q sent", [](Api api) { return result(api.tiss().searchAnsOperators("")); }, "GET",
            "/v1/tiss/operators", "q=" },
        { "guide",
            [](Api api) {
                // The guide is addressed through its appointment, so the "7" in the path is the
                // appointment's id. The fields are sent as they are, and "1" stays a text.
                return result(api.tiss().updateAppointmentTissGuide("7", { { "number", "1" } }));
            },
            "PUT", "/v1/appointments/7/tiss-guide", "", QJsonObject { { "number", "1" } } },
        { "guide pdf", [](Api api) { return result(api.tiss().getAppointmentTissGuidePdf("7")); }, "GET",
            "/v1/appointments/7/tiss-guide/pdf", "" },
    });
}

// The action is a free text that becomes the last path segment, so it is encoded like an id.
// "../5/cancel" turns into ..%2F5%2Fcancel and still addresses request 4; with bare slashes the
// path could resolve to request 5.
TEST_F(ClinicalApiTest, NetworkRequests)
{
    // The city is trimmed first and then tested: " Campinas " is sent as Campinas, and two blanks
    // leave the key out. A rating without a review sends review as null, so that key is present in
    // both cases. The import list called without arguments is not unfiltered: it asks for
    // status=unmatched.
    expectCases({
        { "blank city", [](Api api) { return result(api.network().listSorvenaRequests("available", "  ")); }, "GET",
            "/v1/sorvena/requests", "box=available" },
        { "city trimmed", [](Api api) { return result(api.network().listSorvenaRequests("available", " Campinas ")); },
            "GET", "/v1/sorvena/requests", "box=available&city=Campinas" },
        { "action", [](Api api) { return result(api.network().sorvenaAction("4", "accept")); }, "POST",
            "/v1/sorvena/requests/4/accept", "" },
        { "action cannot leave its segment",
            [](Api api) { return result(api.network().sorvenaAction("4", "../5/cancel")); }, "POST",
            "/v1/sorvena/requests/4/..%2F5%2Fcancel", "" },
        { "rate without review", [](Api api) { return result(api.network().rateSorvenaRequest("4", 5, std::nullopt)); },
            "POST", "/v1/sorvena/requests/4/rate", "", QJsonObject { { "rating", 5 }, { "review", QJsonValue() } } },
        { "attachment", [](Api api) { return result(api.network().getSorvenaAttachmentUrl("4", "a1")); }, "GET",
            "/v1/sorvena/requests/4/attachments/a1", "" },
        { "unmatched imports", [](Api api) { return result(api.network().getDeviceImports()); }, "GET",
            "/v1/device-imports", "status=unmatched" },
        { "link", [](Api api) { return result(api.network().linkDeviceImport("3", "5")); }, "POST",
            "/v1/device-imports/3/link", "", QJsonObject { { "patient_id", "5" } } },
        { "discard", [](Api api) { return result(api.network().discardDeviceImport("3")); }, "POST",
            "/v1/device-imports/3/discard", "" },
        { "concierge", [](Api api) { return result(api.network().getProcedureConciergeResolved("101")); }, "GET",
            "/v1/procedures/101/concierge-config", "" },
        { "referral", [](Api api) { return result(api.network().getReferral()); }, "GET", "/v1/referrals", "" },
    });
}

// The same empty text is handled differently from call to call in this group, so the rows pin it
// for each: the time blocks drop an empty professional, the availability check sends an empty
// room.
TEST_F(ClinicalApiTest, AgendaRequests)
{
    // An empty professional and a missing room lead to the same result here: neither key is sent.
    // The rows that ask for all blocks of a professional or a room send all=1 in place of a view
    // and a date.
    expectCases({
        { "blocks: empty professional and no room",
            [](Api api) { return result(api.agenda().getAgendaTimeBlocks(day, "day", "", std::nullopt)); }, "GET",
            "/v1/agenda/time-blocks", "view=day&date=2026-03-02" },
        { "blocks filtered",
            [](Api api) {
                // Without a date the key is left out and just the view is sent. The names are
                // compared after decoding, so their spaces and accents appear as typed.
                return result(api.agenda().getAgendaTimeBlocks(std::nullopt, "week", "Dr. Bruno", "Consultório 1"));
            },
            "GET", "/v1/agenda/time-blocks", "view=week&professional_name=Dr. Bruno&room=Consultório 1" },
        { "all blocks of a professional",
            [](Api api) { return result(api.agenda().getAgendaTimeBlocksForProfessional("Dr. Bruno")); }, "GET",
            "/v1/agenda/time-blocks", "all=1&professional_name=Dr. Bruno" },
        { "all blocks of a room", [](Api api) { return result(api.agenda().getAgendaTimeBlocksForRoom("Sala")); },
            "GET", "/v1/agenda/time-blocks", "all=1&room=Sala" },
        { "dry run replaces the record's own flag",
            [](Api api) {
                // The check posts to the time-block route itself, and dry_run is what marks it as
                // a check. The client therefore has to overwrite the flag from the record: false
                // goes in, true comes out, and "reason" passes unchanged. If the record's value
                // won, the request would no longer ask for a dry run.
                return result(
                    api.agenda().checkAgendaTimeBlockConflicts({ { "reason", "Curso" }, { "dry_run", false } }));
            },
            "POST", "/v1/agenda/time-blocks", "", QJsonObject { { "reason", "Curso" }, { "dry_run", true } } },
        { "exception", [](Api api) { return result(api.agenda().createAgendaTimeBlockException("3", day)); }, "POST",
            "/v1/agenda/time-blocks/3/exceptions", "", QJsonObject { { "date", "2026-03-02" } } },
        { "availability sends an empty room",
            [](Api api) {
                // The start and end are texts that the client passes on without parsing, which is
                // why "a" and "b" will do here. The empty room is kept as "room=", unlike in the
                // time-block list.
                return result(api.agenda().checkAgendaAvailability({ .startsAt = "a", .endsAt = "b", .room = "" }));
            },
            "GET", "/v1/agenda/availability", "starts_at=a&ends_at=b&room=" },
        { "coverage", [](Api api) { return result(api.agenda().getReminderCoverage(day)); }, "GET",
            "/v1/agenda/reminder-coverage", "date=2026-03-02" },
        { "holidays",
            [](Api api) {
                // The list is wrapped in an object under "holidays" and not sent as a bare array.
                // Each entry keeps the fields the caller gave it.
                return result(api.agenda().saveAgendaHolidays({ QJsonObject { { "date", "2026-04-21" } } }));
            },
            "PUT", "/v1/agenda/reminder-holidays", "",
            QJsonObject { { "holidays", QJsonArray { QJsonObject { { "date", "2026-04-21" } } } } } },
        { "report totals only",
            [](Api api) {
                // The grouping "none" is a value for the client only: it leaves group_by out of
                // the query. The empty procedure is dropped as well, so the dates and the
                // professional remain.
                return result(api.agenda().getAgendaReport(
                    { .from = day, .to = monthEnd, .procedure = "", .professional = "Dra" }, "none"));
            },
            "GET", "/v1/agenda/report", "from=2026-03-02&to=2026-03-31&professional=Dra" },
        { "report grouped",
            [](Api api) {
                // Any dates work the same as above; the difference is the grouping, which now
                // reaches the query as group_by=professional after the filters.
                return result(api.agenda().getAgendaReport({ .from = day, .to = monthEnd }, "professional"));
            },
            "GET", "/v1/agenda/report", "from=2026-03-02&to=2026-03-31&group_by=professional" },
        { "report pdf",
            [](Api api) {
                // The PDF call takes the same filters as the report but no grouping, and it has
                // its own path ending in /pdf.
                return result(api.agenda().getAgendaReportPdf({ .from = day, .to = monthEnd, .procedure = "Limpeza" }));
            },
            "GET", "/v1/agenda/report/pdf", "from=2026-03-02&to=2026-03-31&procedure=Limpeza" },
        { "export",
            [](Api api) {
                // Follows the rule of the appointment list: an empty status is sent as "status=",
                // an empty professional is dropped. The view is an argument of its own and comes
                // first in the query.
                return result(api.agenda().getAgendaExportPdf(
                    "day", { .date = day, .status = "", .professionalName = "", .room = "S" }));
            },
            "GET", "/v1/agenda/export/pdf", "view=day&date=2026-03-02&status=&room=S" },
        { "weekly block by name",
            [](Api api) {
                // There are two ways to add an interval. By name, the professional goes in the
                // body next to the day, the times and the two extra fields; false must be sent as
                // a real value and not dropped as empty. By user id, "2" goes in the path, and
                // is_available and reason are left out because they were not given. Deleting needs
                // only the interval's id, "9", with no professional in the path. The times stay
                // texts such as "12:00".
                return result(api.agenda().createProfessionalWorkIntervalByName({ .professionalName = "Dr. Bruno",
                    .dayOfWeek = 2,
                    .startTime = "12:00",
                    .endTime = "13:00",
                    .isAvailable = false,
                    .reason = "Almoço" }));
            },
            "POST", "/v1/agenda/professional-work-intervals", "",
            QJsonObject { { "professional_name", "Dr. Bruno" }, { "day_of_week", 2 }, { "start_time", "12:00" },
                { "end_time", "13:00" }, { "is_available", false }, { "reason", "Almoço" } } },
        { "interval by user id",
            [](Api api) { return result(api.agenda().createProfessionalWorkInterval("2", 1, "08:00", "12:00")); },
            "POST", "/v1/professionals/2/work-intervals", "",
            QJsonObject { { "day_of_week", 1 }, { "start_time", "08:00" }, { "end_time", "12:00" } } },
        { "interval delete", [](Api api) { return result(api.agenda().deleteProfessionalWorkInterval("9")); }, "DELETE",
            "/v1/professionals/work-intervals/9", "" },
        { "assignment delete", [](Api api) { return result(api.agenda().deleteAgendaTemporaryAssignment("9")); },
            "DELETE", "/v1/agenda/temporary-assignments/9", "" },
    });
}
