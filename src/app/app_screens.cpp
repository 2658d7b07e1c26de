/*
 * Joins the feature modules to one another and gathers their screens. Hooks, slots and launchers
 * kept in the provider scope are filled with functions that belong to other features, and reading
 * the registry provider does this wiring before it makes a ScreenRegistry. That registry is then
 * filled feature by feature and compared with the route table, so a route without a screen ends in
 * an exception. The clinical record's slots are built twice from the same function: once to tell
 * the post-visit which tabs exist, once to register the record's screens. Most functions stored
 * here run much later, when a page or dialog needs them, so they capture little and guard the
 * widgets they refer to.
 */
#include "app/app_screens.h"

#include "app/oravela_app.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/route_table.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/academy/academy_screens.h"
#include "features/access/access_requests.h"
#include "features/access/access_settings_tabs.h"
#include "features/agenda/agenda_screens.h"
#include "features/agenda_settings/agenda_settings_dialog.h"
#include "features/agenda_settings/agenda_settings_screens.h"
#include "features/agenda_settings/professional_schedule_dialog.h"
#include "features/ai_settings/ai_settings_tabs.h"
#include "features/api_settings/api_settings_tabs.h"
#include "features/appointment_detail/appointment_detail_hooks.h"
#include "features/appointment_detail/appointment_financial_slot.h"
#include "features/appointment_detail/appointment_insurance_slot.h"
#include "features/appointment_detail/appointment_prescriptions_slot.h"
#include "features/appointment_form/appointment_form_hooks.h"
#include "features/atendimento/atendimento_screens.h"
#include "features/auth/auth_screens.h"
#include "features/budgets/budget_hooks.h"
#include "features/budgets/budgets_screens.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_media/clinical_media_hooks.h"
#include "features/clinical_media/patient_exams_panel.h"
#include "features/clinical_media/patient_photos_panel.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/concierge/concierge_automation_dialog.h"
#include "features/concierge/concierge_screens.h"
#include "features/concierge/concierge_settings_tab.h"
#include "features/convenios/appointment_insurance_section.h"
#include "features/convenios/appointment_payer_field.h"
#include "features/convenios/health_insurers_settings.h"
#include "features/convenios/insurance_billing.h"
#include "features/copilot/copilot_screens.h"
#include "features/crm/crm_screens.h"
#include "features/dashboard/dashboard_screens.h"
#include "features/device_connectors/device_connectors_screens.h"
#include "features/document_templates/document_templates_settings_tabs.h"
#include "features/documents/documents_screens.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/financial/financial_screens.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/fiscal/fiscal_screens.h"
#include "features/home/access_request_launcher.h"
#include "features/home/access_restricted_cover.h"
#include "features/home/shell_hooks.h"
#include "features/marketing/marketing_screens.h"
#include "features/medical_records/medical_record_hooks.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/medical_records_screens.h"
#include "features/medical_records/patient_diary.h"
#include "features/medical_records/patient_notes.h"
#include "features/modules/module_screens.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_documents_panel/document_repeat_request.h"
#include "features/patient_documents_panel/patient_documents_panel.h"
#include "features/patient_financial/patient_financial_summary_panel.h"
#include "features/patient_record/patient_forms_panel.h"
#include "features/patient_record/patient_record_screens.h"
#include "features/patients/patient_birthdays.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/patient_picker_field.h"
#include "features/patients/patients_screens.h"
#include "features/payment_account/payment_account_hooks.h"
#include "features/payment_account/payment_account_screens.h"
#include "features/payment_settings/patient_payments_settings.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/register_payment_dialog.h"
#include "features/payments/reverse_receipt_dialog.h"
#include "features/platform_admin/platform_admin_screens.h"
#include "features/post_visit/post_visit_hosts.h"
#include "features/post_visit/post_visit_ready_hint.h"
#include "features/prescriptions/prescriptions_panel.h"
#include "features/prescriptions/prescriptions_screens.h"
#include "features/print_templates/print_templates_screens.h"
#include "features/print_templates/record_tags_manager.h"
#include "features/procedures/procedures_settings_tabs.h"
#include "features/profile/profile_screens.h"
#include "features/recording/floating_recording_indicator.h"
#include "features/recording_ai/consultation_ai_chat_sheet.h"
#include "features/recording_ai/recording_record_hosts.h"
#include "features/referral/referral_screens.h"
#include "features/reminders/agenda_report_dialog.h"
#include "features/reminders/reminders_screens.h"
#include "features/reports/reports_screens.h"
#include "features/roadmap/roadmap_screens.h"
#include "features/settings/rooms_settings.h"
#include "features/settings/settings_screens.h"
#include "features/signatures/signatures_screens.h"
#include "features/sorvena/sorvena_screens.h"
#include "features/stock/stock_screens.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_overlay.h"
#include "features/tasks/origin_highlight_overlay.h"
#include "features/tasks/quick_task_dialog.h"
#include "features/tasks/tasks_screens.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/terms_settings/terms_settings_tab.h"
#include "features/time_clock/time_clock_screens.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"
#include "features/treatment_plans/treatment_plan_approval.h"
#include "features/treatment_plans/treatment_plan_form.h"
#include "features/treatment_plans/treatment_plans_screens.h"
#include "features/whatsapp/whatsapp_config_screen.h"
#include "features/whatsapp/whatsapp_panel_hooks.h"
#include "features/whatsapp/whatsapp_screens.h"

