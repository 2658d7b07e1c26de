/*
 * Sends messages into the open conversation and asks for reply suggestions. Typed text and ready
 * messages with a file both end in deliver, whose result tells the caller whether to give the text
 * back. The composer's text is not held here: signals empty it, fill it or return it, and
 * suggestReply reads it through a callback. m_sending lets one message travel at a time, and a
 * file message picked meanwhile waits in m_nextFileMessage until deliver starts it.
 */
#include "features/atendimento/screens/inbox_composer_state.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/request_failure.h"
#include "core/async/captured.h"
#include "core/conversation/inbox_thread.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/clinic_branding_notifier.h"
#include "core/time/clinic_clock.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/whatsapp/whatsapp_template_formatter.h"

#include <QPointer>

#include <utility>

namespace oravela {

InboxComposerState::InboxComposerState(InboxThread& thread, QObject* parent)
    : QObject(parent)
    , m_thread(thread)
{
}

void InboxComposerState::setSenderInstanceId(std::optional<QString> id)
{
    m_senderInstanceId = std::move(id);
    Q_EMIT changed();
}

// One send to conversation `id`, one at a time: the message joins the thread while that conversation is
// still open, and the chosen number is used up.
QCoro::Task<bool> InboxComposerState::deliver(QString id, OutgoingInboxMessage message, QString failureContext)
{
    QPointer<InboxComposerState> self(this);
    m_sending = true;
    Q_EMIT changed();
    // Conversation, text, file and sending number together identify the message, so changing one
    // of them makes it a different send.
    const QByteArray content = unansweredSendContent(
        { id, message.body, message.storedFileId.value_or(QString()), message.senderInstanceId.value_or(QString()) });
    // The lambda refers to `id` and `message` in this coroutine's own frame. They are taken by
    // value so that they outlive the caller while the send is awaited.
    QCoro::Task<Captured<QJsonObject>> sending = captured(m_sends.send<QJsonObject>(
        content, [&] { return readProvider(inboxApiProvider).createAtendimentoMessage(id, message); }));
    const Captured<QJsonObject> sent = co_await std::move(sending);
    if (!self)
        co_return false;
    if (sent.value) {
        m_thread.append(id, *sent.value);
        // Only a successful send uses up the number. After a failure it stays chosen for the next
        // try.
        m_senderInstanceId.reset();
    } else {
        Q_EMIT noticeRequested(errorNotice(failureContext, sent.failure), AppNoticeType::error);
    }
    // Cleared before the waiting file message starts, because that one sets the mark again in its
    // own deliver.
    m_sending = false;
    Q_EMIT changed();
    if (m_nextFileMessage) {
        // The slot is emptied before the call, so another file message can be queued while this
        // one travels. It starts after a failed send too, and before this coroutine returns: the
        // composer is emptied for the file first, and a failed text is given back afterwards
        // instead of being wiped.
        const std::function<void()> next = std::exchange(m_nextFileMessage, nullptr);
        next();
    }
    co_return sent.value.has_value();
}

QCoro::Task<> InboxComposerState::sendMessage(QString text)
{
    const QString body = text.trimmed();
    const std::optional<QJsonObject> selected = m_thread.selected();
    // Text sent while another message travels is not queued. This returns before the composer is
    // emptied, so the text stays there.
    if (!selected || body.isEmpty() || m_sending)
        co_return;
    QPointer<InboxComposerState> self(this);
    Q_EMIT composerTextRequested(QString());
    OutgoingInboxMessage message;
    message.body = body;
    // A group conversation is sent without the chosen number.
    if (!inboxIsGroup(*selected))
        message.senderInstanceId = m_senderInstanceId;
    QCoro::Task<bool> sending = deliver(inboxIdOf(*selected), message, QStringLiteral("Erro ao enviar mensagem"));
    const bool sent = co_await std::move(sending);
    // deliver also answers false when this object is gone, hence the check of `self` before the
    // signal.
    if (self && !sent)
        Q_EMIT composerTextReturned(body);
}

QCoro::Task<> InboxComposerState::useReadyMessage(QJsonObject item, QString composerText)
{
    const std::optional<QJsonObject> selected = m_thread.selected();
    const QJsonObject conversation = selected.value_or(QJsonObject());
    const QString filled
        = formatWhatsAppTemplate(quickReplyText(item), readProvider(clinicBrandingProvider).branding().name,
            inboxContactName(conversation), {}, readProvider(clinicClockProvider));
    // With no conversation open there is nowhere to send, so even a ready message with a file only
    // puts its text in the composer.
    if (!selected || !quickReplyHasFile(item)) {
        Q_EMIT composerTextRequested(filled);
        co_return;
    }
    OutgoingInboxMessage message;
    message.body = filled;
    message.storedFileId = jsonIdAsString(item.value(u"stored_file_id"));
    const QString id = inboxIdOf(conversation);
    // Picked while another message travels: it follows that one, to the conversation it was picked in.
    if (m_sending) {
        // Captures copies, since this coroutine ends on the next line and its locals go with it.
        // The conversation is fixed here, so opening another one before the send starts does not
        // redirect the file.
        m_nextFileMessage = [this, id, message, composerText] { sendFileMessage(id, message, composerText); };
        co_return;
    }
    QCoro::Task<> sending = sendFileMessage(id, message, composerText);
    co_await std::move(sending);
}

// A ready message with a file goes at once, under the same one-send-at-a-time rule as typed text.
QCoro::Task<> InboxComposerState::sendFileMessage(QString id, OutgoingInboxMessage message, QString composerText)
{
    QPointer<InboxComposerState> self(this);
    // Emptied now rather than on success, so what is typed while it travels stays.
    Q_EMIT composerTextRequested(QString());
    message.senderInstanceId = m_senderInstanceId;
    QCoro::Task<bool> sending = deliver(id, message, QStringLiteral("Erro ao enviar mídia"));
    const bool sent = co_await std::move(sending);
    if (self && !sent)
        Q_EMIT composerTextReturned(composerText);
}

QCoro::Task<> InboxComposerState::suggestReply(std::function<QString()> composerText)
{
    const std::optional<QJsonObject> selected = m_thread.selected();
    if (!selected || m_suggesting)
        co_return;
    const QString incoming = inboxLastIncomingBody(m_thread.messages());
    if (incoming.isEmpty()) {
        Q_EMIT noticeRequested(
            QStringLiteral("Sem mensagem do paciente para sugerir uma resposta."), AppNoticeType::info);
        co_return;
    }
    QPointer<InboxComposerState> self(this);
    const QString id = inboxIdOf(*selected);
    // The ticket and the composer's text are noted before asking and compared when the reply
    // comes. The ticket tells whether the conversation is still the same opening; the text tells
    // whether the user typed on. With "Bom" at the asking and "Bom dia" at the answer, the
    // suggestion is dropped.
    const OpenConversation::Ticket ticket = m_thread.opening().ticket();
    const QString typedAtAsk = composerText();
    m_suggesting = true;
    Q_EMIT changed();
    QCoro::Task<Captured<ConciergeSuggestion>> asking
        = captured(readProvider(conciergeApiProvider).suggestConciergeReply(incoming));
    const Captured<ConciergeSuggestion> suggestion = co_await std::move(asking);
    const std::exception_ptr failure = suggestion.failure;
    if (!self)
        co_return;
    if (suggestion.value) {
        // Typing done while the reply was written wins over it.
        if (m_thread.opening().isCurrent(id, ticket) && composerText() == typedAtAsk)
            Q_EMIT composerTextRequested(suggestion.value->reply);
    } else if (failure && failureStatus(failure) == 501) {
        // HTTP 501 means Not Implemented. It is told as information about the setup rather than as
        // a failed request.
        Q_EMIT noticeRequested(
            QStringLiteral("IA Zurodivir não está configurada nesta instância."), AppNoticeType::info);
    } else if (failure) {
        // A failed request is told as information, while a failure of another kind shows as an
        // error.
        Q_EMIT noticeRequested(QStringLiteral("Não foi possível sugerir uma resposta."),
            isRequestFailure(failure) ? AppNoticeType::info : AppNoticeType::error);
    }
    // Reached after a dropped suggestion and after a failure as well, so the user can ask again.
    m_suggesting = false;
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_inbox_composer_state.cpp"
