#include "features/home/notification_tap.h"

#include "core/desktop/desktop_service.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/routing/link_target.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_threads.h"

namespace oravela {

namespace {

// A nudge opens its conversation and makes it flash; any other team-chat notice opens it at the message told about.
void openTeamChatAt(const QString& conversationId, const std::optional<QString>& messageId, bool nudge)
{
    if (messageId)
        readProvider(teamChatThreadsProvider).focusMessage(conversationId, *messageId);
    readProvider(teamChatConversationsProvider).ensureLoaded();
    TeamChatDockController& dock = readProvider(teamChatDockProvider);
    if (nudge)
        dock.receiveNudge(conversationId);
    else
        dock.open(conversationId);
}

} // namespace

void handleNotificationTap(const QJsonObject& data, const QString& link, const QString& type)
{
    const QString conversation = jsonIdAsString(data.value(u"conversation_id")).value_or(QString());
    // The team chat's own windows take these: the conversation opens at the message told about.
    if (type.startsWith(QStringLiteral("team_chat."))) {
        // The team chat takes the side of the window the support chat would share.
        readProvider(supportChatProvider).close();
        if (!conversation.isEmpty())
            openTeamChatAt(conversation, jsonIdAsString(data.value(u"message_id")), type == u"team_chat.nudge");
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
