/*
 * Tries to hand a link to the desktop and raises an error notice when that is refused. The two
 * functions differ only in the way out: one goes through openServiceLink, the other straight to
 * the desktop service.
 */
#include "core/widgets/notices/link_or_notice.h"

#include "core/desktop/desktop_service.h"
#include "core/desktop/service_link.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"

#include <QWidget>

namespace oravela {

bool openLinkOrNotice(QWidget* context, const QString& address, const QString& failure)
{
    if (openServiceLink(address))
        return true;
    AppNotice::error(context, failure);
    return false;
}

bool openUrlOrNotice(QWidget* context, const QUrl& url, const QString& failure)
{
    if (readProvider(desktopServiceProvider).openInBrowser(url))
        return true;
    AppNotice::error(context, failure);
    return false;
}

} // namespace oravela