#include <QPointer>

#include <memory>
#include <stdexcept>

namespace oravela {

namespace {

// The financial page's "Emitir NFS-e" of a settled receivable.
QCoro::Task<bool> emitNfseForFinancialEntry(QWidget* context, QJsonObject entry)
{
    // The prefill decides whether this entry can be emitted from at all. An empty one ends the
    // coroutine with false before a dialog is made, so the caller gets the same kind of answer as
    // from a dialog that issued nothing.
    const std::optional<NfseEmitPrefill> prefill = NfseEmitPrefill::forFinancialEntry(entry);
    if (!prefill)
        co_return false;
    auto dialog = EmitNfseDialog::show(context, prefill);
    co_return co_await std::move(dialog);
}

// What the record's "Documentos" tab holds: the documents panel of each kind, over the prescriptions and the
// exams of the patient for those two kinds.
DocumentPanelSlots documentPanelSlots()
{
    // The three functions stored below capture nothing from this call, so the returned slots can
    // be copied and kept after it ends. Whatever belongs to a patient arrives through the context
    // at the moment a panel is made.
    DocumentPanelSlots documentSlots;
    documentSlots.documents
        = [](const DocumentKindContext& context, std::function<QWidget*(QWidget*)> history, QWidget* parent) {
              // The reload callback further down keeps this bare pointer, not a guarded one. The
              // record's state therefore has to outlive the panel made here, or at least the last
              // change that panel reports.
              MedicalRecordState* record = context.record.state;
              PatientDocumentsPanelInputs inputs;
              inputs.patientId = record->patientId();
              inputs.patient = record->patient();
              inputs.canCreate = context.rights.canCreate;
              // This is the right to delete documents, while the exams list below takes
              // canDeleteInHistory. The two are separate fields of the rights and should not be
              // swapped when one of the panels changes.
              inputs.canDelete = context.rights.canDeleteDocuments;
              inputs.kind = context.kind;
              // The parameter is taken by value and moved on, which leaves it empty here. The
              // whole inputs object is moved into the panel afterwards, so nothing may read either
              // of them past that call.
              inputs.historyView = std::move(history);
              inputs.onHistoryChanged = [record] { record->reload(); };
              return createPatientDocumentsPanel(std::move(inputs), parent);
          };
    documentSlots.prescriptions = [](const DocumentKindContext& context, QWidget* parent) {
        // "Repetir no editor" of a prescription reaches the documents panel the list stands in.
        auto list = std::make_shared<QPointer<QWidget>>();
        // The callback has to be passed in before the panel it needs exists. It therefore shares a
        // guarded pointer that stays null until the assignment after this call. A repeat that came
        // during construction, or after the panel was deleted, finds null and does nothing.
        QWidget* panel
            = createPrescriptionsPanel(context, parent, [list](const RepeatPrescriptionNotification& repeat) {
                  if (*list)
                      requestPrescriptionRepeat(*list, repeat.prescription);
              });
        *list = panel;
        return panel;
    };
    documentSlots.exams = [](const DocumentKindContext& context, QWidget* parent) {
        // The exam history's own rights: attaching results with the exams' create right too, deleting with the
        // record's delete right or the attachments' one.
        auto* exams = new PatientExamsPanel(context.record.state->patientId(),
            { .canTag = context.rights.canManageHistory, .canDelete = context.rights.canDeleteInHistory }, parent);
        // "Repetir pedido" copies the request into the documents panel the list stands in.
        QObject::connect(exams, &PatientExamsPanel::repeatDocumentRequested, exams,
            [exams](const RepeatDocumentNotification& repeat) {
                // The notification may carry the whole record or just its id. Without a record, a
                // minimal object stands in: a documentId of "42" gives {"id": "42"}. With neither,
                // the id is an empty string, so the request is still made, but names no document.
                const QJsonObject document = repeat.record.value_or(
                    QJsonObject { { QStringLiteral("id"), repeat.documentId.value_or(QString()) } });
                requestDocumentRepeat(exams, document);
            });
        return exams;
    };
    return documentSlots;
}

// A text chosen in a recording's dialog goes into the note composer of the history tab, which is made
// when the tab is first shown.
void appendRecordingText(const MedicalRecordPanelContext& record, const RecordingAiChoice& text)
{
    // The composer is addressed by patient id and not through a widget, so nothing in the next
    // call would create it. Showing the tab first is what makes sure that there is a composer to
    // receive the text. The tab is found by its visible title, so renaming the tab means changing
    // this string too.
    record.page->showTab(QStringLiteral("Histórico"));
    appendToNoteComposer(record.state->patientId(), text.text, text.label, text.recordedAt);
}

// The WhatsApp patient panel links and registers patients through the register's own dialogs.
void installWhatsAppPanelHooks(ProviderScope& scope)
{
    // Bound by reference so that the assignments below reach the object the scope holds. With a
    // copy, the hooks would be set on a local that is gone when the function returns.
    WhatsAppPanelHooks& hooks = scope.read(whatsAppPanelHooksProvider);
    hooks.pickPatient = [](QWidget* context) { return showPatientSearchPicker(context, true); };
    hooks.registerPatient = [](QWidget* context, QString name, QString phone) {
        PatientFormInputs inputs;
        inputs.initialName = std::move(name);
        inputs.initialPhone = std::move(phone);
        inputs.dialogMode = true;
        return showPatientFormDialog(context, inputs);
    };
    // The hook returns nothing, so the dialog's task is handed to whileAlive together with the
    // context, and its bool is dropped. Patient and origin stay optional all the way: an absent
    // one reaches the dialog options as absent, not as an empty object.
    hooks.createTask = [](QWidget* context, std::optional<QJsonObject> patient, std::optional<QJsonObject> origin) {
        QuickTaskOptions options;
        options.initialPatient = std::move(patient);
        options.origin = std::move(origin);
        whileAlive(context, showQuickTaskDialog(context, std::move(options)), [](bool) {});
    };
}

} // namespace

void installAppointmentPrescriptionsSlot(ProviderScope& scope)
{
    // Sets a factory, not a panel: each call makes a new panel under the parent it is given. Only
    // the patient's id and name and the right to manage are carried over, so a further input
    // needed by the panel has to be copied here as well. The cast makes the lambda return the base
    // pointer.
    scope.read(appointmentPrescriptionsSlotProvider).create
        = [](const AppointmentPrescriptionsInputs& inputs, QWidget* parent) {
              PrescriptionsPanelInputs panel;
              panel.patientId = inputs.patientId;
              panel.canManage = inputs.canManage;
              panel.patientName = inputs.patientName;
              return static_cast<QWidget*>(new PatientPrescriptionsPanel(std::move(panel), parent));
          };
}

void installInsuranceHooks(ProviderScope& scope)
{
    scope.read(appointmentFormHooksProvider).payerField = [](AppointmentPayerInputs inputs) {
        // No parent is passed here. The field leaves inside the returned control, and the caller
        // has to place it in a parent of its own.
        auto* field = new AppointmentPayerField(inputs.patientId, inputs.payer.insurerId, inputs.payer.cardId);
        // The field is also the receiver, so the connection ends with it. The callback is copied
        // out of the inputs because they are gone once the control has been returned, while the
        // signal can come at any later time.
        QObject::connect(field, &AppointmentPayerField::changed, field,
            [changed = inputs.changed](const std::optional<QString>& insurer, const std::optional<QString>& card) {
                // The caller may leave the callback unset, and calling an empty std::function
                // throws std::bad_function_call.
                if (changed)
                    changed({ insurer, card });
            });
        const QPointer<AppointmentPayerField> alive(field);
        // The control pairs the widget with a function that passes on a change of patient. The
        // form can still hold that function when the field has been deleted; the guarded pointer
        // is null by then and the call does nothing.
        return AppointmentPayerControl { field, [alive](std::optional<QString> patientId) {
                                            if (alive)
                                                alive->setPatientId(std::move(patientId));
                                        } };
    };
    scope.read(appointmentInsuranceSlotProvider).create = [] {
        auto* section = new AppointmentInsuranceSection;
        const QPointer<AppointmentInsuranceSection> alive(section);
        // Follows the same pattern as the payer field: an unparented widget and a guarded setter.
        // The section starts without an appointment and gets one each time the caller uses the
        // setter, so one block can be filled again without being rebuilt.
        return AppointmentInsuranceBlock { section, [alive](const QJsonObject& appointment) {
                                              if (alive)
                                                  alive->setAppointment(appointment);
                                          } };
    };
    scope.read(appointmentFinancialSlotProvider).create = [](const QString& patientId, QWidget* parent) {
        // The signed-in user is read when a panel is made, not when the hook is installed. A panel
        // opened after a change of user therefore takes its inputs from the new one, whereas a
        // user captured at installation would go stale.
        PatientFinancialSummaryInputs inputs
            = PatientFinancialSummaryInputs::ofUser(patientId, readProvider(authProvider).user());
        inputs.forAppointment = true;
        return static_cast<QWidget*>(new PatientFinancialSummaryPanel(std::move(inputs), parent));
    };
}

// A module that lands adds its panels here.
MedicalRecordSlots programMedicalRecordSlots()
{
    // Returns a new value on each call and makes no widgets; the factories run when the record
    // page asks for a part. Whether a tab's key is present matters beyond the page, because the
    // registry provider looks for the treatment, compliance and documents keys to switch the
    // post-visit's links. Leaving out the treatment entry, for instance, would also turn planTab
    // to false.
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
    recordSlots.tabs[MedicalRecordTab::procedures] = createProceduresPanel;
    recordSlots.settings = [](QWidget* context, MedicalRecordPanelContext record) {
        return showMedicalRecordSettingsDialog(context, record.state->patientId());
    };
    // The plan id comes from the record's route, so a link that names a plan opens the tab focused
    // on it. The route is read when the tab is made, not when the slots are put together.
    recordSlots.tabs[MedicalRecordTab::treatment] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return new PatientTreatmentPlansPanel(
            record.state->patientId(), { .focusPlanId = record.state->route().planId }, parent);
    };
    recordSlots.tabs[MedicalRecordTab::forms] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return createPatientFormsPanel(record.state->patientId(), parent);
    };
    recordSlots.tabs[MedicalRecordTab::compliance] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return new PatientContractsPanel(
            PatientContractsInputs::ofPatient(record.state->patientId(), record.state->patient()), parent);
    };
    recordSlots.tabs[MedicalRecordTab::photos] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return createPatientPhotosPanel(record.state->patientId(), parent);
    };
    // The inner slots are made anew for each documents tab. They hold no state between calls, so
    // two records open at once share nothing through them.
    recordSlots.tabs[MedicalRecordTab::documents] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return createGenerateDocumentsPanel(record, documentPanelSlots(), parent);
    };
    recordSlots.finishAppointment = executeAppointmentWithCatalogue;
    recordSlots.tabs[MedicalRecordTab::recordings] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return createRecordingsPanel(record, appendRecordingText, parent);
    };
    // Receives the same function as the recordings tab above, so text chosen from either place
    // ends in the same note composer. Companions are a list without keys: pushing a second one
    // adds to the first, whereas assigning a tab twice replaces it.
    recordSlots.companions.push_back(recordingRecordCompanion(appendRecordingText));
    recordSlots.headerHint = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        return createPostVisitReadyHint(record.state->patientId(), parent);
    };
    recordSlots.assistant = showConsultationAiChatSheet;
    recordSlots.sidePanels[MedicalRecordSidePanel::diary] = createPatientDiaryPanel;
    recordSlots.tabs[MedicalRecordTab::notes] = createPatientNotesTab;
    recordSlots.sidePanels[MedicalRecordSidePanel::staffNotes] = createPatientNotesSidePanel;
    recordSlots.tabs[MedicalRecordTab::financial] = [](const MedicalRecordPanelContext& record, QWidget* parent) {
        // The entry id from the route is passed along here, which the appointment detail's summary
        // does not do.
        PatientFinancialSummaryInputs inputs = PatientFinancialSummaryInputs::ofUser(
            record.state->patientId(), readProvider(authProvider).user(), record.state->route().entryId);
        // Has to follow ofUser, which builds the whole inputs object. Set this late, the record's
        // own delete right replaces whatever value the object came with.
        inputs.canDelete = record.rights.canDeleteFinancial;
        return new PatientFinancialSummaryPanel(std::move(inputs), parent);
    };
    return recordSlots;
}

