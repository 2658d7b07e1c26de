/*
 * Asks why a recording should be deleted, sends the request while the form is still open and
 * returns how the form ended. The confirm button starts the request through the save action, the
 * reply lands in a shared object, and the waiting coroutine reads it once the dialog has answered.
 */
#include "features/recording_ai/widgets/recording_deletion_dialog.h"

#include "core/api/transcription/transcription_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace oravela {

namespace {

// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle across the await. The reply is written after the await, so a request
// that throws leaves it empty.
QCoro::Task<> sendRecordingDeletion(
    QString patientId, QString sessionId, QString reason, std::shared_ptr<QJsonObject> reply)
{
    auto sent = readProvider(transcriptionApiProvider).createRecordingDeletionRequest(patientId, sessionId, reason);
    auto awaitedReply = co_await std::move(sent);
    *reply = std::move(awaitedReply);
}

} // namespace

QCoro::Task<RecordingDeletion> askRecordingDeletion(QWidget* context, QString patientId, QString sessionId)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Excluir gravação"), { .requestedWidth = 480, .heightFraction = 0.5 });
    dialog->setObjectName(QStringLiteral("recordingDeletionDialog"));
    auto* reason = new QPlainTextEdit;
    reason->setObjectName(QStringLiteral("deletionReason"));
    reason->setTabChangesFocus(true);
    keepTextAreaLines(reason, 2, 4);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivo da exclusão"), reason));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Excluir"));
    confirm->setProperty("variant", QStringLiteral("danger"));
    dialog->setActions({ cancel, confirm });
    auto* save = new SaveAction(dialog, confirm, QStringLiteral("Erro ao excluir"));
    save->lockWhileSaving({ cancel, reason });
    // Shared by the click handler, the running request and this coroutine, so it lives as long as
    // the last of them needs it.
    auto reply = std::make_shared<QJsonObject>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [=] {
        // Spaces at the ends are dropped: "  duplicada " is sent as "duplicada", and spaces alone
        // count as blank.
        const QString text = reason->toPlainText().trimmed();
        // A blank reason sends nothing.
        if (text.isEmpty()) {
            dialog->reject();
            return;
        }
        save->run([=] { return sendRecordingDeletion(patientId, sessionId, text, reply); });
    });
    reason->setFocus();
    // Fetched before the wait: the dialog and its save action may be gone afterwards, while the
    // shared flag can still be read.
    const std::shared_ptr<const bool> lost = save->answerLost();
    auto shown = runAppDialog(dialog, recordingDeletionDialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    if (!answer)
        co_return RecordingDeletion { *lost ? FormDialogEnd::unconfirmed : FormDialogEnd::left, {} };
    // A test may answer the dialog with the reply it stands for.
    if (answer->canConvert<QJsonObject>() && answer->typeId() == QMetaType::QJsonObject)
        co_return RecordingDeletion { FormDialogEnd::saved, answer->toJsonObject() };
    // The usual end: the request was accepted and its reply is in the shared object.
    co_return RecordingDeletion { FormDialogEnd::saved, *reply };
}

} // namespace oravela
