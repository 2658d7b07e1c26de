/*
 * Carries out the changes to one history entry: editing, attaching, archiving, deleting, asking
 * for deletion and moving. Each operation waits for a dialog or the service, then checks what
 * still exists before it tells the outcome and reloads the record. The view is held weakly because
 * it can close during a wait, while the state also carries the saving flag and the note that
 * prescriptions changed. A false result means that the change was not confirmed, whether it was
 * declined, blocked or failed.
 */
#include "features/clinical_history/widgets/record_entry_operations.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/services/record_attachment_upload.h"
#include "features/clinical_history/widgets/deletion_underway.h"
#include "features/clinical_history/widgets/record_attachment_picker.h"
#include "features/clinical_history/widgets/record_deletion.h"
#include "features/clinical_history/widgets/record_edit_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/patient_documents/document_deletion_requests.h"
#include "features/patient_documents/move_document_to_tab.h"

#include <QPointer>

namespace oravela {

namespace {

QString operationEntryId(const HistoryEntry& entry)
{
    return jsonIdAsString(entry.record.value(u"id")).value_or(QString());
}

// For operations that answer with a plain yes or no: false leaves the page as it is. The state is
// captured as a bare pointer, which holds only because it outlives the view.
void reloadAfterChange(QWidget* view, QCoro::Task<bool> change, MedicalRecordState* state)
{
    whileAlive(view, std::move(change), [state](bool changed) {
        if (changed)
            state->reload();
    });
}

// Left after a lost answer, the correction may be stored: the page reads the record again.
QCoro::Task<> editHistoryRecordFlow(QPointer<QWidget> view, QPointer<MedicalRecordState> state, QJsonObject record)
{
    auto* dialog = new RecordEditDialog(view, state->patientId(), record);
    // The connection ends with the state. The view may close earlier, so the notice and the reload
    // are checked separately and the reload still happens without a view.
    QObject::connect(dialog, &RecordEditDialog::saved, state.data(), [view, state] {
        if (view)
            AppNotice::info(view, QStringLiteral("Registro atualizado"));
        if (state)
            state->reload();
    });
    // The flag is a shared pointer taken before the wait, so it can still be read when the dialog
    // itself is gone.
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, RecordEditDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    if (end == FormDialogEnd::unconfirmed && state)
        state->reload();
}

} // namespace

void editHistoryRecord(QWidget* view, MedicalRecordState* state, const QJsonObject& record)
{
    // The returned task is dropped on purpose: QCoro starts a task at once and it runs on without
    // its handle. The flow keeps its own copy of the record and weak pointers to the other two.
    editHistoryRecordFlow(view, state, record);
}

QCoro::Task<bool> attachFilesToRecord(QPointer<QWidget> view, MedicalRecordState* state, QString recordId)
{
    // One change at a time: files picked while others still go up would race their reload.
    if (state->isSaving())
        co_return false;
    // The state is held weakly from here on, as both the picker and the upload suspend this
    // coroutine.
    QPointer<MedicalRecordState> record(state);
    QCoro::Task<std::optional<PickedRecordAttachments>> picking = pickRecordAttachments(view);
    std::optional<PickedRecordAttachments> picked = co_await std::move(picking);
    // Everything is checked again after the picker: another change may have started saving while
    // it was open, and the first check says nothing about that.
    if (!view || !picked || !record || record->isSaving())
        co_return false;
    record->setSaving(true);
    QCoro::Task<RecordAttachmentOutcome> upload
        = uploadRecordAttachments(record->patientId(), std::move(*picked), recordId);
    const RecordAttachmentOutcome outcome = co_await std::move(upload);
    // Cleared before the view is looked at. If the order were reversed, closing the view during an
    // upload would leave the record marked as saving and block later attachments.
    if (record)
        record->setSaving(false);
    // Still true, since the upload was tried; there is just no view left to tell.
    if (!view || !record)
        co_return true;
    record->reload();
    AppNotice::info(view, recordAttachmentNotice(outcome));
    co_return true;
}

QCoro::Task<bool> archiveHistoryRecord(QPointer<QWidget> view, MedicalRecordState* state, QString recordId)
{
    try {
        QCoro::Task<QJsonObject> archive
            = readProvider(medicalRecordApiProvider).archiveMedicalRecord(state->patientId(), recordId);
        co_await std::move(archive);
    } catch (...) {
        // The state is used after the wait only when the view is still there.
        if (view)
            tellRecordChangeFailure(view, state, QStringLiteral("Erro ao arquivar"), std::current_exception());
        co_return false;
    }
    // The service has archived the record by now, so the result is true even without a view to
    // show it.
    if (!view)
        co_return true;
    AppNotice::info(view, QStringLiteral("Evolução arquivada. Ela sai da coluna, mas continua no histórico."));
    state->reload();
    co_return true;
}

QCoro::Task<bool> deleteDocumentEntryAfterAsking(QPointer<QWidget> view, HistoryEntry entry, MedicalRecordState* state)
{
    // A second "Excluir" while the first is asked or on its way neither asks nor sends again.
    const DeletionUnderway underway(state, entry.key);
    if (!underway.started())
        co_return false;
    const bool prescription = historyEntryKind(entry) == u"prescription";
    const ConfirmOptions question { .title
        = prescription ? QStringLiteral("Excluir receita") : QStringLiteral("Excluir documento"),
        .message = prescription ? QStringLiteral("Deseja excluir esta receita?")
                                : QStringLiteral("Deseja excluir este documento do prontuário?"),
        .confirmLabel = QStringLiteral("Excluir"),
        .destructive = true };
    const bool confirmed = co_await confirmAction(view, question);
    // Nothing has been sent yet, so a view closed during the question counts as a refusal.
    if (!confirmed || !view)
        co_return false;
    const QString id = operationEntryId(entry);
    try {
        // A prescription is deleted under its patient, a document by its id alone.
        QCoro::Task<> removal = prescription
            ? readProvider(prescriptionApiProvider).deletePrescription(state->patientId(), id)
            : readProvider(documentApiProvider).deleteDocument(id);
        co_await std::move(removal);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // With no clear answer the prescription may already be gone, so the state is told as if it
        // were. The result stays false because the deletion was not confirmed.
        if (prescription && isOutcomeUnknown(error))
            state->notePrescriptionRemoved();
        if (view)
            tellRecordChangeFailure(view, state, QStringLiteral("Erro ao excluir"), error);
        co_return false;
    }
    // Noted even when the view has closed; only the reload depends on the view.
    if (prescription)
        state->notePrescriptionRemoved();
    if (view)
        state->reload();
    co_return true;
}

void requestEntryDeletion(QWidget* view, const HistoryEntry& entry, MedicalRecordState* state)
{
    if (historyEntryKind(entry) == u"prescription") {
        // Asked or granted, the documents tab's list of prescriptions reads them again to show it.
        QPointer<MedicalRecordState> record(state);
        whileAlive(view, requestPrescriptionDeletion(view, state->patientId(), operationEntryId(entry)),
            [record](bool changed) {
                // Uses the same note as a real removal, because it is what makes the prescriptions
                // be read again, and then reloads the record itself.
                if (changed && record) {
                    record->notePrescriptionRemoved();
                    record->reload();
                }
            });
        return;
    }
    reloadAfterChange(view, requestDocumentDeletion(view, operationEntryId(entry)), state);
}

void moveDocumentEntry(QWidget* view, const HistoryEntry& entry, MedicalRecordState* state)
{
    reloadAfterChange(view, moveDocumentToTab(view, operationEntryId(entry)), state);
}

} // namespace oravela
