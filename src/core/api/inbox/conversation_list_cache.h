#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace oravela {

// The last full conversation list per query, with the stamp the service sent for it. An entry is fresh
// for a minute after it arrived; a stale one is never used. Entries hand out copies.
class ConversationListCache
{
public:
    struct Entry
    {
        JsonList conversations;
        std::chrono::milliseconds fetchedAt;
        QString stamp;
    };

    std::optional<Entry> fresh(const QString& key, std::chrono::milliseconds now) const;
    void store(const QString& key, Entry entry);
    void clear() { m_entries.clear(); }

    static constexpr std::chrono::milliseconds freshFor { 60'000 };

private:
    QHash<QString, Entry> m_entries;
};

} // namespace oravela
