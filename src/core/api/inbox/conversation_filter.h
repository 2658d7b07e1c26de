#pragma once

#include "core/api/api_request.h"

#include <QString>

#include <optional>

namespace oravela {

// Filters of the conversation list. Texts and values go when given (the search text only when not
// empty); the three flags only when true.
struct ConversationFilter
{
    std::optional<QString> q = std::nullopt;
    std::optional<qint64> limit = std::nullopt;
    std::optional<QString> patientId = std::nullopt;
    std::optional<QString> contact = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<bool> archived = std::nullopt; // 1 or 0
    std::optional<QString> instanceId = std::nullopt;
    std::optional<QString> assignedTo = std::nullopt;
    bool unassigned = false;
    std::optional<QString> tag = std::nullopt;
    bool unanswered = false;
    bool unread = false;
};

// The list query in its fixed key order, so that equal filters always give the same cache key.
ApiQuery conversationFilterQuery(const std::optional<QString>& channel, const ConversationFilter& filter);
// The query as form-encoded text: the cache key of one list (empty without filters).
QString conversationCacheKey(const ApiQuery& query);

} // namespace oravela
