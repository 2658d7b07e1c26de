/*
 * Sends deletion requests, and the decisions on them, for documents and prescriptions, and tells
 * the user the outcome. Two private coroutines do the shared work: one runs the reason dialog and
 * sends the request itself when the dialog has not, the other awaits a decision its caller has
 * already built. The public functions supply the texts and the API call. A lost answer counts as
 * true in both coroutines, because the write may stand and the caller should read the data again.
 * The context widget is held in a QPointer, since it can be destroyed during an await, and then no
 * notice is shown.
 */
#include "features/patient_documents/document_deletion_requests.h"

#include "core/api/document/document_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_documents/widgets/deletion_reason_dialog.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace oravela {

namespace {

const QString requestFailedText = QStringLiteral("Não foi possível solicitar a exclusão.");

// The wording that differs between a document and a prescription. `executedNotice` is used only
// when the reply says the deletion was carried out at once; a request left waiting for approval
// gets one text common to both.
struct DeletionRequestTexts
{
    QString title;
    QString explanation;
    QString executedNotice;
    std::optional<QString> failurePrefix = std::nullopt;
};

// A lost answer is told as unconfirmed; a refusal as the plain reason, or as "<prefix>: <reason>" in an error
// notice when the screen words its failures so.
void showDeletionFailure(
    QWidget* context, std::exception_ptr error, const QString& fallback, const std::optional<QString>& prefix)
{
    if (prefix && !isOutcomeUnknown(error))
        AppNotice::error(context, errorNotice(*prefix, error));
    else
        AppNotice::info(context, writeFailureText(error, fallback));
}

// The dialog sends the request itself and stays open, the reason typed, until the service took it. A
// reason answered in advance (a test's ModalAnswers) is sent here instead.
QCoro::Task<bool> sendDeletionRequest(
    QPointer<QWidget> context, DeletionRequestTexts texts, std::function<QCoro::Task<QJsonObject>(QString)> send)
{
    // `send` is given to the dialog and also kept here, for an answer that arrives without the
    // dialog having sent anything.
    auto* dialog = new DeletionReasonDialog(context, texts.title, texts.explanation, send);
    if (texts.failurePrefix)
        dialog->setFailurePrefix(*texts.failurePrefix);
    // Both results are taken as shared pointers before the dialog runs, so they can be read after
    // it has ended without touching the dialog object.
    const std::shared_ptr<std::optional<QJsonObject>> sentReply = dialog->reply();
    const std::shared_ptr<bool> unanswered = dialog->unanswered();
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, DeletionReasonDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Cancelling yields no answer and so an empty reason. Trimming makes a reason of three spaces
    // empty as well, and both take the false return below.
    const QString reason = answer ? answer->toString().trimmed() : QString();
    // Left after a lost answer (said in the dialog): the request may stand, so the caller reads the list again.
    if (!*sentReply && *unanswered)
        co_return true;
    if (reason.isEmpty() || !context)
        co_return false;
    std::optional<QJsonObject> reply = *sentReply;
    // A reply already present means the dialog sent the request; sending again here would ask for
    // the same deletion twice.
    if (!reply) {
        try {
            QCoro::Task<QJsonObject> request = send(reason);
            auto awaitedReply = co_await std::move(request);
            reply = std::move(awaitedReply);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (context)
                showDeletionFailure(context, error, requestFailedText, texts.failurePrefix);
            // A refusal answers false, as nothing changed. An unknown outcome answers true even
            // though a failure was shown, so the caller reloads.
            co_return isOutcomeUnknown(error);
        }
    }
    if (context) {
        // Without a true `executed` in the reply, the user is told the request waits for approval,
        // not that the item is gone.
        AppNotice::info(context,
            readBool(*reply, u"executed") ? texts.executedNotice
                                          : QStringLiteral("Solicitação enviada para aprovação."));
    }
    co_return true;
}

} // namespace

