#include "core/widgets/notices/link_or_notice.h"

#include "core/desktop/service_link.h"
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

} // namespace oravela
