#include "features/execution/execution_signature.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/utils/openable_link.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/signature_delivery.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QPointer>

namespace oravela {

namespace {

std::optional<QString> executionFirstSignUrl(const JsonList& signatures)
{
    if (signatures.isEmpty())
        return std::nullopt;
    const QString url = readText(signatures.first(), u"sign_url");
    return url.isEmpty() ? std::nullopt : std::optional<QString>(url);
}

} // namespace

QCoro::Task<std::optional<QString>> ensureExecutionSignUrl(QString appointmentId)
{
    AppointmentApi& api = readProvider(appointmentApiProvider);
    auto first = api.getExecutionSignatures({ appointmentId });
    const JsonList existing = co_await std::move(first);
    if (const std::optional<QString> url = executionFirstSignUrl(existing))
        co_return url;
    auto generate = api.generateExecutionTermSignature(appointmentId);
    co_await std::move(generate);
    auto again = api.getExecutionSignatures({ appointmentId });
    const JsonList generated = co_await std::move(again);
    co_return executionFirstSignUrl(generated);
}

QCoro::Task<std::optional<QString>> ensureExecutionSignUrlWithExtras(QString appointmentId, QStringList extraIds)
{
    if (extraIds.isEmpty()) {
        auto single = ensureExecutionSignUrl(appointmentId);
        co_return co_await std::move(single);
    }
    auto batch = readProvider(appointmentApiProvider)
                     .generateExecutionBatchSignature(QStringList { appointmentId } + extraIds);
    const QJsonObject reply = co_await std::move(batch);
    const QString url = readText(reply, u"batch_url");
    co_return url.isEmpty() ? std::nullopt : std::optional<QString>(url);
}

QCoro::Task<std::optional<ExecutionSignatureDelivery>> askExecutionSignatureDelivery(QWidget* context, int count)
{
    // The same question as every other document waiting for the patient's signature.
    auto ask = askSignatureDelivery(context, count);
    const std::optional<SignatureDelivery> choice = co_await std::move(ask);
    if (!choice)
        co_return std::nullopt;
    co_return *choice == SignatureDelivery::signNow ? ExecutionSignatureDelivery::inPerson
                                                    : ExecutionSignatureDelivery::whatsapp;
}

QCoro::Task<> deliverExecutionSignature(QWidget* context, ExecutionSignatureDelivery delivery, QString patientId,
    QString patientName, QString service, QString signUrl)
{
    if (delivery == ExecutionSignatureDelivery::inPerson) {
        // Only one of the service's own pages is put before the patient, on screen or as a QR code.
        if (!openableLink(signUrl)) {
            if (context)
                AppNotice::info(
                    context, QString::fromUtf8("Não foi possível abrir a guia de execução. Link: ") + signUrl);
            co_return;
        }
        auto sign = showInPersonSignDialog(context, QString::fromUtf8("Guia de execução — ") + service, signUrl);
        co_await std::move(sign);
        co_return;
    }
    if (patientId.isEmpty())
        throw PlainFailure(QStringLiteral("Agendamento sem paciente para enviar a guia."));
    auto chat = WhatsAppQuickChatDialog::show(context, patientId,
        patientName.trimmed().isEmpty() ? QStringLiteral("Paciente") : patientName,
        QStringLiteral("Segue a guia do seu atendimento de ") + service + QStringLiteral(" para assinatura: ")
            + signUrl);
    co_await std::move(chat);
}

} // namespace oravela
