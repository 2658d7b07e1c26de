/*
 * Asks why a document should be removed, in one of two modes fixed when the dialog is built.
 * Without a send function there is no SaveAction: the button closes the dialog with the trimmed
 * text, which askDeletionReason passes on to its caller. With one, request() hands SaveAction a
 * coroutine that calls the service and writes the outcome into two shared slots, which stay valid
 * for whoever holds them after the dialog is destroyed.
 */
#include "features/patient_documents/widgets/deletion_reason_dialog.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Keeps the answer for the caller, who reads it after the dialog is gone, and whether the last one was lost.
QCoro::Task<> sendDeletionReason(DeletionRequestSend send, QString reason,
    std::shared_ptr<std::optional<QJsonObject>> reply, std::shared_ptr<bool> unanswered)
{
    try {
        // The call sits inside the try, so a send that throws before it returns a task is handled
        // like one that fails while awaited.
        QCoro::Task<QJsonObject> sending = send(reason);
        QJsonObject answer = co_await std::move(sending);
        *reply = std::move(answer);
        *unanswered = false;
    } catch (...) {
        *unanswered = isOutcomeUnknown(std::current_exception());
        // Rethrown so that the failure still reaches the caller of this coroutine; the handler
        // only sets the flag and leaves the reply as it was.
        throw;
    }
}

} // namespace

DeletionReasonDialog::DeletionReasonDialog(
    QWidget* context, const QString& title, const QString& explanation, DeletionRequestSend send)
    : AppDialog(dialogParentFor(context))
    , m_reason(new QPlainTextEdit)
    , m_request(makeFilledButton(QStringLiteral("Solicitar")))
    , m_send(std::move(send))
    , m_reply(std::make_shared<std::optional<QJsonObject>>())
    , m_unanswered(std::make_shared<bool>(false))
{
    setObjectName(QStringLiteral("deletionReasonDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 480)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    column->addWidget(makeWrappedLabel(explanation, this));
    m_reason->setObjectName(QStringLiteral("deletionReasonField"));
    // Tab moves on to the buttons instead of typing a tab character into the reason.
    m_reason->setTabChangesFocus(true);
    // Two lines at first, growing with what is typed; the field scrolls past four.
    keepTextAreaLines(m_reason, 2, 4);
    column->addWidget(new AppFieldFrame(QStringLiteral("Motivo da exclusão"), m_reason));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_request->setObjectName(QStringLiteral("deletionReasonRequest"));
    m_request->setProperty("variant", QStringLiteral("danger"));
    connect(cancel, &QPushButton::clicked, this, &DeletionReasonDialog::reject);
    connect(m_request, &QPushButton::clicked, this, &DeletionReasonDialog::request);
    column->addWidget(new DialogActions({ cancel, m_request }));
    if (m_send) {
        m_save = new SaveAction(this, m_request, QString());
        m_save->lockWhileSaving({ cancel, m_reason });
        m_save->setFailureNoticeType(AppNoticeType::info);
        m_save->setFailureWording([](std::exception_ptr error) {
            return messageFromError(error, QStringLiteral("Não foi possível solicitar a exclusão."));
        });
    }
    // Runs on a later pass of the event loop, once the constructor has returned. With the field as
    // context object, the call is dropped if the field is destroyed first. The empty qOverload
    // picks the setFocus that takes no focus reason.
    QTimer::singleShot(0, m_reason, qOverload<>(&QWidget::setFocus));
}

void DeletionReasonDialog::setFailurePrefix(const QString& prefix)
{
    if (!m_save)
        return;
    m_save->setFailureNoticeType(AppNoticeType::error);
    // Replaces the wording set in the constructor. The prefix is captured by value because the
    // function is called long after this method returns.
    m_save->setFailureWording([prefix](std::exception_ptr error) { return errorNotice(prefix, error); });
}

void DeletionReasonDialog::request()
{
    const QString reason = m_reason->toPlainText().trimmed();
    // A blank reason sends nothing.
    if (!m_save || reason.isEmpty()) {
        closeWith(reason);
        return;
    }
    // Captures copies and not the dialog, and sendDeletionReason takes its parameters by value, so
    // a request in flight depends neither on this lambda nor on the dialog's members.
    m_save->run([send = m_send, reason, reply = m_reply,
                    unanswered = m_unanswered] { return sendDeletionReason(send, reason, reply, unanswered); },
        reason);
}

QCoro::Task<std::optional<QString>> askDeletionReason(QWidget* context, QString title, QString explanation)
{
    QCoro::Task<std::optional<QVariant>> dialog
        = runAppDialog(new DeletionReasonDialog(context, title, explanation), DeletionReasonDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    if (!answer)
        co_return std::nullopt;
    // request() has already trimmed its text, so for that answer nothing changes here. A blank
    // reason comes back as an empty string, never as nullopt.
    co_return answer->toString().trimmed();
}

} // namespace oravela

#include "moc_deletion_reason_dialog.cpp"
