/*
 * Sends a mail link that passes isSafeMailLink to the desktop service, trimmed and strictly
 * parsed, and leaves the other addresses to openServiceLink.
 */
#include "core/widgets/rich_text/rich_text_link.h"

#include "core/desktop/desktop_service.h"
#include "core/desktop/service_link.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/state/provider_scope.h"

#include <QUrl>

namespace oravela {

bool openRichTextLink(const QString& address)
{
    if (isSafeMailLink(address))
        return readProvider(desktopServiceProvider).openInBrowser(QUrl(address.trimmed(), QUrl::StrictMode));
    return openServiceLink(address);
}

} // namespace oravela
