#pragma once

#include "dev_context.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace oravela::dev {

// One function per area with endpoints of its own; each loads the area's demo data and generic routes
// (DevContext::loadArea), then registers those endpoints. An area made of data alone needs none.
void registerAuthRoutes(DevContext& context);
void registerPlatformRoutes(DevContext& context);
void registerSettingsRoutes(DevContext& context);
void registerAccountRoutes(DevContext& context);
// Called by registerAccountRoutes: units created, changed and deleted; the organisation record with its
// time zone, logo and brand images; the mentorship links.
void registerAccountUnitRoutes(DevContext& context);
void registerAccountBrandRoutes(DevContext& context);
void registerAccountMentorRoutes(DevContext& context);
// Called by registerAccountRoutes: the team's lookup, invitations, ownership and removals, then the access
// profiles (their assignability per viewer) and the permissions catalogue.
void registerAccessTeamRoutes(DevContext& context);
// Called by registerAccountRoutes: the own profile's saves, password, certificate, prescription service
// account, controlled-prescription reserve and calendar link.
void registerOwnProfileRoutes(DevContext& context);
void registerAccessProfileRoutes(DevContext& context);
void registerAccessRecordRoutes(DevContext& context);
void registerAccessRequestRoutes(DevContext& context);
void registerAccessRestrictionRoutes(DevContext& context);
// A member's own changes from the member page: data and access, password and certificate.
void registerAccessMemberRoutes(DevContext& context);
// A JSON list of keys as texts; the keys it stands for (".write" as the module's create, update and delete);
// what the signed-in user may hand out (none for an owner or administrator without a list: anything).
QStringList permissionKeyTexts(const QJsonValue& value);
QSet<QString> expandedPermissionKeys(const QStringList& keys);
std::optional<QSet<QString>> grantablePermissionsOf(const QJsonObject& user);
void registerClinicalRoutes(DevContext& context);
// The name the clinic's team knows a user by: their member's name, else `fallback`.
QString teamMemberName(const DemoStore& store, const QJsonValue& userId, const QString& fallback);
// A patient's budgets: writes, edit history, acceptance link and the plan made from a budget (the list is
// a generic patient list).
void registerBudgetRoutes(DevContext& context);
// A patient's clinical photos and their folders: trash, restore and viewers (called by registerClinicalRoutes).
void registerClinicalPhotoRoutes(DevContext& context);
// The clinical record's follow-ups, exam requests, open quotes, plan final stretch and filter defaults (their
// demo records are in the clinical area).
void registerMedicalRecordRoutes(DevContext& context);
// A patient's exams: the list with requests, results and loose attachments, typed results, reading a file with
// the AI, the check of a result against its request and the comparison (called by registerMedicalRecordRoutes).
void registerExamRoutes(DevContext& context);
// The clinical notes' evolution sheet (its demo events are in the clinical area).
void registerClinicalNotesRoutes(DevContext& context);
// The patient form's field settings, document reading, photo and the postcode stand-in.
void registerPatientFormRoutes(DevContext& context);
// The patients settings hub: field settings saves, outreach messages, duplicates and merges, deleted patients
// and the public self-registration (called by registerPatientFormRoutes).
void registerPatientSettingsRoutes(DevContext& context);
// The public self-registration page's reply and its sending (called by registerPatientSettingsRoutes).
void registerPublicRegistrationRoutes(DevContext& context);
// The patient map of a save: its JSON body, or the "payload" part of a multipart form with its files
// kept as stored-file values of their custom fields.
std::optional<QJsonObject> patientFieldsOfSave(const RecordedRequest& request);
void registerAgendaRoutes(DevContext& context);
// What the agenda's appointment actions call beyond the appointment itself.
void registerAgendaActionRoutes(DevContext& context);
// The call queue of the waiting room's panel (after the agenda, whose data it reads).
void registerAgendaKioskRoutes(DevContext& context);
// The waiting list's requests (their demo records are in the agenda area).
void registerAgendaWaitingRoutes(DevContext& context);
// Online booking settings and the professionals' work intervals written by name or by user.
void registerAgendaSettingsRoutes(DevContext& context);
// A booking's warning when it falls outside the working hours its professional has (none without hours).
QJsonArray professionalHoursWarnings(const DemoStore& store, const QJsonObject& booking);
// The agenda page: removing one day of a block series and the PDF export (called by registerAgendaRoutes).
void registerAgendaPageRoutes(DevContext& context);
// The agenda report, its PDF and the reminder coverage of a day (called by registerAgendaRoutes).
void registerAgendaReportRoutes(DevContext& context);
void registerBillingRoutes(DevContext& context);
// An entry's charges, their fee estimate, saved cards, details, collection, capture and guarantee (called by
// registerBillingRoutes).
void registerPatientChargeRoutes(DevContext& context);
// The patient's public payment page of a charge (called by registerPatientChargeRoutes).
void registerPublicChargeRoutes(DevContext& context);
void registerFinancialRoutes(DevContext& context);
// A patient's credit and its use on an entry (called by registerFinancialRoutes).
void registerFinancialPaymentRoutes(DevContext& context);
// The cash closing, the sales report and the treatment-plans overview (called by registerFinancialRoutes).
void registerRevenueRoutes(DevContext& context);
void registerPaymentAccountRoutes(DevContext& context);
// Money leaving the payment account and Pix receiving (called by registerPaymentAccountRoutes).
void registerPaymentOutflowRoutes(DevContext& context);
void registerFiscalRoutes(DevContext& context);
void registerStockRoutes(DevContext& context);
// The stock items, their kit components and suppliers (called by registerStockRoutes).
void registerStockItemRoutes(DevContext& context);
void registerSupplierRoutes(DevContext& context);
void registerTimeClockRoutes(DevContext& context);
// The release site of the desktop updater (outside the API).
void registerReleaseRoutes(DevContext& context);
void registerInboxRoutes(DevContext& context);
// The conversations with their filters, stamps and derived fields, and their messages with paging, marking read
// and sending (called by registerInboxRoutes).
void registerInboxConversationRoutes(DevContext& context);
// The social inbox's inbound e-mail address; its list filters (tag, unanswered) are asked by the list.
void registerSocialInboxRoutes(DevContext& context);
bool socialInboxConversationMatches(const QJsonObject& conversation, const RecordedRequest& request);
// The inbox board's card writes (a switch refuses every second one), reminders ticked off or deleted, and the
// attendance figures.
void registerInboxBoardRoutes(DevContext& context);
// The clinic's Instagram accounts: a login with a confirmation code, one that fails, the channel's availability.
void registerInstagramRoutes(DevContext& context);
// The clinic's WhatsApp numbers (QR pairing, official validation), teams with the first-responder rule and
// the dispatch routes; its switches make the gateway absent or a read or save fail.
void registerWhatsAppRoutes(DevContext& context);
// The CRM leads with their interactions, tags, bulk actions and loss reasons, and the concierge's reply
// suggestions.
void registerCrmRoutes(DevContext& context);
// The CRM dashboard with its filters, the clinic's loss reasons and the leads spreadsheet (called by
// registerCrmRoutes).
void registerCrmDashboardRoutes(DevContext& context);
// The lead-ads settings: the Meta webhook, the ad integrations with the Google key and the page mappings'
// saves; its switches make a read fail or a save be refused.
void registerMarketingAdRoutes(DevContext& context);
// Publishing a social post (409 without a connected scheduler, or refused by its switch) and the scheduler
// account's configuration and disconnect.
void registerSocialPostRoutes(DevContext& context);
// The lead funnel: stages with their leads, moves between stages and the default stages restored.
void registerCrmFunnelRoutes(DevContext& context);
// The clinic's own funnels of leads or patients, their boards, stages and cards (called by
// registerCrmFunnelRoutes).
void registerCrmCustomFunnelRoutes(DevContext& context);
void registerAppointmentPlanRoutes(DevContext& context);
// Treatment plans and templates: list, writes, trash, copies, approval and the payment split (their demo
// records are in the agenda area).
void registerTreatmentPlanRoutes(DevContext& context);
// A plan's dashboard, deliveries, linkable attendances and PDFs (called by registerTreatmentPlanRoutes).
void registerTreatmentPlanDashboardRoutes(DevContext& context);
void registerAppointmentMoneyRoutes(DevContext& context);
// A patient's diary: its notes listed, written, pinned, corrected and deleted.
void registerPatientDiaryRoutes(DevContext& context);
// The staff's notes on a patient: filtered, written, pinned, archived, corrected and deleted.
void registerPatientNotesRoutes(DevContext& context);
// The execute dialog's composition, its draft and the execution itself.
void registerExecutionRoutes(DevContext& context);
// Documents and templates: writes, viewers, PDFs and the AI template reader.
void registerDocumentRoutes(DevContext& context);
// Sending a patient's record entry or document by WhatsApp or e-mail (called by registerDocumentRoutes;
// prescriptions are sent with their own routes).
void registerPatientSendRoutes(DevContext& context);
void registerDocumentDeletionRoutes(DevContext& context);
// The document list with its library filters, a document, restores, and the folders with their trash
// (called by registerDocumentRoutes).
void registerDocumentLibraryRoutes(DevContext& context);
// Signing a document (A1, VIDaaS, BirdID) or asking a colleague to (called by registerDocumentRoutes).
void registerDocumentSigningRoutes(DevContext& context);
// A patient's prescriptions, their signing, sending, dispensing and Memed, the composer's suggestions and
// allergy check, the assistant, and the pharmacist's public pages.
void registerPrescriptionRoutes(DevContext& context);
// Signature requests to patients (list, one, create, delete a pending one), the public sign and verify
// pages, and the requests colleagues sent the signed-in professional, with their decisions.
void registerSignatureRoutes(DevContext& context);
void registerDashboardRoutes(DevContext& context);
// The task boards: pipes, columns, cards and their moves, forwards, archive, comments, attachments and the
// team's totals.
void registerTaskRoutes(DevContext& context);
// A patient's contracts and terms: drafts, PDF, sending, in-person signing and signed copies.
void registerPatientDocumentRoutes(DevContext& context);
// A patient's consultation recordings: the list, start, cancel and finalize.
void registerTranscriptionRoutes(DevContext& context);
// The AI of a recording: outputs, chat, post-visit with its prescriptions, analyses settings, deletion
// decisions and the record assistant (called by registerTranscriptionRoutes).
void registerTranscriptionAiRoutes(DevContext& context);

