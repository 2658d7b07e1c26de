// The social inbox's part of the conversation endpoints: the tag and "waiting for a reply" filters of the
// list, and the inbound e-mail address (`social_inbox_settings.json`; `configured` false stands for a
// receiving domain not set up yet).

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

bool socialInboxConversationMatches(const QJsonObject& conversation, const RecordedRequest& request)
{
    if (request.query.hasQueryItem(QStringLiteral("tag"))) {
        const QString wanted = request.queryValue(QStringLiteral("tag"));
        const QJsonArray tags = conversation.value(u"tags").toArray();
        const bool tagged = std::any_of(tags.begin(), tags.end(),
            [&wanted](const QJsonValue& tag) { return DemoStore::idText(tag.toObject().value(u"id")) == wanted; });
        if (!tagged)
            return false;
    }
    return request.queryValue(QStringLiteral("unanswered")) != u"1"
        || conversation.value(u"unanswered") == QJsonValue(true);
}

void registerSocialInboxRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/atendimento/comunicacao-social/inbound-email"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            const auto settings = store.find(QStringLiteral("social_inbox_settings"), QStringLiteral("1"));
            if (!settings)
                return FakeAnswer::json(QJsonObject { { "configured", false } });
            return FakeAnswer::json(QJsonObject {
                { "configured", settings->value(u"configured") }, { "address", settings->value(u"address") } });
        });
}

} // namespace oravela::dev
