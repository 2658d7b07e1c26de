/*
 * Runs what the user starts on the patients page, from a one-field change to a sheet import. A
 * typical action asks its questions through dialogs that answer as coroutines, builds the request
 * from patientApiProvider under a RequestOwnerGuard, and takes the answer in a callback tied to
 * this object by whileAlive. Results end in two places: m_state, which holds the rows, the
 * selection and the busy flags, and a notice on m_page. A write whose outcome is unknown counts as
 * possibly done, so the list is read again instead of being trusted. The busy flags in m_state go
 * up before a request starts and must come down on both the success and the failure path.
 */
#include "features/patients/screens/patients_page_actions.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/retried_write.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/patient_paths.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/patients/models/patient_import.h"
#include "features/patients/models/patient_rights.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/models/patients_page_state.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/patient_wristband_preview.h"
#include "features/patients/registration_links.h"
#include "features/patients/widgets/patient_bulk_status_dialog.h"
#include "features/patients/widgets/patient_deletion_dialog.h"
#include "features/patients/widgets/patient_import_progress_dialog.h"
#include "features/patients/widgets/patient_import_result_dialog.h"
#include "features/patients/widgets/patient_merge_dialog.h"
#include "features/patients/widgets/patient_settings_dialog.h"
#include "features/patients/widgets/patient_tags_dialog.h"
#include "features/patients/widgets/registration_link_dialog.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QJsonArray>
#include <QPointer>

namespace oravela {

namespace {

// The page's own actions start their dialogs and notices and return at once.
QCoro::Task<> patientsHubStart(QPointer<PatientsPageActions> actions, void (PatientsPageActions::*start)())
{
    // The settings dialog keeps this start as a callback, so the actions may be gone when it is
    // called; then nothing runs. The body never suspends and is a coroutine only because the
    // dialog's callbacks return a task.
    if (actions)
        (actions.data()->*start)();
    co_return;
}

QCoro::Task<> patientsHubImport(QPointer<PatientsPageActions> actions)
{
    // Unlike patientsHubStart this waits: the returned task ends only when runImport has ended, so
    // the caller can tell when the import is over.
    if (actions)
        co_await actions->runImport();
}

// One request per row, so a refusal names its patient and the others still change. Stops when the page
// is gone: nobody is left to report to.
QCoro::Task<PatientBulkOutcome> sendPatientStatuses(QPointer<QObject> owner, QList<QJsonObject> rows, QString status)
{
    // The rows and the status are taken by value, so the coroutine keeps its own copies while it
    // is suspended and a changed selection on the page does not alter the batch.
    PatientBulkOutcome outcome;
    for (const QJsonObject& row : rows) {
        // Checked again before each row, because the page can close during the await below. With
        // three rows and the page gone after the first, the outcome returns with one change
        // counted and the second request is not sent.
        if (!owner)
            co_return outcome;
        const QString id = jsonIdAsString(row.value(u"id")).value_or(QString());
        const QString name = row.value(u"full_name").toString();
        // The optional lets the request be created inside the guard's block and awaited after it.
        // Holding the guard across the co_await would leave it in force while unrelated code runs
        // during the suspension.
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            const RequestOwnerGuard guard(owner.data());
            task.emplace(readProvider(patientApiProvider).updatePatient(id, QJsonObject { { "status", status } }));
        }
        try {
            // The try stands inside the loop, so one refusal does not end the batch. Three rows
            // with the second refused give changed = 2 and one refused name with its message.
            const QJsonObject saved = co_await std::move(*task);
            Q_UNUSED(saved)
            ++outcome.changed;
        } catch (...) {
            outcome.refuse(name, messageFromError(std::current_exception()));
        }
    }
    co_return outcome;
}

// In the all-units scope the user first picks where the deletion is written, before the reason is asked:
// a retry after a lost answer then sends from the same clinic under the same key.
QCoro::Task<PatientDeletionEnd> deletePatientInUnit(QPointer<QWidget> page, QString id, QString name)
{
    // The page is checked after the prompt because it may have closed while the question was open.
    // A closed page or a refused prompt yields a default PatientDeletionEnd, and no request has
    // been made by then.
    const QString action = QStringLiteral("excluir um paciente");
    QCoro::Task<bool> prompt = promptUnitSelectionForWrite(page, action);
    const bool allowed = co_await std::move(prompt);
    if (!page || !allowed)
        co_return PatientDeletionEnd {};
    // The request is wrapped in a function because the reason is known only inside the dialog,
    // which calls it when the user confirms. It captures the id by value and so does not depend on
    // the row still being listed.
    PatientDeletionSend send
        = [id](QString reason) { return readProvider(patientApiProvider).requestPatientDeletion(id, reason); };
    QCoro::Task<PatientDeletionEnd> dialog
        = deletePatientWithReason(page, name, patientsUserIsAdministrator(), std::move(send));
    co_return co_await std::move(dialog);
}

// An empty result stands for a record without a usable id. patchPatient, confirmDeletePatient and
// rowMenu test for it and do nothing in that case.
QString patientsActionId(const QJsonObject& patient)
{
    return jsonIdAsString(patient.value(u"id")).value_or(QString());
}

} // namespace

