#include "features/home/notification_tap.h"

#include "core/desktop/desktop_service.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/routing/link_target.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_threads.h"

namespace oravela {

namespace {

void openTeamChatAt(const QString& conversationId, const std::optional<QString>& messageId)
{
    if (messageId)
        readProvider(teamChatThreadsProvider).focusMessage(conversationId, *messageId);
    readProvider(teamChatConversationsProvider).ensureLoaded();
    readProvider(teamChatDockProvider).open(conversationId);
}

} // namespace

void handleNotificationTap(const QJsonObject& data, const QString& link, const QString& type)
{
    const QString conversation = jsonIdAsString(data.value(u"conversation_id")).value_or(QString());
    // The team chat's own windows take these: the conversation opens at the message told about.
    if (type.startsWith(QStringLiteral("team_chat."))) {
        if (!conversation.isEmpty())
            openTeamChatAt(conversation, jsonIdAsString(data.value(u"message_id")));
        return;
    }
    if (type == u"whatsapp.inbound" && !conversation.isEmpty()) {
        readProvider(appRouterProvider)
            .go(QStringLiteral("/whatsapp?conversation=") + encodeQueryComponent(conversation));
        return;
    }
    const LinkTarget target = classifyLink(link);
    if (target.kind == LinkTarget::Kind::inApp)
        readProvider(appRouterProvider).go(target.location);
    else if (target.kind == LinkTarget::Kind::browser)
        readProvider(desktopServiceProvider).openInBrowser(target.url);
}

} // namespace oravela
