#include "features/home/notification_tap.h"

#include "core/desktop/desktop_service.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/routing/link_target.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"

namespace oravela {

void handleNotificationTap(const QJsonObject& data, const QString& link, const QString& type)
{
    // The team chat's own windows take these; there is no page to open for them.
    if (type.startsWith(QStringLiteral("team_chat.")))
        return;
    const QString conversation = jsonIdAsString(data.value(u"conversation_id")).value_or(QString());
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