// The page is both the QObject parent and the host of the dialogs, so Qt deletes these actions
// along with it and m_page can stay a plain pointer. The state is held by reference and is not
// owned here.
PatientsPageActions::PatientsPageActions(QWidget* page, PatientsPageState& state)
    : QObject(page)
    , m_page(page)
    , m_state(state)
{
}

void PatientsPageActions::openPatient(const QJsonObject& patient)
{
    // Navigation is only requested by signal; a record without an id emits nothing.
    if (const auto id = jsonIdAsString(patient.value(u"id")))
        Q_EMIT navigationRequested(patientRecordPath(*id));
}

void PatientsPageActions::openPatientForm(const std::optional<QString>& patientId)
{
    // No id opens the form for a new patient, as the create buttons do; the row menu passes the id
    // of the patient to edit.
    PatientFormInputs inputs;
    inputs.patientId = patientId;
    // Saved or not, the list is read again once the form closes.
    whileAlive(this, showPatientFormDialog(m_page, inputs), [this](const std::optional<QString>&) { m_state.load(); });
}

void PatientsPageActions::patchPatient(const QJsonObject& patient, const QString& field, const QJsonValue& value)
{
    // The unit question comes before sendPatch, so the row keeps its old value on screen until the
    // user has allowed the write. Refusing the prompt leaves nothing to roll back.
    const QString id = patientsActionId(patient);
    if (id.isEmpty())
        return;
    whileAlive(this, promptUnitSelectionForWrite(m_page, QStringLiteral("alterar um paciente")),
        [this, id, field, value](bool allowed) {
            if (allowed)
                sendPatch(id, field, value);
        });
}

void PatientsPageActions::sendPatch(const QString& id, const QString& field, const QJsonValue& value)
{
    // beginFieldEdit returns the edit that finishFieldEdit later needs to settle this very change,
    // and nothing is sent when it returns none. Each path below must finish the edit once: true
    // keeps the new value, false puts the old one back.
    const std::optional<PatientFieldEdits::Edit> edit = m_state.beginFieldEdit(id, field, value);
    if (!edit)
        return;
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> task
        = readProvider(patientApiProvider).updatePatient(id, QJsonObject { { field, value } });
    whileAlive(
        this, std::move(task),
        [this, id, field, edit](const QJsonObject&) { m_state.finishFieldEdit(id, field, *edit, true); },
        [this, id, field, edit](const std::exception_ptr& error) {
            // The service may hold the change: rolling back could show a value it no longer has, so the list
            // asks it what it holds.
            if (isOutcomeUnknown(error)) {
                // The edit is kept rather than rolled back, and the load that follows replaces it
                // with the stored value. Finishing comes first, so the edit is no longer pending
                // when the reload starts.
                m_state.finishFieldEdit(id, field, *edit, true);
                m_state.load();
                AppNotice::show(m_page,
                    QStringLiteral("Não foi possível confirmar a alteração; a lista mostra de novo o que está salvo."),
                    AppNoticeType::warning);
                return;
            }
            // Here the service did refuse, so the old value is the right one and no reload is
            // needed.
            m_state.finishFieldEdit(id, field, *edit, false);
            AppNotice::show(m_page, errorNotice(QStringLiteral("Não foi possível salvar a alteração"), error),
                AppNoticeType::error);
        });
}

void PatientsPageActions::editTags(const QJsonObject& patient)
{
    // The tags held when the dialog opens are kept for the comparison below. Lists compare by
    // content and order: the same tags in another order count as a change and are sent.
    const QStringList own = PatientTags::of(patient);
    whileAlive(this, askPatientTags(m_page, PatientTags::candidates(m_state.availableTags(), own), own),
        [this, patient, own](const std::optional<QStringList>& chosen) {
            if (!chosen || *chosen == own)
                return;
            // Removing the last tag sends null instead of an empty array. Going through
            // patchPatient adds the unit prompt and the rollback that other field changes have.
            patchPatient(patient, QStringLiteral("tags"),
                chosen->isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray::fromStringList(*chosen)));
        });
}

