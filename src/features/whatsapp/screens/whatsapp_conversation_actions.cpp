/*
 * Sends changes of a conversation to the service and carries the answers back into the chat state.
 * The toggles copy what they need from the selection before the first wait, since the user may
 * open another conversation while the request runs, and the state is touched after a wait only
 * while this object lives. The generic path goes from linkPatient through updateConversation to
 * save; pausing the agent uses save directly, while archive, status and unread send their own
 * request because they do more with its answer. A failed request ends as a notice on the page.
 */
#include "features/whatsapp/screens/whatsapp_conversation_actions.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"

#include <QPointer>

namespace oravela {

namespace {

// A missing id gives an empty string, not a failure; ids are brought into text form here so that
// keys and requests use the same spelling.
QString whatsAppActionIdOf(const QJsonObject& record)
{
    return jsonIdAsString(record.value(u"id")).value_or(QString());
}

// The service's own words for a refused deletion, when its answer carries them; a lost answer is no refusal.
QString whatsAppRevokeFailureText(std::exception_ptr failure)
{
    // This test has to come before the answer is read: with the outcome unknown the message may
    // already be gone, and the closing sentence would claim that it could not be deleted.
    if (isOutcomeUnknown(failure))
        return unconfirmedSaveText(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& refused) {
        // A body that is no object, or has no message, yields an undefined value, which fails the
        // string test; a blank text such as "  " fails the trimmed test. Both, like a failure of
        // another type, fall through to the general sentence.
        const QJsonValue message = refused.body().toObject().value(u"message");
        if (message.isString() && !message.toString().trimmed().isEmpty())
            return message.toString();
    } catch (...) {
    }
    return QStringLiteral("Não foi possível apagar a mensagem.");
}

} // namespace

WhatsAppConversationActions::WhatsAppConversationActions(WhatsAppChatState& state, QObject* parent)
    : QObject(parent)
    , m_state(state)
{
}

// Keys join kind and id, so with conversation 42 "archive:42" and "status:42" can run side by side
// while a second "archive:42" is turned away. Whoever gets true must remove the key once the
// request ends, on success and failure alike, or that toggle stays dead.
bool WhatsAppConversationActions::startToggle(const QString& key)
{
    if (m_toggling.contains(key))
        return false;
    m_toggling.insert(key);
    return true;
}

// Counts running requests instead of holding a flag, so one that ends does not hide another: two
// overlapping changes give 1, 2, 1, 0 and the signal says true, true, true, false. Every +1 needs
// its -1, and listeners may hear the same value twice in a row.
void WhatsAppConversationActions::setBusy(int delta)
{
    m_busy += delta;
    Q_EMIT busyChanged(m_busy > 0);
}

// The result tells whether the service took the changes, not whether the page shows them: when
// this object goes during the wait, state and counter are left alone and the caller still gets
// true.
QCoro::Task<bool> WhatsAppConversationActions::save(QString conversationId, QJsonObject changes, QString failure)
{
    QPointer<WhatsAppConversationActions> self(this);
    setBusy(1);
    bool taken = false;
    try {
        QCoro::Task<QJsonObject> saving
            = readProvider(inboxApiProvider).updateAtendimentoConversation(conversationId, changes);
        const QJsonObject saved = co_await std::move(saving);
        taken = true;
        if (self)
            m_state.takeConversation(saved);
    } catch (...) {
        if (self)
            m_state.notify(errorNotice(failure, std::current_exception()));
    }
    if (self)
        setBusy(-1);
    co_return taken;
}

// Needs no guard of its own: after the wait it touches no member and only passes the result of
// save on.
QCoro::Task<bool> WhatsAppConversationActions::updateConversation(QJsonObject conversation, QJsonObject changes)
{
    const QString id = whatsAppActionIdOf(conversation);
    const QString failure = QStringLiteral("Erro ao atualizar a conversa");
    QCoro::Task<bool> saving = save(id, changes, failure);
    co_return co_await std::move(saving);
}

QCoro::Task<> WhatsAppConversationActions::linkPatient(QJsonObject conversation, std::optional<QJsonObject> patient)
{
    // Without a patient the field goes out as an explicit null, so the request still names what is
    // to be cleared.
    const QJsonValue patientId = patient ? patient->value(u"id") : QJsonValue(QJsonValue::Null);
    const QJsonObject changes { { "patient_id", patientId } };
    co_await updateConversation(conversation, changes);
}

QCoro::Task<> WhatsAppConversationActions::toggleArchive()
{
    if (!m_state.selected())
        co_return;
    QPointer<WhatsAppConversationActions> self(this);
    // A copy, because the selection may be another one, or none, when the answer arrives.
    const QJsonObject conversation = *m_state.selected();
    const QString id = whatsAppActionIdOf(conversation);
    const bool wasArchived = whatsAppIsArchived(conversation);
    const bool wanted = !wasArchived;
    const QString toggle = QStringLiteral("archive:") + id;
    if (!startToggle(toggle))
        co_return;
    setBusy(1);
    try {
        const QJsonObject changes { { "archived", wanted } };
        QCoro::Task<QJsonObject> saving = readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes);
        const QJsonObject saved = co_await std::move(saving);
        // The answer is compared with the wish, since a request can succeed and still return the
        // record unchanged. Thrown inside the try, the mismatch is told like a failed request, and
        // neither the thread nor the list is touched.
        if (whatsAppIsArchived(saved) != wanted)
            throw PlainFailure(
                QStringLiteral("A API ainda não suporta arquivamento. Aguarde o deploy da API e tente novamente."));
        if (!self)
            co_return;
        // Only archiving closes the thread, and only while this conversation is still the selected
        // one; unarchiving leaves it open.
        if (wanted && m_state.selectedId() == id)
            m_state.thread().close();
        m_state.takeConversation(saved);
        // The answer is already in place; this reads the list again. It is a second wait, so
        // `self` has to be tested anew before the notice.
        co_await m_state.loadConversations(true);
        if (self)
            m_state.notify(wanted ? QStringLiteral("Conversa arquivada") : QStringLiteral("Conversa desarquivada"));
    } catch (...) {
        if (self) {
            const QString context = wasArchived ? QStringLiteral("Erro ao desarquivar conversa")
                                                : QStringLiteral("Erro ao arquivar conversa");
            m_state.notify(errorNotice(context, std::current_exception()));
        }
    }
    if (self) {
        m_toggling.remove(toggle);
        setBusy(-1);
    }
}

