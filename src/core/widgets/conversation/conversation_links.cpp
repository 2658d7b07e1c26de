/*
 * Turns a written address into one that may be opened, and hands it to the browser only after that
 * check.
 */
#include "core/widgets/conversation/conversation_links.h"

#include "core/api/api_config.h"
#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/utils/openable_link.h"

namespace oravela {

std::optional<QUrl> conversationOpenableAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Without a current scope there is no configured origin to read, so the address is checked
    // alone.
    if (!ProviderScope::hasCurrent())
        return openableLink(trimmed);
    return openableLink(trimmed, readProvider(apiConfigProvider).origin);
}

bool openConversationAddress(const QString& address)
{
    const std::optional<QUrl> url = conversationOpenableAddress(address);
    return url && readProvider(desktopServiceProvider).openInBrowser(*url);
}

} // namespace oravela