void PatientsPageActions::confirmDeletePatient(const QJsonObject& patient)
{
    const QString id = patientsActionId(patient);
    if (id.isEmpty())
        return;
    // A name that is missing or only blanks is replaced, so the dialog's text still reads as a
    // sentence.
    const QString fullName = patient.value(u"full_name").toString().trimmed();
    const QString name = fullName.isEmpty() ? QStringLiteral("este paciente") : fullName;
    whileAlive(this, deletePatientInUnit(m_page, id, name), [this](const PatientDeletionEnd& end) {
        // Left after a lost answer the patient may be deleted: the list says what the service holds.
        if (end.end == FormDialogEnd::unconfirmed)
            m_state.load();
        else if (end.end == FormDialogEnd::saved)
            deletionSent(end.answer);
    });
}

// toBool gives false for a missing value and for anything that is not a JSON boolean, so only a
// real true counts as a finished deletion and reloads the list.
void PatientsPageActions::deletionSent(const QJsonObject& answer)
{
    // Without `executed` the request waits for the owner or the manager: the row stays listed.
    if (!answer.value(u"executed").toBool()) {
        AppNotice::show(m_page,
            QStringLiteral("Pedido enviado ao proprietário e ao gestor. Eles decidem pelo sininho."),
            AppNoticeType::success);
        return;
    }
    m_state.load();
    AppNotice::show(m_page, QStringLiteral("Paciente excluído."), AppNoticeType::success);
}

void PatientsPageActions::changeSelectedStatus()
{
    // A copy of the selection is taken before the questions, so the number shown in the dialog and
    // the rows sent later are the same even if the selection changes meanwhile. A batch already
    // running blocks a second one.
    const QList<QJsonObject> rows = m_state.selection();
    if (rows.isEmpty() || m_state.isChangingStatus())
        return;
    // Two answers are needed, first the status and then the unit. The busy flag is raised only
    // after both, so leaving either question needs no clean-up and keeps the selection.
    whileAlive(this, askPatientBulkStatus(m_page, int(rows.size())), [this, rows](std::optional<QString> status) {
        if (!status)
            return;
        whileAlive(this, promptUnitSelectionForWrite(m_page, QStringLiteral("alterar pacientes")),
            [this, rows, status](bool allowed) {
                if (allowed)
                    sendBulkStatus(rows, *status);
            });
    });
}

void PatientsPageActions::sendBulkStatus(const QList<QJsonObject>& rows, const QString& status)
{
    // A QCoro task starts running as soon as it is called, so the flag has to be up before that
    // call. finishBulkStatus takes it down; refusals are caught per row and still lead there.
    m_state.setChangingStatus(true);
    whileAlive(this, sendPatientStatuses(QPointer<QObject>(this), rows, status),
        [this, status](const PatientBulkOutcome& outcome) { finishBulkStatus(status, outcome); });
}

void PatientsPageActions::finishBulkStatus(const QString& status, const PatientBulkOutcome& outcome)
{
    // Both notices can appear for one batch. With five rows and one refused, the first reports the
    // changes made and the second names the refused patient, and the selection is not cleared.
    if (const QString done = outcome.doneText(status); !done.isEmpty())
        AppNotice::show(m_page, done, AppNoticeType::success);
    if (outcome.failedNames.isEmpty())
        m_state.clearSelection();
    else
        AppNotice::show(m_page, outcome.failedText(), AppNoticeType::error);
    // Runs whatever the outcome, since even a batch with refusals may have changed some rows that
    // the list still shows with the old status.
    m_state.setChangingStatus(false);
    m_state.load();
}

void PatientsPageActions::changeFilteredStatus()
{
    if (m_state.isChangingStatus())
        return;
    if (m_state.total() == 0) {
        AppNotice::info(m_page, QStringLiteral("Nenhum paciente no filtro atual."));
        return;
    }
    // The dialog receives the total and whether a filter is active, because without one the change
    // is not narrowed at all.
    whileAlive(this, askPatientFilterBulkStatus(m_page, m_state.total(), m_state.query().hasActiveFilters()),
        [this](const std::optional<QString>& status) {
            if (!status)
                return;
            whileAlive(this, promptUnitSelectionForWrite(m_page, QStringLiteral("alterar pacientes")),
                [this, status](bool allowed) {
                    if (allowed)
                        sendFilteredStatus(*status);
                });
        });
}

