/*
 * Holds one conversation and its messages, and fills them from asynchronous reads. open() and
 * reload() take a new ticket and read visibly, while refresh() reads silently under the ticket
 * already held. Both kinds meet in read(), which drops an answer whose ticket has passed and hands
 * the rest to takePage(). A separate revision counter, raised by takeConversation() and
 * takeChange(), decides whether an answer's copy of the conversation is still accepted.
 */
#include "core/conversation/inbox_thread.h"

#include "core/async/captured.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/conversation_records.h"

#include <QPointer>

namespace oravela {

InboxThread::InboxThread(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

InboxThread::~InboxThread() = default;

bool InboxThread::hasOlder() const
{
    // The id is tested first, so with nothing open the service object is not asked.
    return m_open.id() && readProvider(inboxApiProvider).atendimentoHasOlder(*m_open.id());
}

QCoro::Task<InboxThreadPage> InboxThread::fetch(const QString& id) const
{
    return readProvider(inboxApiProvider).getAtendimentoMessages(id, m_options.messageLimit, m_options.markRead);
}

QCoro::Task<bool> InboxThread::open(QJsonObject conversation, std::optional<QCoro::Task<InboxThreadPage>> page)
{
    // A record without an id is refused before any state changes: the thread already open stays as
    // it is.
    const QString id = conversationRecordId(conversation);
    if (id.isEmpty())
        co_return false;
    QPointer<InboxThread> self(this);
    m_selected = conversation;
    // From here on, answers still on their way for the previous opening fail isCurrent(), even
    // when the same conversation is opened again.
    const OpenConversation::Ticket ticket = m_open.open(id);
    m_loading = true;
    m_failed = false;
    // An older page asked under the previous ticket returns without touching this flag, so it is
    // lowered here.
    m_loadingOlder = false;
    m_messages.clear();
    Q_EMIT selectionChanged();
    Q_EMIT messagesChanged(false);
    Q_EMIT changed();
    QCoro::Task<bool> reading = read(id, ticket, true, std::move(page));
    const bool taken = co_await std::move(reading);
    co_return self&& taken;
}

QCoro::Task<> InboxThread::reload()
{
    const std::optional<QString> open = m_open.id();
    if (!open)
        co_return;
    // Same id, new ticket: a silent read already running is discarded in favour of this one.
    // Unlike open(), the messages stay in place while it loads.
    const OpenConversation::Ticket ticket = m_open.open(*open);
    m_loading = true;
    m_failed = false;
    Q_EMIT changed();
    QCoro::Task<bool> reading = read(*open, ticket, true, std::nullopt);
    co_await std::move(reading);
}

void InboxThread::close()
{
    // Closing twice emits nothing the second time.
    if (!m_open.id() && !m_selected)
        return;
    // Closing also moves the ticket, so a read still running finds itself out of date and changes
    // nothing.
    m_open.close();
    m_selected.reset();
    m_messages.clear();
    m_loading = false;
    m_failed = false;
    m_loadingOlder = false;
    Q_EMIT selectionChanged();
    Q_EMIT messagesChanged(false);
    Q_EMIT changed();
}

QCoro::Task<> InboxThread::refresh()
{
    const std::optional<QString> open = m_open.id();
    if (!open || m_loading)
        co_return;
    // Reads under the ticket in force rather than a new one, so a poll does not cancel an older
    // page being loaded.
    QCoro::Task<bool> reading = read(*open, m_open.ticket(), false, std::nullopt);
    co_await std::move(reading);
}

// One read of thread `id`: a visible one says how it went, the poll's keeps quiet about a failure (the next
// poll tries again).
QCoro::Task<bool> InboxThread::read(
    QString id, OpenConversation::Ticket ticket, bool visible, std::optional<QCoro::Task<InboxThreadPage>> page)
{
    QPointer<InboxThread> self(this);
    // Noted before the wait. If it is 4 here and a change raises it to 5 meanwhile, the answer
    // still supplies its messages, but its copy of the conversation is ignored.
    const quint64 revision = m_revision;
    QCoro::Task<InboxThreadPage> fetching = page ? std::move(*page) : fetch(id);
    QCoro::Task<Captured<InboxThreadPage>> reading = captured(std::move(fetching));
    Captured<InboxThreadPage> answer = co_await std::move(reading);
    // An answer for a conversation no longer open would put its messages, and the next send, under another.
    if (!self || !m_open.isCurrent(id, ticket))
        co_return false;
    // Down before the messages are told: a page draws them as loaded.
    if (visible)
        m_loading = false;
    if (answer.value) {
        // Remembered because a silent read that succeeds after a failed one must still announce
        // that the failure is gone; a visible read announces its flags below anyway.
        const bool flagged = m_failed;
        m_failed = false;
        const qsizetype shown = m_messages.size();
        // Both this and the count are taken before takePage() moves the new list in; afterwards
        // there would be nothing to compare.
        const bool replaced = answer.value->messages != m_messages;
        takePage(std::move(*answer.value), revision);
        // A visible read reports even an unchanged list. A silent one reports only a difference,
        // and asks to follow the newest only if the list grew: 30 to 32 messages does, an edit
        // among 30 does not.
        if (visible || replaced)
            Q_EMIT messagesChanged(!visible && m_messages.size() > shown);
        if (!visible && flagged)
            Q_EMIT changed();
    } else if (visible) {
        // The messages held are left in place: after open() that is normally an empty list, after
        // reload() the ones already shown.
        m_failed = true;
        if (!m_options.openFailure.isEmpty())
            Q_EMIT noticeRequested(errorNotice(m_options.openFailure, answer.failure));
        Q_EMIT messagesChanged(false);
    }
    if (visible)
        Q_EMIT changed();
    co_return true;
}

void InboxThread::takePage(InboxThreadPage page, quint64 revision)
{
    m_messages = std::move(page.messages);
    // Asked before a change the service answered, it carries the conversation as it was.
    if (page.conversation && revision == m_revision) {
        // Selected before the signal, so a slot that asks for the selection already gets the new
        // copy.
        setSelected(*page.conversation);
        Q_EMIT conversationRead(*page.conversation);
    }
}

void InboxThread::setSelected(const QJsonObject& conversation)
{
    // An equal copy emits nothing, so repeated polls of an unchanged conversation do not make the
    // page redraw its selection.
    if (m_selected == conversation)
        return;
    m_selected = conversation;
    Q_EMIT selectionChanged();
}

QCoro::Task<> InboxThread::loadOlder()
{
    const std::optional<QString> open = m_open.id();
    // One older page at a time; a second request while one is running is dropped, not queued.
    if (!open || m_loadingOlder)
        co_return;
    QPointer<InboxThread> self(this);
    const QString id = *open;
    const OpenConversation::Ticket ticket = m_open.ticket();
    m_loadingOlder = true;
    Q_EMIT changed();
    QCoro::Task<Captured<JsonList>> fetching
        = captured(readProvider(inboxApiProvider).loadOlderAtendimentoMessages(id));
    Captured<JsonList> older = co_await std::move(fetching);
    if (!self || !m_open.isCurrent(id, ticket))
        co_return;
    m_loadingOlder = false;
    // The answer takes the place of the whole list; nothing is prepended here. An empty answer
    // without a failure leaves the messages alone and shows no notice.
    if (older.value && !older.value->isEmpty()) {
        m_messages = std::move(*older.value);
        Q_EMIT messagesChanged(false);
    } else if (older.failure) {
        Q_EMIT noticeRequested(
            errorNotice(QStringLiteral("Não foi possível carregar as mensagens anteriores"), older.failure));
    }
    Q_EMIT changed();
}

void InboxThread::append(const QString& conversationId, const QJsonObject& message)
{
    // A poll may have brought it before the send's answer.
    if (!m_open.isOpen(conversationId) || conversationListHolds(m_messages, conversationRecordId(message)))
        return;
    m_messages.append(message);
    Q_EMIT messagesChanged(true);
}

void InboxThread::replaceMessage(const QString& conversationId, const QString& messageId, const QJsonObject& message)
{
    if (!m_open.isOpen(conversationId))
        return;
    // Edited as a copy and then compared, so an unknown message id or an identical message ends
    // without a signal.
    JsonList replaced = m_messages;
    for (QJsonObject& shown : replaced) {
        if (conversationRecordId(shown) == messageId)
            shown = message;
    }
    if (replaced == m_messages)
        return;
    m_messages = std::move(replaced);
    Q_EMIT messagesChanged(false);
}

void InboxThread::takeConversation(const QJsonObject& conversation)
{
    // Raised whichever conversation changed, so a change elsewhere also makes a running read give
    // up its copy of the open conversation. Its messages are still taken.
    ++m_revision;
    if (m_open.isOpen(conversationRecordId(conversation)))
        setSelected(conversation);
}

void InboxThread::takeChange(const QString& id, const QJsonObject& changes)
{
    ++m_revision;
    // The selection is tested as well because the overlay starts from it and there must be a
    // record to dereference.
    if (m_selected && m_open.isOpen(id))
        setSelected(overlaidConversationKeys(*m_selected, changes));
}

} // namespace oravela

#include "moc_inbox_thread.cpp"