QCoro::Task<> WhatsAppConversationActions::toggleStatus()
{
    // An archived conversation is neither closed nor reopened: the call ends before a key is taken
    // or the counter moves.
    if (!m_state.selected() || whatsAppIsArchived(*m_state.selected()))
        co_return;
    QPointer<WhatsAppConversationActions> self(this);
    const QJsonObject conversation = *m_state.selected();
    const QString toggle = QStringLiteral("status:") + whatsAppActionIdOf(conversation);
    if (!startToggle(toggle))
        co_return;
    setBusy(1);
    try {
        const QString status = whatsAppIsOpen(conversation) ? QStringLiteral("closed") : QStringLiteral("open");
        const QJsonObject changes { { "status", status } };
        QCoro::Task<QJsonObject> saving
            = readProvider(inboxApiProvider).updateAtendimentoConversation(whatsAppActionIdOf(conversation), changes);
        const QJsonObject saved = co_await std::move(saving);
        if (!self)
            co_return;
        m_state.takeConversation(saved);
        co_await m_state.loadConversations(true);
    } catch (...) {
        if (self)
            m_state.notify(errorNotice(QStringLiteral("Erro ao atualizar status"), std::current_exception()));
    }
    if (self) {
        m_toggling.remove(toggle);
        setBusy(-1);
    }
}

