#include "core/api/inbox/conversation_list_cache.h"

namespace oravela {

std::optional<ConversationListCache::Entry> ConversationListCache::fresh(
    const QString& key, std::chrono::milliseconds now) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || now - it->fetchedAt >= freshFor)
        return std::nullopt;
    return *it;
}

void ConversationListCache::store(const QString& key, Entry entry) { m_entries.insert(key, std::move(entry)); }

} // namespace oravela
