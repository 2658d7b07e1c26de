/*
 * Asks for one WhatsApp message and passes it to a send function supplied by the caller, so the
 * dialog itself does not know who receives it. The button validates the text and runs the send
 * through a SaveAction; the reply travels in a shared object from the coroutine to the success
 * step. That step closes the dialog with the text runCrmDispatch returns, while a failed send
 * leaves the message in place for another try.
 */
#include "features/crm/widgets/crm_dispatch_dialog.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/text_area_lines.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

// A message that is missing or holds nothing but spaces counts as none, so the user does not get
// an empty notice.
QString crmServiceMessageOr(std::exception_ptr error, const QString& fallback)
{
    const QString message = readText(failureBodyObject(error), u"message").trimmed();
    return message.isEmpty() ? fallback : message;
}

// `send` is taken by value, so the function and whatever it captured live in this coroutine's
// frame until the request ends. `reply` is filled only on success; a failure throws out of
// co_await to the SaveAction.
QCoro::Task<> crmSendAndKeep(CrmDispatchDialog::Send send, QString message, std::shared_ptr<QJsonObject> reply)
{
    QCoro::Task<QJsonObject> sending = send(message);
    auto awaitedReply = co_await std::move(sending);
    *reply = std::move(awaitedReply);
}

} // namespace

CrmDispatchDialog::CrmDispatchDialog(QWidget* context, const QString& intro, Send send)
    : AppFormDialog(
        context, QStringLiteral("Enviar WhatsApp em lote"), Sizing { .requestedWidth = 520, .heightFraction = 0.8 })
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("crmDispatchDialog"));
    fields()->setTwoColumns(false);
    auto* introLabel = new QLabel(intro);
    introLabel->setObjectName(QStringLiteral("crmDispatchIntro"));
    introLabel->setTextFormat(Qt::PlainText);
    introLabel->setWordWrap(true);
    fields()->addFullWidthField(introLabel);
    m_message = new QPlainTextEdit;
    m_message->setObjectName(QStringLiteral("crmDispatchMessage"));
    // Nothing here replaces {primeiro_nome}: a placeholder the user types reaches the send
    // function as written.
    m_message->setPlaceholderText(QStringLiteral("Olá {primeiro_nome}, tudo bem?"));
    keepTextAreaLines(m_message, 5, 5);
    auto* frame = new AppFieldFrame(QStringLiteral("Mensagem"), m_message);
    frame->setValidator([this]() -> std::optional<QString> {
        // Trimmed the same way as in send(), so a message of blanks or line breaks is refused
        // rather than sent empty.
        if (m_message->toPlainText().trimmed().isEmpty())
            return QStringLiteral("Escreva a mensagem.");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    auto* note = new QLabel(QStringLiteral("O envio é enfileirado e espaçado para reduzir bloqueios. Garanta que os "
                                           "leads aceitaram receber mensagens."));
    note->setObjectName(QStringLiteral("crmDispatchNote"));
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("caption"));
    fields()->addFullWidthField(note);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* submit = makeFilledButton(QStringLiteral("Enviar"));
    submit->setObjectName(QStringLiteral("crmDispatchSend"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(submit, &QPushButton::clicked, this, &CrmDispatchDialog::send);
    setActions({ cancel, submit });
    m_saveAction = new SaveAction(this, submit, QStringLiteral("Enviar WhatsApp em lote"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // The reason given by the service is preferred, with the fixed sentence as a fallback.
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return crmServiceMessageOr(error, QStringLiteral("Não foi possível enfileirar o disparo."));
    });
    m_saveAction->lockWhileSaving({ cancel, m_message });
}

void CrmDispatchDialog::send()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QString message = m_message->toPlainText().trimmed();
    // A new object for each attempt, so a reply never carries over from one to the next.
    auto reply = std::make_shared<QJsonObject>();
    // m_send is copied rather than moved, because a second attempt after a failure needs it again.
    m_saveAction->runInPlace([send = m_send, message, reply] { return crmSendAndKeep(send, message, reply); },
        [this, reply] {
            // Runs after crmSendAndKeep has filled the reply. A reply without a usable message
            // closes with "Disparo enfileirado.", so a sent dispatch never ends in an empty text.
            const QString answered = readText(*reply, u"message").trimmed();
            closeWith(answered.isEmpty() ? QStringLiteral("Disparo enfileirado.") : answered);
        });
}

// No value means the dialog was left without a completed send; otherwise the result is the
// confirmation text to show.
QCoro::Task<std::optional<QString>> runCrmDispatch(QWidget* context, QString intro, CrmDispatchDialog::Send send)
{
    QCoro::Task<std::optional<QVariant>> asking
        = runAppDialog(new CrmDispatchDialog(context, intro, std::move(send)), CrmDispatchDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_crm_dispatch_dialog.cpp"
