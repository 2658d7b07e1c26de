/*
 * Passes text through openableLink first; what that rejects answers false and never reaches the
 * desktop service.
 */
#include "core/desktop/service_link.h"

#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"
#include "core/utils/openable_link.h"

namespace oravela {

bool openServiceLink(const QString& text)
{
    const std::optional<QUrl> url = openableLink(text);
    return url && readProvider(desktopServiceProvider).openInBrowser(*url);
}

} // namespace oravela
