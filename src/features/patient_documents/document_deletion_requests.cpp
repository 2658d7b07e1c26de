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

#include <functional>

namespace oravela {

namespace {

const QString requestFailedText = QStringLiteral("Não foi possível solicitar a exclusão.");

struct DeletionRequestTexts
{
    QString title;
    QString explanation;
    QString executedNotice;
};

// Awaited in its own statement each time: the request is built before the reason is asked.
QCoro::Task<bool> sendDeletionRequest(
    QPointer<QWidget> context, DeletionRequestTexts texts, std::function<QCoro::Task<QJsonObject>(QString)> send)
{
    QCoro::Task<std::optional<QString>> asking = askDeletionReason(context, texts.title, texts.explanation);
    const std::optional<QString> reason = co_await std::move(asking);
    if (!reason || reason->isEmpty() || !context)
        co_return false;
    try {
        QCoro::Task<QJsonObject> request = send(*reason);
        const QJsonObject reply = co_await std::move(request);
        if (context) {
            AppNotice::info(context,
                readBool(reply, u"executed") ? texts.executedNotice
                                             : QStringLiteral("Solicitação enviada para aprovação."));
        }
        co_return true;
    } catch (...) {
        if (context)
            AppNotice::info(context, messageFromError(std::current_exception(), requestFailedText));
    }
    co_return false;
}

} // namespace

bool canStillDelete(const QJsonValue& createdAt, const std::optional<QString>& status, const QDateTime& now)
{
    if (status == u"draft")
        return true;
    const auto created = parseServiceInstant(createdAt);
    return created && created->msecsTo(now) < qint64(24) * 60 * 60 * 1000;
}

QCoro::Task<bool> requestDocumentDeletion(QWidget* context, QString documentId)
{
    return sendDeletionRequest(context,
        { QStringLiteral("Solicitar exclusão do documento"),
            QStringLiteral("Passadas 24 horas, o documento só sai do prontuário com aprovação. Ele vai para a "
                           "lixeira, não é apagado."),
            QStringLiteral("Documento movido para a lixeira.") },
        [documentId](QString reason) {
            return readProvider(documentApiProvider).createDocumentDeletionRequest(documentId, reason);
        });
}

QCoro::Task<bool> requestPrescriptionDeletion(QWidget* context, QString patientId, QString prescriptionId)
{
    return sendDeletionRequest(context,
        { QStringLiteral("Solicitar exclusão da receita"),
            QStringLiteral("Passadas 24 horas, a receita só sai do prontuário com aprovação."),
            QStringLiteral("Receita excluída.") },
        [patientId, prescriptionId](QString reason) {
            return readProvider(documentApiProvider)
                .createPrescriptionDeletionRequest(patientId, prescriptionId, reason);
        });
}

QCoro::Task<bool> decideDocumentDeletion(QWidget* context, QString requestId, bool approve)
{
    const QPointer<QWidget> guard(context);
    const DocumentApi& api = readProvider(documentApiProvider);
    try {
        QCoro::Task<void> decision
            = approve ? api.approveDocumentDeletionRequest(requestId) : api.denyDocumentDeletionRequest(requestId);
        co_await std::move(decision);
        if (guard) {
            AppNotice::info(guard,
                approve ? QStringLiteral("Exclusão aprovada. O documento foi para a lixeira.")
                        : QStringLiteral("Solicitação negada."));
        }
        co_return true;
    } catch (...) {
        if (guard) {
            AppNotice::info(guard,
                messageFromError(std::current_exception(), QStringLiteral("Não foi possível decidir a exclusão.")));
        }
    }
    co_return false;
}

} // namespace oravela
