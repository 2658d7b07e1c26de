#include "core/api/inbox/message_thread_cache.h"

#include <algorithm>

namespace oravela {

std::optional<MessageThread> MessageThreadCache::find(const QString& conversationId) const
{
    const auto it = std::find_if(m_threads.begin(), m_threads.end(),
        [&](const MessageThread& thread) { return thread.conversationId == conversationId; });
    if (it == m_threads.end())
        return std::nullopt;
    return *it;
}

std::optional<MessageThread> MessageThreadCache::take(const QString& conversationId)
{
    const auto it = std::find_if(m_threads.begin(), m_threads.end(),
        [&](const MessageThread& thread) { return thread.conversationId == conversationId; });
    if (it == m_threads.end())
        return std::nullopt;
    MessageThread taken = std::move(*it);
    m_threads.erase(it);
    return taken;
}

void MessageThreadCache::keep(MessageThread thread)
{
    take(thread.conversationId);
    m_threads.push_back(std::move(thread));
    while (m_threads.size() > maxThreads)
        m_threads.erase(m_threads.begin());
}

} // namespace oravela