void PatientsPageActions::sendFilteredStatus(const QString& status)
{
    // The page shows its placeholder while the service works through the filter.
    m_state.forgetPage();
    // The filters are read from the state when the request is built just below, after both
    // questions, so they are the ones in force at sending.
    m_state.setChangingStatus(true);
    const RequestOwnerGuard owner(this);
    QCoro::Task<qint64> task = readProvider(patientApiProvider).bulkPatientStatus(m_state.query().filters(), status);
    whileAlive(
        this, std::move(task),
        [this, status](qint64 count) {
            // The status goes in lower case into the sentence: a count of 3 with Inativo reads "3
            // pacientes marcados como inativo.", and a count of 1 takes the singular text.
            const QString lower = status.toLower();
            AppNotice::info(m_page,
                count == 1 ? QStringLiteral("1 paciente marcado como ") + lower + u'.'
                           : QStringLiteral("%1 pacientes marcados como ").arg(count) + lower + u'.');
            m_state.setChangingStatus(false);
            m_state.load();
        },
        [this](const std::exception_ptr& error) {
            // A lost answer may hide a change already made: the reloaded list tells what the service holds.
            if (isOutcomeUnknown(error))
                AppNotice::warning(m_page, unconfirmedSaveText(error));
            else
                AppNotice::error(m_page, QStringLiteral("Não foi possível alterar o status."));
            // The reload is needed after a failure too, because forgetPage has already dropped the
            // rows and the placeholder would otherwise stay.
            m_state.setChangingStatus(false);
            m_state.load();
        });
}

void PatientsPageActions::exportCsv()
{
    // Blocks a second export while one runs, and an export while the list is still loading with no
    // rows to show.
    if (m_state.isExporting() || m_state.isLoadingWithoutRows())
        return;
    m_state.setExporting(true);
    const RequestOwnerGuard owner(this);
    // The query is a reference into the state and is used only to build the request, before
    // anything can change it. Sort and order go along so that the file follows the list.
    const PatientListQuery& query = m_state.query();
    QCoro::Task<QByteArray> task
        = readProvider(patientApiProvider).exportPatients(query.exportFilters(), query.sort, query.order);
    whileAlive(
        this, std::move(task),
        [this](const QByteArray& bytes) {
            // The flag covers only the fetch, so it is cleared before the file is written. The
            // date for the file name comes from the clinic clock provider and not directly from
            // the computer.
            m_state.setExporting(false);
            saveDownloadOrNotice(m_page, bytes,
                { .name = patientExportFileName(readProvider(clinicClockProvider).today()),
                    .extension = QStringLiteral(".csv"),
                    .success = QStringLiteral("Planilha de pacientes salva em Downloads.") });
        },
        [this](const std::exception_ptr&) { exportFailed(); });
}

void PatientsPageActions::exportFailed()
{
    m_state.setExporting(false);
    AppNotice::show(m_page, QStringLiteral("Não consegui gerar o arquivo. Tente de novo."), AppNoticeType::error);
}

void PatientsPageActions::importCsv()
{
    // Starts the import without anyone waiting for its end; the settings dialog runs the same
    // coroutine through patientsHubImport and does wait.
    whileAlive(this, runImport(), [] {});
}

