/*
 * Puts one question to the user and turns the answer into a SignatureDelivery. The enum values
 * serve as option ids, so the dialog's QVariant comes back as an int and is matched against the
 * same two values.
 */
#include "features/patient_documents/signature_delivery.h"

#include "core/widgets/dialogs/app_choice_dialog.h"

namespace oravela {

QCoro::Task<std::optional<SignatureDelivery>> askSignatureDelivery(QWidget* context, int count)
{
    const bool several = count > 1;
    // The order of the list is independent of the enum: the answer is matched by value, not by
    // position.
    const QList<AppChoiceOption> options {
        { int(SignatureDelivery::send), AppIconKind::send, QStringLiteral("Enviar para o paciente"),
            QStringLiteral("Ele recebe o link e assina pelo celular.") },
        { int(SignatureDelivery::signNow), AppIconKind::draw, QStringLiteral("Assinar agora"),
            several ? QStringLiteral("O paciente assina aqui no tablet, uma vez só para todos.")
                    : QStringLiteral("O paciente assina aqui no tablet, sem receber mensagem.") },
    };
    const QString title = several ? QStringLiteral("Como o paciente vai assinar os %1 documentos?").arg(count)
                                  : QStringLiteral("Como o paciente vai assinar?");
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceDialog(context, options, QString(), title);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    // toInt() gives 0 for a value that is not a number, so each option is compared by name and a
    // number outside the enum ends as nullopt, like a dismissed question.
    const int value = answer->toInt();
    if (value == int(SignatureDelivery::send))
        co_return SignatureDelivery::send;
    if (value == int(SignatureDelivery::signNow))
        co_return SignatureDelivery::signNow;
    co_return std::nullopt;
}

} // namespace oravela