// Marketing forms: a new form's slug, the answers (list, export, CSV import, patient), the Google Forms import
// and the public form page with the captcha settings.
void registerMarketingRoutes(DevContext& context);
// NPS results and links, new surveys' and landing pages' slugs, and the "/lp/{slug}" and "/lp-builder/{id}"
// pages of the service.
void registerMarketingNpsRoutes(DevContext& context);

// Health insurers and their price tables, the TISS terms and ANS operators, patients' insurance cards.
void registerTissRoutes(DevContext& context);
// TISS guides of insurer appointments, batches with their files, sending and returns, the summary (called by
// registerTissRoutes).
void registerTissBillingRoutes(DevContext& context);

// The team chat's conversations, messages, read marks, nudges and direct conversations.
void registerTeamChatRoutes(DevContext& context);
// The support chat's session, incremental reads and messages, with a scripted assistant and a hand-over.
void registerSupportChatRoutes(DevContext& context);
// Support tickets: list, one ticket with its replies, opening one and replying (demo switches for refusals).
void registerSupportTicketRoutes(DevContext& context);
// Whether the stored-file upload described by `upload` ({"resource_type", …}) is a ticket capture the demo
// switch "failing_capture_uploads" refuses; each refusal counts one down.
bool refuseSupportCaptureUpload(DemoStore& store, const QJsonObject& upload);