QCoro::Task<> PatientsPageActions::runImport()
{
    // The object can be destroyed during any of the awaits below, so self is tested after each one
    // before a member is touched. Locals stay valid because they live in the coroutine's frame.
    const QPointer<PatientsPageActions> self(this);
    const bool allowed = co_await promptUnitSelectionForWrite(m_page, QStringLiteral("importar pacientes"));
    if (!self || !allowed)
        co_return;
    const FilePickOptions options { .multiple = false, .extensions = patientImportExtensions() };
    // No answer and an empty list both mean that nothing was picked, and both end the import
    // without a notice.
    const std::optional<QList<ChosenFile>> picked
        = co_await readProvider(filePickerProvider).pickFiles(m_page, options);
    if (!self || !picked || picked->isEmpty())
        co_return;
    const ChosenFile file = picked->front();
    // This check looks at the file name alone and comes before the one on the content. The hint
    // stays for 12 seconds, as it tells the user what to do with the sheet.
    if (const std::optional<QString> hint = spreadsheetFormatHint(file.name)) {
        AppNotice::warning(m_page, *hint, { .duration = std::chrono::seconds(12) });
        co_return;
    }
    // A file without bytes is reported as unreadable and is not sent.
    if (file.bytes.isEmpty()) {
        AppNotice::error(m_page, QStringLiteral("Não foi possível ler o arquivo. Tente exportar a planilha de novo."));
        co_return;
    }
    // The page is the dialog's parent and may delete it during the upload, so it is held by a
    // QPointer and tested before finish.
    const QPointer<PatientImportProgressDialog> progress = new PatientImportProgressDialog(m_page);
    progress->open();
    // An attempt is equal to another when both bytes and name match. Picking the unchanged sheet
    // again is therefore the same write, while an edited or renamed sheet is a new one.
    const SheetImport attempt { file.bytes, file.name };
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        // The request must be created while the key guard is in scope, and both guards must end
        // before the await, hence the block and the optional task.
        const WriteActionGuard keys(m_imports.begin(attempt));
        task.emplace(readProvider(patientApiProvider).importPatientsCsv(PickedFile { file.bytes, file.name }));
    }
    QJsonObject answer;
    std::exception_ptr failure;
    try {
        auto awaitedAnswer = co_await std::move(*task);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // The error is stored rather than handled here, so that success and failure share the
        // steps below.
        failure = std::current_exception();
    }
    // Comes before the test of self, so the progress dialog is finished even when the actions are
    // gone.
    if (progress)
        progress->finish();
    if (!self)
        co_return;
    if (failure) {
        // The patients may be in though the answer was lost: the same sheet again goes under the first key,
        // and the list is read again to show them.
        m_imports.failed(attempt, failure);
        AppNotice::error(m_page, writeFailureText(failure, QStringLiteral("Não foi possível importar a planilha.")));
        if (isOutcomeUnknown(failure))
            m_state.load();
        co_return;
    }
    // The result dialog is started without waiting for it, so the list reloads behind it. A sheet
    // that brought in no patient causes no reload.
    const PatientImportResult result = PatientImportResult::fromAnswer(answer);
    whileAlive(this, runAppDialog(new PatientImportResultDialog(m_page, result), PatientImportResultDialog::dialogKey),
        [](const std::optional<QVariant>&) {});
    if (result.imported > 0)
        m_state.load();
}

void PatientsPageActions::showGeneralQr()
{
    // The flag falls as soon as the answer or the error arrives, not when the dialog closes.
    // Without the reset in the error path the button would do nothing after one failure.
    if (m_fetchingGeneralLink)
        return;
    m_fetchingGeneralLink = true;
    const RequestOwnerGuard owner(this);
    QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).getGeneralRegistrationLink();
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& link) {
            m_fetchingGeneralLink = false;
            whileAlive(this, showRegistrationLinkDialog(m_page, link), [] {});
        },
        [this](const std::exception_ptr&) {
            m_fetchingGeneralLink = false;
            AppNotice::error(m_page, QStringLiteral("Erro ao gerar o QR de autocadastro"));
        });
}

void PatientsPageActions::openQuickChat(const QJsonObject& patient)
{
    const QString name = patient.value(u"full_name").toString();
    whileAlive(this,
        WhatsAppQuickChatDialog::show(
            m_page, patientsActionId(patient), name.isEmpty() ? QStringLiteral("Paciente") : name),
        [] {});
}

void PatientsPageActions::printWristband(const QJsonObject& patient)
{
    whileAlive(this,
        showPatientWristbandPreview(m_page, patientsActionId(patient), patient.value(u"full_name").toString()), [] {});
}

