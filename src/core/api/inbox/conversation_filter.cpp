#include "core/api/inbox/conversation_filter.h"

#include <QUrl>

namespace oravela {

ApiQuery conversationFilterQuery(const std::optional<QString>& channel, const ConversationFilter& filter)
{
    return ApiQuery()
        .text("q", filter.q)
        .opt("limit", filter.limit)
        .opt("patient_id", filter.patientId)
        .opt("contact", filter.contact)
        .opt("status", filter.status)
        .opt("channel", channel)
        .bit("archived", filter.archived)
        .opt("instance_id", filter.instanceId)
        .opt("assigned_to", filter.assignedTo)
        .flag("unassigned", filter.unassigned)
        .opt("tag", filter.tag)
        .flag("unanswered", filter.unanswered)
        .flag("unread", filter.unread);
}

QString conversationCacheKey(const ApiQuery& query)
{
    QStringList pairs;
    for (const auto& [key, value] : query.items())
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return pairs.join(u'&');
}

} // namespace oravela