// The copilot's catalogue, chat and report files (demo switches for a refused user, 429 and 503).
void registerConciergeCopilotRoutes(DevContext& context);
// The staff console: clinics with their presence, a clinic's users and entering a clinic as one of them.
void registerPlatformAdminRoutes(DevContext& context);
// The public satisfaction survey by token (no session); a second answer finds it gone.
void registerPublicSurveyRoutes(DevContext& context);
// The academy's tracks and lessons; a completed lesson moves the progress and may issue the certificate.
void registerAcademyRoutes(DevContext& context);
// The partner network's catalogue, requests and their changes (accept, complete, cancel, rate) and exams.
void registerSorvenaRoutes(DevContext& context);
// The automations page: overview, paged items, flow switches and item actions.
void registerAutomationRoutes(DevContext& context);
// Whether appointments are confirmed by an automation: the automations page's "confirmacao" flow switched on.
// The agenda's confirmation message reads it, so both say the same.
bool confirmationAutomationOn(const DemoStore& store);

inline void registerAllRoutes(DevContext& context)
{
    registerAuthRoutes(context);
    registerPlatformRoutes(context);
    registerSettingsRoutes(context);
    registerAccountRoutes(context);
    registerClinicalRoutes(context);
    registerBudgetRoutes(context);
    registerMedicalRecordRoutes(context);
    registerClinicalNotesRoutes(context);
    registerPatientFormRoutes(context);
    registerAgendaRoutes(context);
    registerAgendaActionRoutes(context);
    registerAgendaKioskRoutes(context);
    registerAgendaWaitingRoutes(context);
    registerAgendaSettingsRoutes(context);
    registerBillingRoutes(context);
    registerFinancialRoutes(context);
    registerPaymentAccountRoutes(context);
    registerFiscalRoutes(context);
    registerStockRoutes(context);
    registerSupplierRoutes(context);
    registerTimeClockRoutes(context);
    registerReleaseRoutes(context);
    registerInboxRoutes(context);
    registerSocialInboxRoutes(context);
    registerInboxBoardRoutes(context);
    registerInstagramRoutes(context);
    registerWhatsAppRoutes(context);
    registerTeamChatRoutes(context);
    registerSupportChatRoutes(context);
    registerSupportTicketRoutes(context);
    registerCrmRoutes(context);
    registerMarketingAdRoutes(context);
    registerSocialPostRoutes(context);
    registerCrmFunnelRoutes(context);
    registerAppointmentPlanRoutes(context);
    registerTreatmentPlanRoutes(context);
    registerAppointmentMoneyRoutes(context);
    registerPatientDiaryRoutes(context);
    registerPatientNotesRoutes(context);
    registerExecutionRoutes(context);
    registerDocumentRoutes(context);
    registerDocumentDeletionRoutes(context);
    registerPrescriptionRoutes(context);
    registerSignatureRoutes(context);
    registerDashboardRoutes(context);
    registerTaskRoutes(context);
    registerPatientDocumentRoutes(context);
    registerTranscriptionRoutes(context);
    registerTissRoutes(context);
    registerMarketingRoutes(context);
    registerMarketingNpsRoutes(context);
    registerConciergeCopilotRoutes(context);
    registerSorvenaRoutes(context);
    registerPlatformAdminRoutes(context);
    registerPublicSurveyRoutes(context);
    registerAcademyRoutes(context);
    registerAutomationRoutes(context);
    context.loadOtherAreas();
}

} // namespace oravela::dev