QList<PatientRowMenuEntry> PatientsPageActions::rowMenu(const QJsonObject& patient, bool compact)
{
    // A record without an id gets no entries, and the screen then opens no menu. Rights are read
    // each time the menu is asked for, so a change in them shows at the next opening.
    const QString id = patientsActionId(patient);
    if (id.isEmpty())
        return {};
    const bool update = patientsCanUpdate();
    const bool remove = patientsCanDelete();
    const bool administrator = patientsUserIsAdministrator();
    // Only the exact text Inativo offers reactivation; any other status offers to inactivate.
    const bool inactive = patientStatusText(patient) == u"Inativo";
    const PatientRowMenuEntry edit { QStringLiteral("Editar"), [this, id] { openPatientForm(id); } };
    // The entries hold copies of the record, so a reload while the menu is open does not
    // invalidate them.
    const PatientRowMenuEntry erase { QStringLiteral("Excluir"), [this, patient] { confirmDeletePatient(patient); } };
    const PatientRowMenuEntry status { inactive ? QStringLiteral("Reativar paciente")
                                                : QStringLiteral("Inativar paciente"),
        [this, patient, inactive] {
            patchPatient(
                patient, QStringLiteral("status"), inactive ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
        } };
    const PatientRowMenuEntry merge { QStringLiteral("Juntar com outro cadastro"),
        [this, patient] { mergePatient(patient); } };
    QList<PatientRowMenuEntry> entries;
    if (compact) {
        // The narrow layout has no action buttons: the wristband and the first tag move into the menu, and
        // a user who may neither change nor delete gets no menu at all.
        if (!update && !remove)
            return entries;
        if (update)
            entries.append(edit);
        if (update && PatientTags::of(patient).isEmpty())
            entries.append({ QStringLiteral("Adicionar tag"), [this, patient] { editTags(patient); } });
        entries.append({ QStringLiteral("Imprimir pulseira"), [this, patient] { printWristband(patient); } });
        if (update)
            entries.append(status);
        if (administrator)
            entries.append(merge);
        if (remove)
            entries.append(erase);
        return entries;
    }
    // The two link entries below depend on no right, so in the wide layout the menu of a patient
    // with an id is never empty.
    if (update)
        entries.append(edit);
    if (remove)
        entries.append(erase);
    entries.append({ QStringLiteral("Enviar link de cadastro"),
        [this, id] { whileAlive(this, sendPatientRegistrationLink(m_page, id), [] {}); } });
    entries.append({ QStringLiteral("Copiar link de cadastro"),
        [this, id] { whileAlive(this, copyPatientRegistrationLink(m_page, id), [] {}); } });
    if (update)
        entries.append(status);
    if (administrator)
        entries.append(merge);
    return entries;
}

void PatientsPageActions::openSettings()
{
    // The dialog's callbacks hold this pointer and not a bare this, so a call after the page has
    // closed does nothing.
    const QPointer<PatientsPageActions> self(this);
    PatientSettingsInputs inputs;
    inputs.tab = PatientSettingsTab::cadastro;
    inputs.onBulkStatus = [self] { return patientsHubStart(self, &PatientsPageActions::changeFilteredStatus); };
    inputs.onExport = [self] { return patientsHubStart(self, &PatientsPageActions::exportCsv); };
    // Without the right to create patients the callback stays unset.
    if (patientsCanCreate())
        inputs.onImport = [self] { return patientsHubImport(self); };
    inputs.onPatientsChanged = [self] { return patientsHubStart(self, &PatientsPageActions::reloadPage); };
    whileAlive(this, showPatientSettingsDialog(m_page, std::move(inputs)), [] {});
}

void PatientsPageActions::manageTags()
{
    PatientSettingsInputs inputs;
    inputs.tab = PatientSettingsTab::listas;
    // No callbacks are handed over here; both reloads wait for the dialog to close, since tags may
    // have been changed in it and they appear in the filter as well as in the rows.
    whileAlive(this, showPatientSettingsDialog(m_page, std::move(inputs)), [this] {
        m_state.loadOptionLists();
        m_state.load();
    });
}

// Gives patientsHubStart a member of this class to point to, as it accepts only actions without
// arguments.
void PatientsPageActions::reloadPage() { m_state.load(); }

void PatientsPageActions::mergePatient(const QJsonObject& patient)
{
    whileAlive(this, showPatientMergeDialog(m_page, patient), [this, patient](FormDialogEnd end) {
        // Leaving the dialog changes nothing. Any end other than left and unconfirmed is taken as
        // a finished merge.
        if (end == FormDialogEnd::left)
            return;
        // Left after a lost answer the records may be joined: the list is read again, without the notice.
        if (end == FormDialogEnd::unconfirmed) {
            m_state.load();
            return;
        }
        // The name is that of the patient the merge was started from, the record that the notice
        // says holds the history.
        const QString name = patient.value(u"full_name").toString();
        AppNotice::info(m_page,
            QStringLiteral("Cadastros juntados. O histórico está na ficha de %1.")
                .arg(name.isEmpty() ? QStringLiteral("paciente") : name));
        m_state.load();
    });
}

} // namespace oravela

#include "moc_patients_page_actions.cpp"
