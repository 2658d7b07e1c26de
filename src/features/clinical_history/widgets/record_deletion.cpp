#include "features/clinical_history/widgets/record_deletion.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/medical_records/medical_record_state.h"

#include <QPointer>
#include <QString>

#include <utility>

namespace oravela {

namespace {

// Ends a record's deletion on every way out of it.
class DeletionUnderway
{
public:
    DeletionUnderway(MedicalRecordState* state, QString recordId)
        : m_state(state)
        , m_recordId(std::move(recordId))
    {
    }
    ~DeletionUnderway()
    {
        if (m_state)
            m_state->endDeleting(m_recordId);
    }
    DeletionUnderway(const DeletionUnderway&) = delete;
    DeletionUnderway& operator=(const DeletionUnderway&) = delete;

private:
    QPointer<MedicalRecordState> m_state;
    QString m_recordId;
};

} // namespace

QCoro::Task<bool> deleteRecordAfterAsking(QPointer<QWidget> view, MedicalRecordState* state, QString recordId)
{
    if (!state->startDeleting(recordId))
        co_return false;
    const DeletionUnderway underway(state, recordId);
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
