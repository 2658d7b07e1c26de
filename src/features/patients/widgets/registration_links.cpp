/*
 * Creates a patient's registration link through the patient API and either opens the link dialog
 * with it or copies its address directly. The dialog route also looks up the clinic's message
 * template and name, both optional, so their absence doesn't block the link. Both routes are
 * coroutines that hold the context widget in a QPointer, keep a failure until the awaiting is over
 * and check the widget before showing anything.
 */
#include "features/patients/registration_links.h"

#include "core/api/error_texts.h"
#include "core/api/patient/patient_api.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"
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
        auto awaitedFlows = co_await std::move(task);
        flows = std::move(awaitedFlows);
    } catch (...) {
        // Without the settings the dialog offers its own plain invitation.
        co_return std::nullopt;
    }
    // A missing level of the path yields an empty object, so an incomplete reply ends as an
    // undefined value for optionalText() and not as an error.
    co_return optionalText(
        flows.value(u"cadastro").toObject().value(u"config").toObject().value(u"envio").toObject().value(u"message"));
}

std::optional<QString> currentClinicName()
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    if (!user)
        return std::nullopt;
    return optionalText(user->value(u"tenant").toObject().value(u"name"));
}

QCoro::Task<> sendPatientRegistrationLink(QWidget* context, QString patientId)
{
    const QPointer<QWidget> guard(context);
    // Both requests travel together; the template never fails.
    QCoro::Task<QJsonObject> linkTask
        = readProvider(patientApiProvider).createPatientRegistrationLink(QJsonObject { { "id", patientId } });
    QCoro::Task<std::optional<QString>> templateTask = configuredRegistrationTemplate();
    QJsonObject link;
    std::exception_ptr failure;
    try {
        QJsonObject created = co_await std::move(linkTask);
        link = std::move(created);
    } catch (...) {
        // Kept for later because co_await isn't allowed inside a handler, and the template request
        // still has to be awaited below.
        failure = std::current_exception();
    }
    std::optional<QString> messageTemplate = co_await std::move(templateTask);
    // The widget may have been destroyed during either wait; then there is nowhere left to show a
    // dialog or an error.
    if (!guard)
        co_return;
    if (failure) {
        AppNotice::error(guard, errorNotice(QStringLiteral("Erro ao gerar link"), failure));
        co_return;
    }
    QCoro::Task<> dialog = showRegistrationLinkDialog(guard.data(), link, messageTemplate, currentClinicName());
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
        // An empty address is thrown as a failure, so it ends in the same notice as a failed
        // request and the clipboard isn't overwritten with nothing.
        if (url.isEmpty())
            throw PlainFailure(QStringLiteral("a API não devolveu o endereço do link"));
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
        AppNotice::info(guard, QStringLiteral("Link de cadastro copiado!"));
}

} // namespace oravela
