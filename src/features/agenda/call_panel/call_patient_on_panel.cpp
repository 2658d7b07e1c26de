/*
 * Asks the service to call an appointment's patient and turns the outcome into one notice on the
 * widget that asked. The request is a coroutine, so that widget is held through a QPointer and
 * tested again after the wait. The success notice carries an action that opens the panel in a
 * window of its own.
 */
#include "features/agenda/call_panel/call_patient_on_panel.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/agenda/call_panel/call_panel_screen.h"

#include <exception>

namespace oravela {

namespace {

constexpr std::chrono::seconds callPanelWindowPoll { 4 };

// Runs from the notice's action, which may be clicked after the widget is gone; a null context
// then opens nothing.
void openCallPanelWindow(QPointer<QWidget> context)
{
    if (!context)
        return;
    // Parented to the top-level window, not to the context, so the panel outlives the page that
    // opened it. Qt::Window keeps it a separate window despite that parent.
    auto* panel = new CallPanelScreen(callPanelWindowPoll, context->window());
    panel->setWindowFlag(Qt::Window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(QStringLiteral("Painel de chamada"));
    panel->resize(1280, 720);
    panel->show();
}

// The service's own message wins if the body is an object holding a non-blank one; otherwise the
// fixed text is used.
QString callPanelFailureText(const RequestFailure& failure)
{
    const QString message
        = failure.body().isObject() ? readText(failure.body().toObject(), u"message").trimmed() : QString();
    return message.isEmpty() ? QStringLiteral("Não foi possível chamar na TV agora.") : message;
}

} // namespace

QCoro::Task<> callPatientOnPanel(QPointer<QWidget> context, QJsonObject appointment)
{
    const std::optional<QString> id = jsonIdAsString(appointment.value(u"id"));
    if (!id || !context)
        co_return;
    std::optional<QJsonObject> reply;
    std::optional<QString> failureText;
    try {
        auto call = readProvider(appointmentApiProvider).callPatientOnPanel(*id);
        QJsonObject answer = co_await std::move(call);
        reply = std::move(answer);
    } catch (const RequestFailure& failure) {
        // A call whose answer was lost may be on the TV already: said as unknown, not as a failure.
        failureText = isOutcomeUnknown(std::current_exception()) ? unconfirmedSaveText(std::current_exception())
                                                                 : callPanelFailureText(failure);
    }
    // The widget may have been destroyed during the wait; the outcome then goes unsaid.
    if (!context)
        co_return;
    if (failureText) {
        AppNotice::error(context, *failureText);
        co_return;
    }
    // Without a failure text the try block ran to its end, so reply is set.
    const QString message = readText(*reply, u"message").trimmed();
    AppNotice::show(context, message.isEmpty() ? QStringLiteral("Paciente chamado na TV.") : message,
        AppNoticeType::info,
        { .actionLabel = QStringLiteral("Abrir painel"), .onAction = [context] { openCallPanelWindow(context); } });
}

} // namespace oravela
