/*
 * Parses the trimmed address strictly and passes it on only after every check holds; a refused one
 * returns false, unopened.
 */
#include "features/profile/widgets/outside_service_address.h"

#include "core/desktop/service_link.h"

#include <QUrl>

namespace oravela {

bool openOutsideServiceAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return openServiceLink(url.toString());
}

} // namespace oravela