QCoro::Task<> WhatsAppConversationActions::markUnread()
{
    if (!m_state.selected())
        co_return;
    QPointer<WhatsAppConversationActions> self(this);
    const QString id = whatsAppActionIdOf(*m_state.selected());
    const QString toggle = QStringLiteral("unread:") + id;
    if (!startToggle(toggle))
        co_return;
    setBusy(1);
    try {
        const QJsonObject changes { { "read", false } };
        QCoro::Task<QJsonObject> saving = readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes);
        const QJsonObject saved = co_await std::move(saving);
        if (!self)
            co_return;
        // The thread closes only if the user is still in this conversation; one opened during the
        // request stays.
        if (m_state.selectedId() == id)
            m_state.thread().close();
        m_state.takeConversation(saved);
    } catch (...) {
        if (self)
            m_state.notify(errorNotice(QStringLiteral("Erro ao marcar como não lida"), std::current_exception()));
    }
    if (self) {
        m_toggling.remove(toggle);
        setBusy(-1);
    }
}

QCoro::Task<> WhatsAppConversationActions::toggleAgentPause()
{
    if (!m_state.selected())
        co_return;
    const QJsonObject conversation = *m_state.selected();
    // Only a literal true counts as paused: a record where the field is missing or null is taken
    // as running, so the first press sends agent_paused true.
    const bool paused = conversation.value(u"agent_paused") == QJsonValue(true);
    const QJsonObject changes { { "agent_paused", !paused } };
    const QString id = whatsAppActionIdOf(conversation);
    const QString toggle = QStringLiteral("agent:") + id;
    if (!startToggle(toggle))
        co_return;
    QPointer<WhatsAppConversationActions> self(this);
    const QString failure = QStringLiteral("Erro ao atualizar atendente IA");
    // The counter and the failure notice are handled inside save, so only the key is left to free
    // here; calling setBusy as well would count the request twice.
    co_await save(id, changes, failure);
    if (self)
        m_toggling.remove(toggle);
}

QCoro::Task<> WhatsAppConversationActions::revokeMessage(QWidget* context, QJsonObject message)
{
    const std::optional<QString> conversationId = m_state.selectedId();
    const std::optional<QString> messageId = jsonIdAsString(message.value(u"id"));
    if (!conversationId || !messageId || m_revoking.contains(*messageId))
        co_return;
    QPointer<WhatsAppConversationActions> self(this);
    ConfirmOptions options { .title = QStringLiteral("Apagar para todos?"),
        .message = QStringLiteral(
            "A mensagem será apagada no WhatsApp do destinatário. O WhatsApp só permite apagar mensagens recentes."),
        .confirmLabel = QStringLiteral("Apagar para todos") };
    const bool confirmed = co_await confirmAction(context, options);
    // The set is asked again because the message is not in it while the question is open: of two
    // dialogs for one message, the second to be confirmed ends here if the first deletion is still
    // running.
    if (!self || !confirmed || m_revoking.contains(*messageId))
        co_return;
    // The id taken before the question: a poll may have changed the selection meanwhile.
    const QString conversation = *conversationId;
    // Both ids are locals of this coroutine because the sending lambda refers to them and they
    // must last until it has run.
    const QString id = *messageId;
    m_revoking.insert(id);
    try {
        // Asked again after a lost answer, the deletion goes under its first key.
        QCoro::Task<QJsonObject> deleting = m_revokes.send<QJsonObject>(unansweredSendContent({ conversation, id }),
            [&] { return readProvider(inboxApiProvider).deleteAtendimentoMessage(conversation, id); });
        const QJsonObject revoked = co_await std::move(deleting);
        if (self)
            m_state.thread().replaceMessage(conversation, id, revoked);
    } catch (...) {
        if (self)
            m_state.notify(whatsAppRevokeFailureText(std::current_exception()));
    }
    if (self)
        m_revoking.remove(id);
}

} // namespace oravela

#include "moc_whatsapp_conversation_actions.cpp"