// The order inside matters: the hooks are filled first and the registry is made last, so by the
// time a caller can open a screen from it, the functions that screen may read are in place. An
// exception from the registration leaves through here, and the unique_ptr frees the half-filled
// registry.
const Provider<ScreenRegistry> screenRegistryProvider { "screenRegistryProvider",
    [](ProviderScope& scope) {
        installPrintTemplatesManager(scope);
        // Screens the appointment form opens from other modules.
        scope.read(appointmentFormHooksProvider).openProfessionalSchedule = showProfessionalScheduleDialog;
        scope.read(appointmentFormHooksProvider).createTreatmentPlan = showTreatmentPlanFormDialog;
        // The content is created inside the lambda, so each opening of the dialog gets a new
        // widget. The detail's rooms hook below takes the factory itself instead, because it wants
        // the content and not a dialog around it.
        scope.read(appointmentFormHooksProvider).manageRooms
            = [](QWidget* context) { return showAppManageDialog(context, createRoomsManageContent()); };
        scope.read(budgetHooksProvider).proceduresManageContent = createProceduresManageContent;
        scope.read(appointmentDetailHooksProvider).roomsManageContent = createRoomsManageContent;
        scope.read(procedureConciergeHooksProvider).editAutomation = showConciergeAutomationDialog;
        installWhatsAppPanelHooks(scope);
        scope.read(shellHooksProvider).birthdays = openBirthdaysDialog;
        // Tasks started from the shell ask for a screenshot. The WhatsApp panel's createTask
        // leaves that option at its default and sends a patient and an origin instead, so the two
        // hooks are not interchangeable.
        scope.read(shellHooksProvider).newTask
            = [](QWidget* context) { showQuickTaskDialog(context, QuickTaskOptions { .captureScreenshot = true }); };
        scope.read(paymentAccountHooksProvider).paymentSettingsTab = [] { return createPatientPaymentsSettingsTab(); };
        installInsuranceHooks(scope);
        installAppointmentPrescriptionsSlot(scope);
        // The tag type is fixed here because this hook's caller passes none. The record hook below
        // opens the same manager with the type its caller names.
        scope.read(clinicalMediaHooksProvider).manageExamTags
            = [](QWidget* context) { return showRecordTagsManager(context, QStringLiteral("exame")); };
        scope.read(medicalRecordHooksProvider).manageRecordTags = [](QWidget* context, QString recordType) {
            return showRecordTagsManager(context, std::move(recordType));
        };
        // The post-visit opens the record's tabs that are there; approving a quote waits for the plans'
        // attendance and payment dialogs.
        scope.read(recordingAssistantHostProvider).open = openRecordingAssistant;
        // Built only to be asked which tabs it contains; the record screens receive a separate
        // instance in registerFeatureScreens. Both come from one function, so the post-visit
        // cannot be told of a tab that the record lacks. With the entries set today, all three
        // flags come out true.
        const MedicalRecordSlots recordSlots = programMedicalRecordSlots();
        PostVisitHosts& postVisit = scope.read(postVisitHostsProvider);
        postVisit.planTab = recordSlots.tabs.contains(MedicalRecordTab::treatment);
        postVisit.linkAttendances = showPlanLinkAttendanceDialog;
        postVisit.approveFillingPayments = approvePlanFillingPayments;
        postVisit.complianceTab = recordSlots.tabs.contains(MedicalRecordTab::compliance);
        // The documents tab's "prescricao" page is the prescriptions panel.
        postVisit.prescriptionHistory = recordSlots.tabs.contains(MedicalRecordTab::documents);
        // The module refusal page asks for access through the access feature's request dialog.
        scope.read(accessRequestLauncherProvider)
            .install([](QWidget* context, const QString& moduleKey, const QString& label) {
                return showAccessRequestDialog(context, moduleKey, label);
            });
        scope.read(accessRestrictedCoverProvider).install(createAccessRestrictedOverlay);
        // The chat, the tickets list, the dashboard and the support-session chip open tickets here.
        scope.read(supportTicketLauncherProvider).install([](QWidget* context, const SupportTicketStart& start) {
            // The launcher expects no result, so the optional string the dialog ends with is
            // ignored. Code that needs it has to await the dialog itself and not go through the
            // launcher.
            whileAlive(context, showCreateSupportTicketDialog(context, start), [](const std::optional<QString>&) {});
        });
        auto registry = std::make_unique<ScreenRegistry>();
        registerFeatureScreens(*registry);
        return registry;
    } };

