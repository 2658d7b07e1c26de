#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>
#include <vector>

namespace oravela {

// The messages of one conversation held so far, oldest first, with the page size and stamp of its newest
// page.
struct MessageThread
{
    QString conversationId;
    bool hasOlder = false;
    qint64 limit = 0;
    JsonList messages;
    QString stamp;
};

// The threads of the conversations opened last, at most four: keeping a fifth drops the one loaded longest
// ago. Threads are handed out as copies.
class MessageThreadCache
{
public:
    std::optional<MessageThread> find(const QString& conversationId) const;
    std::optional<MessageThread> take(const QString& conversationId);
    // Puts the thread last in the order.
    void keep(MessageThread thread);
    void clear() { m_threads.clear(); }

    static constexpr std::size_t maxThreads = 4;

private:
    std::vector<MessageThread> m_threads; // the order of the last load
};

} // namespace oravela
