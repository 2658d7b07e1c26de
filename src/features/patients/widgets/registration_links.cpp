#include "features/patients/registration_links.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/registration_link_dialog.h"

#include <QPointer>

namespace oravela {

QCoro::Task<std::optional<QString>> configuredRegistrationTemplate()
{
    QJsonObject flows;
    try {
        QCoro::Task<QJsonObject> task = readProvider(patientApiProvider).getPatientOutreachSettings();
        flows = co_await std::move(task);
    } catch (...) {
        // Without the settings the dialog offers its own plain invitation.
        co_return std::nullopt;
    }
    co_return optionalText(
        flows.value(u"cadastro").toObject().value(u"config").toObject().value(u"envio").toObject().value(u"message"));
}

QCoro::Task<> sendPatientRegistrationLink(QWidget* context, QString patientId)
{
    const QPointer<QWidget> guard(context);
    QJsonObject link;
    std::optional<QString> messageTemplate;
    QCoro::Task<std::optional<QString>> templateTask = configuredRegistrationTemplate();
    messageTemplate = co_await std::move(templateTask);
    if (!guard)
        co_return;
    try {
        QCoro::Task<QJsonObject> linkTask
            = readProvider(patientApiProvider).createPatientRegistrationLink(QJsonObject { { "id", patientId } });
        link = co_await std::move(linkTask);
    } catch (...) {
        if (guard)
            AppNotice::error(guard, errorNotice(QStringLiteral("Erro ao gerar link"), std::current_exception()));
        co_return;
    }
    if (!guard)
        co_return;
    QCoro::Task<> dialog = showRegistrationLinkDialog(guard.data(), link, messageTemplate);
    co_await std::move(dialog);
}

QCoro::Task<> copyPatientRegistrationLink(QWidget* context, QString patientId)
{
    const QPointer<QWidget> guard(context);
    QString url;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> task
            = readProvider(patientApiProvider).createPatientRegistrationLink(QJsonObject { { "id", patientId } });
        const QJsonObject link = co_await std::move(task);
        url = link.value(u"url").toString();
        if (url.isEmpty())
            throw PlainFailure(QStringLiteral("O link veio vazio."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        AppNotice::error(guard, errorNotice(QStringLiteral("Erro ao copiar o link"), failure));
        co_return;
    }
    if (copyToClipboard(url, guard))
        AppNotice::success(guard, QStringLiteral("Link de cadastro copiado!"));
}

} // namespace oravela