// Both layers take the application as their parent, which then owns them; no pointer is kept here.
void addFeatureAppLayers(OravelaApp& app)
{
    // Made inside the application: made apart and moved in, each was styled again.
    app.addAppLevelLayer(new OriginHighlightOverlay(&app));
    app.addAppLevelLayer(new SupportTicketOverlay(&app));
}

void addFeatureSettingsTabs(SettingsTabRegistry& tabs)
{
    // These features can include the tab registry and add their tabs themselves. The ones added by
    // key below are filled from here, and each key is the name under which the settings page finds
    // the tab.
    registerProceduresSettingsTabs(tabs);
    registerTreatmentPlansSettingsTabs(tabs);
    registerPrintTemplatesSettingsTabs(tabs);
    registerDocumentTemplatesSettingsTabs(tabs);
    registerAgendaSettingsTabs(tabs);
    registerAccessSettingsTabs(tabs);
    registerAiSettingsTabs(tabs);
    registerApiSettingsTabs(tabs);
    registerDeviceConnectorTabs(tabs);
    // Added here: the settings page reaches the marketing feature through the patient record, so that feature
    // cannot include the page's registry.
    tabs.add(QStringLiteral("formularios"),
        [](const SettingsRouteInputs&, QWidget* parent) { return createMarketingFormsTab(parent); });
    tabs.add(QStringLiteral("ia-concierge"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new ConciergeSettingsTab(parent); });
    tabs.add(QStringLiteral("termos"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new TermsSettingsTab(parent); });
    tabs.add(QStringLiteral("pagamentos"),
        [](const SettingsRouteInputs&, QWidget* parent) { return createPatientPaymentsSettingsTab(parent); });
    tabs.add(QStringLiteral("convenios"),
        [](const SettingsRouteInputs&, QWidget* parent) { return createHealthInsurersSettingsTab(parent); });
    // Added here: the settings page reaches the WhatsApp feature through the patients' screens, so that feature
    // cannot include the page's registry. A new "whatsapp_tab" moves its sub-tab in place.
    tabs.add(
        QStringLiteral("whatsapp"),
        [](const SettingsRouteInputs& inputs, QWidget* parent) {
            // The first build asks whatsappSubTab() for the sub-tab, while the update function
            // below passes on the raw whatsappTab field. The two are different members of the
            // inputs.
            return new WhatsAppConfigScreen(inputs.whatsappSubTab(), parent);
        },
        [](QWidget* content, const SettingsRouteInputs& inputs) {
            // The content comes back as a plain QWidget. The cast gives null both for a null
            // pointer and for a widget of another class, so neither is touched.
            auto* screen = qobject_cast<WhatsAppConfigScreen*>(content);
            if (screen)
                screen->followSubTab(inputs.whatsappTab);
            // Tells the caller whether the existing content took the new inputs: true when it was
            // the WhatsApp screen, false when nothing was moved.
            return screen != nullptr;
        });
}

