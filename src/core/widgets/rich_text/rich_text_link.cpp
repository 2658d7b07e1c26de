#include "core/widgets/rich_text/rich_text_link.h"

#include "core/desktop/desktop_service.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/state/provider_scope.h"

#include <QUrl>

namespace oravela {

bool openRichTextLink(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (!isSafeLinkAddress(trimmed))
        return false;
    return readProvider(desktopServiceProvider).openInBrowser(QUrl(trimmed));
}

} // namespace oravela
