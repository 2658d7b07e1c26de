/*
 * Carries a deletion from the question through the request to the reload, and tells failed changes
 * of a record. `state` is a plain pointer, so after each await it is touched only while `view`
 * still lives. Success and failure therefore both check the view before they notify or reload.
 */
#include "features/clinical_history/widgets/record_deletion.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/widgets/deletion_underway.h"
#include "features/medical_records/medical_record_state.h"

#include <QPointer>
#include <QString>

namespace oravela {

QCoro::Task<bool> deleteRecordAfterAsking(QPointer<QWidget> view, MedicalRecordState* state, QString recordId)
{
    // A local of the coroutine, so it stays alive through the question and the request and is
    // released on whichever co_return ends them. When it has not started, the call ends with false
    // before the user is asked anything.
    const DeletionUnderway underway(state, recordId);
    if (!underway.started())
        co_return false;
    QCoro::Task<bool> question = confirmAction(view,
        { .title = QStringLiteral("Excluir registro"),
            .message = QStringLiteral("Deseja excluir este registro do prontuário?"),
            .confirmLabel = QStringLiteral("Excluir"),
            .destructive = true });
    const bool confirmed = co_await std::move(question);
    if (!confirmed || !view)
        co_return false;
    try {
        QCoro::Task<> removal
            = readProvider(medicalRecordApiProvider).deleteMedicalRecord(state->patientId(), recordId);
        co_await std::move(removal);
    } catch (...) {
        if (view)
            tellRecordChangeFailure(view, state, QStringLiteral("Erro ao excluir"), std::current_exception());
        co_return false;
    }
    // The request has already succeeded here, so the answer is true even though there is no view
    // left to show the notice or justify a reload.
    if (!view)
        co_return true;
    AppNotice::info(view, QStringLiteral("Registro excluído"));
    state->reload();
    co_return true;
}

void tellRecordChangeFailure(QWidget* view, MedicalRecordState* state, const QString& context, std::exception_ptr error)
{
    AppNotice::error(view, errorNotice(context, error));
    if (isOutcomeUnknown(error))
        state->reload();
}

} // namespace oravela
