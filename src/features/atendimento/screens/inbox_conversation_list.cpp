/*
 * Fetches the conversations under the current filters and keeps the answer of the newest request.
 * A filter setter changes m_filters and starts a load that is not silent. Fetched lists and local
 * changes both enter through setConversations, which signals only a real difference.
 */
#include "features/atendimento/screens/inbox_conversation_list.h"

#include "core/api/inbox/inbox_api.h"
#include "core/async/captured.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/atendimento/models/inbox_rules.h"

#include <QPointer>

namespace oravela {

InboxConversationList::InboxConversationList(std::optional<QString> initialStatus, QObject* parent)
    : QObject(parent)
{
    m_filters.status = inboxInitialStatus(initialStatus);
}

void InboxConversationList::setConversations(JsonList conversations)
{
    // A poll that brings back the same list stops here, so the views are not redrawn for nothing.
    if (conversations == m_conversations)
        return;
    m_conversations = std::move(conversations);
    Q_EMIT conversationsChanged();
}

QCoro::Task<> InboxConversationList::load(bool silent)
{
    QPointer<InboxConversationList> self(this);
    const quint64 request = ++m_request;
    // The mark is raised only when there is nothing to show. m_loading starts true, so the first
    // load raises no signal here.
    if (!silent && m_conversations.isEmpty() && !m_loading) {
        m_loading = true;
        Q_EMIT changed();
    }
    ConversationFilter filter;
    filter.q = m_filters.search;
    filter.status = m_filters.status;
    filter.unread = m_filters.unreadOnly;
    const std::optional<QString> channel = m_filters.channel;
    QCoro::Task<Captured<JsonList>> fetching
        = captured(readProvider(inboxApiProvider).getAtendimentoConversations(channel, filter));
    Captured<JsonList> list = co_await std::move(fetching);
    // Only the newest load counts: an older answer (a poll asked before a filter changed) changes nothing.
    if (!self || request != m_request)
        co_return;
    // Read before m_failed and the list change, since hasFailed depends on both. With an empty
    // list a first failure turns it from false to true and emits changed; with 12 conversations
    // held it stays false and only the notice appears.
    const bool failedBefore = hasFailed();
    m_failed = !list.value;
    if (list.value) {
        // The list is replaced before `listed` goes out, because its receivers read
        // conversations().
        setConversations(std::move(*list.value));
        Q_EMIT listed();
    } else {
        // Every failed load says so, a poll's too: the page shows the service is still out of reach.
        Q_EMIT noticeRequested(
            errorNotice(QStringLiteral("Erro ao carregar conversas"), list.failure), AppNoticeType::error);
    }
    if (m_loading || hasFailed() != failedBefore) {
        // An overtaken load returns before this point and leaves the mark to the newest one, which
        // clears it even when silent.
        m_loading = false;
        Q_EMIT changed();
    }
}

void InboxConversationList::setSearch(const QString& text)
{
    // "  ana " searches for "ana", and spaces alone remove the search.
    const QString trimmed = text.trimmed();
    m_filters.search = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    reload();
}

void InboxConversationList::setStatusFilter(std::optional<QString> status)
{
    m_filters.status = std::move(status);
    Q_EMIT changed();
    reload();
}

void InboxConversationList::setChannelFilter(std::optional<QString> channel)
{
    m_filters.channel = std::move(channel);
    Q_EMIT changed();
    reload();
}

void InboxConversationList::setUnreadOnly(bool unreadOnly)
{
    m_filters.unreadOnly = unreadOnly;
    Q_EMIT changed();
    reload();
}

void InboxConversationList::clearFilters()
{
    // This also drops the status the list was constructed with.
    m_filters = {};
    Q_EMIT changed();
    reload();
}

} // namespace oravela

#include "moc_inbox_conversation_list.cpp"