void prefetchScreenData(const QString& screen)
{
    // Matches the exact screen name. Any other name falls through and starts nothing, so callers
    // can pass whichever screen comes first without checking it. A further screen that can load
    // early needs a branch of its own.
    if (screen == u"DashboardScreen")
        prefetchDashboardVisit();
}

void registerFeatureScreens(ScreenRegistry& registry)
{
    registerAuthScreens(registry);
    registerAccessScreens(registry);
    // Has to be filled before the settings screens are registered, because the registry is moved
    // into that call. A tab added to this local afterwards would never reach the page.
    SettingsTabRegistry settingsTabs;
    addFeatureSettingsTabs(settingsTabs);
    registerSettingsScreens(registry, std::move(settingsTabs));
    registerPatientsScreens(registry);
    // These panels are made without a parent, unlike the ones in the clinical record's tabs, so
    // the patient page has to adopt them. They also get no plan to focus and no entry id, only the
    // patient.
    registerPatientRecordScreens(registry,
        { .plansPanel = [](const QString& patientId) -> QWidget* { return new PatientTreatmentPlansPanel(patientId); },
            .financialPanel = [](const QString& patientId) -> QWidget* {
                return new PatientFinancialSummaryPanel(
                    PatientFinancialSummaryInputs::ofUser(patientId, readProvider(authProvider).user()));
            },
            .insuranceCards = createPatientInsuranceCardsSection });
    registerBudgetsScreens(registry);
    registerDocumentsScreens(registry);
    registerPrescriptionsScreens(registry);
    registerPrintTemplatesScreens(registry);
    registerMedicalRecordScreens(registry, programMedicalRecordSlots());
    // The report dialog's result is not used, so the lambda returns nothing. The settings dialog
    // already has the expected signature and is passed as it is.
    registerAgendaScreens(registry,
        { .openReport = [](QWidget* context, QDate day, int tab) { showAgendaReportDialog(context, day, tab); },
            .settings = showAgendaSettingsDialog });
    registerRemindersScreens(registry);
    registerAgendaSettingsScreens(registry);
    registerStockScreens(registry);
    registerFinancialScreens(registry,
        { .receivePayment =
                [](QWidget* context, QJsonObject entry, FinancialReceiveExtras extras) {
                    // Must be read before the entry is moved into the dialog at the end of this
                    // function; afterwards the object may no longer hold its values. An entry
                    // without a usable id gives an empty string.
                    const QString id = jsonIdAsString(entry.value(u"id")).value_or(QString());
                    // The page's machines are already loaded: the dialog need not ask for them again.
                    RegisterPaymentOptions options { .cardMachines = std::move(extras.cardMachines),
                        .onManageMachines = std::move(extras.manageMachines),
                        .onPrintReceipt = [page = QPointer<QWidget>(context), id] {
                            // The receipt is printed after the payment, when the financial page
                            // may already have been closed. The guarded pointer is null in that
                            // case and printing is skipped.
                            if (page)
                                printPatientReceiptAfterPayment(page, id);
                        } };
                    // The entry and the options are handed over for good. The returned task is the
                    // dialog's own, so the financial page gets its result directly.
                    return showRegisterPaymentDialog(context, std::move(entry), std::move(options));
                },
            .reverseReceipt = showReverseReceiptDialog,
            .mayReverseReceipt = mayReverseReceipt,
            .emitNfse = emitNfseForFinancialEntry },
        { .mayShow = canSeeInsuranceBilling, .createTab = createInsuranceBillingTab });
    registerFiscalScreens(registry);
    registerDashboardScreens(registry);
    registerTreatmentPlansScreens(registry);
    registerSignaturesScreens(registry);
    registerPaymentAccountScreens(registry);
    registerConciergeScreens(registry);
    registerWhatsAppScreens(registry);
    registerAtendimentoScreens(registry);
    registerTasksScreens(registry);
    registerTimeClockScreens(registry);
    registerSorvenaScreens(registry);
    registerPlatformAdminScreens(registry);
    registerReportsScreens(registry);
    registerReferralScreens(registry);
    registerRoadmapScreens(registry);
    registerAcademyScreens(registry);
    registerProfileScreens(registry);
    registerCrmScreens(registry);
    registerMarketingScreens(registry);
    registerCopilotScreens(registry);
    registerDeviceConnectorScreens(registry);
    // Stands before the check below, so whatever it registers counts as present there.
    registerModulePlaceholders(registry);

    // Compares the finished registry with the route table, so it has to stay after the last
    // registration. A screen registered below this line would be reported as missing.
    const QStringList missing = registry.missingFrom(appRouteTable());
    // All the gaps are named in one message: routes "a" and "b" without screens give "routes
    // without a screen: a, b". The exception surfaces when the registry is built, not when someone
    // first visits the route.
    if (!missing.isEmpty())
        throw std::logic_error("routes without a screen: " + missing.join(u", ").toStdString());
}

} // namespace oravela