bool canStillDelete(const QJsonValue& createdAt, const std::optional<QString>& status, const QDateTime& now)
{
    // Checked first, so a draft passes at any age and even without a readable creation time.
    if (status == u"draft")
        return true;
    const auto created = parseServiceInstant(createdAt);
    // The limit is 86,400,000 ms and is exclusive: created at 10:00, it still passes the next day
    // at 09:59:59.999 and no longer at 10:00:00.000. An unreadable creation time gives false.
    return created && created->msecsTo(now) < qint64(24) * 60 * 60 * 1000;
}

QCoro::Task<bool> requestDocumentDeletion(QWidget* context, QString documentId)
{
    // This function is not a coroutine; it returns the inner task, which goes on after the
    // parameters here are gone. The lambda therefore captures the id by value.
    return sendDeletionRequest(context,
        { QStringLiteral("Solicitar exclusão do documento"),
            QStringLiteral("Passadas 24 horas, o documento só sai do prontuário com aprovação. Ele vai para a "
                           "lixeira, não é apagado."),
            QStringLiteral("Documento movido para a lixeira.") },
        [documentId](QString reason) {
            return readProvider(documentApiProvider).createDocumentDeletionRequest(documentId, reason);
        });
}

QCoro::Task<bool> requestPrescriptionDeletion(
    QWidget* context, QString patientId, QString prescriptionId, std::optional<QString> failurePrefix)
{
    return sendDeletionRequest(context,
        { QStringLiteral("Solicitar exclusão da receita"),
            QStringLiteral("Passadas 24 horas, a receita só sai do prontuário com aprovação."),
            QStringLiteral("Receita excluída."), std::move(failurePrefix) },
        [patientId, prescriptionId](QString reason) {
            // Needs the patient's id besides the prescription's, so both are captured by value to
            // outlast this call.
            return readProvider(documentApiProvider)
                .createPrescriptionDeletionRequest(patientId, prescriptionId, reason);
        });
}

namespace {

// Awaited in its own statement: the decision is sent before anything is told.
QCoro::Task<bool> sendDeletionDecision(QPointer<QWidget> context, QCoro::Task<void> decision, QString approvedNotice,
    QString deniedNotice, bool approve, std::optional<QString> failurePrefix = std::nullopt)
{
    try {
        co_await std::move(decision);
        if (context)
            AppNotice::info(context, approve ? approvedNotice : deniedNotice);
        // True even when the context has gone: the service took the decision, and only the notice
        // is dropped.
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (context)
            showDeletionFailure(context, error, QStringLiteral("Não foi possível decidir a exclusão."), failurePrefix);
        // A decision whose answer was lost may have been carried out: the caller reads the record again.
        if (isOutcomeUnknown(error))
            co_return true;
    }
    co_return false;
}

} // namespace

QCoro::Task<bool> decideDocumentDeletion(QWidget* context, QString requestId, bool approve)
{
    const DocumentApi& api = readProvider(documentApiProvider);
    // Only the chosen branch of the conditional is evaluated, so a single request is created,
    // either the approval or the denial. `approve` is passed on as well, to pick the matching
    // notice.
    return sendDeletionDecision(context,
        approve ? api.approveDocumentDeletionRequest(requestId) : api.denyDocumentDeletionRequest(requestId),
        QStringLiteral("Exclusão aprovada. O documento foi para a lixeira."), QStringLiteral("Solicitação negada."),
        approve);
}

QCoro::Task<bool> decidePrescriptionDeletion(
    QWidget* context, QString requestId, bool approve, std::optional<QString> failurePrefix)
{
    const DocumentApi& api = readProvider(documentApiProvider);
    // Works like the document decision, with a `failurePrefix` that turns a refusal into an error
    // notice.
    return sendDeletionDecision(context,
        approve ? api.approvePrescriptionDeletionRequest(requestId) : api.denyPrescriptionDeletionRequest(requestId),
        QStringLiteral("Exclusão aprovada e executada."), QStringLiteral("Solicitação negada."), approve,
        std::move(failurePrefix));
}

} // namespace oravela
