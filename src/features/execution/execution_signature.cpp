#include "features/execution/execution_signature.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/request_failure.h"
#include "core/desktop/service_link.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/notices/app_notice.h"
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
    const bool many = count > 1;
    const QList<AppChoiceOption> options {
        { QStringLiteral("whatsapp"), AppIconKind::openInNew, QStringLiteral("Enviar para o paciente"),
            QStringLiteral("Ele recebe o link e assina pelo celular.") },
        { QStringLiteral("in_person"), AppIconKind::description, QStringLiteral("Assinar agora"),
            many ? QString::fromUtf8("O paciente assina aqui no tablet, uma vez só para todos.")
                 : QString::fromUtf8("O paciente assina aqui no tablet, sem receber mensagem.") },
    };
    const QString title = many ? QStringLiteral("Como o paciente vai assinar os %1 documentos?").arg(count)
                               : QStringLiteral("Como o paciente vai assinar?");
    auto ask = runAppDialog(new AppChoiceDialog(context, options, QString(), title), AppChoiceDialog::dialogKey);
    const std::optional<QVariant> choice = co_await std::move(ask);
    if (!choice || !choice->isValid())
        co_return std::nullopt;
    if (choice->toString() == u"whatsapp")
        co_return ExecutionSignatureDelivery::whatsapp;
    if (choice->toString() == u"in_person")
        co_return ExecutionSignatureDelivery::inPerson;
    co_return std::nullopt;
}

QCoro::Task<> deliverExecutionSignature(QWidget* context, ExecutionSignatureDelivery delivery, QString patientId,
    QString patientName, QString service, QString signUrl)
{
    if (delivery == ExecutionSignatureDelivery::inPerson) {
        // Until the in-person signing dialog exists the page opens in the browser, and only a service link.
        if (!openServiceLink(signUrl) && context)
            AppNotice::info(context, QString::fromUtf8("Não foi possível abrir a guia de execução. Link: ") + signUrl);
        co_return;
    }
    if (patientId.isEmpty())
        throw PlainFailure(QStringLiteral("Agendamento sem paciente para enviar a guia."));
    auto chat = WhatsAppQuickChatDialog::show(context, patientId,
        patientName.isEmpty() ? QStringLiteral("Paciente") : patientName,
        QStringLiteral("Segue a guia do seu atendimento de ") + service + QStringLiteral(" para assinatura: ")
            + signUrl);
    co_await std::move(chat);
}

} // namespace oravela
