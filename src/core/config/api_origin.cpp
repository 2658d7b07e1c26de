/*
 * Accepts an https origin with any host, and an http one only for localhost or a loopback address.
 */
#include "core/config/build_config.h"

#include <QHostAddress>

namespace oravela {

bool isAllowedApiOrigin(const QUrl& origin)
{
    // Tested first because the https branch never looks at the host.
    if (!origin.isValid() || origin.host().isEmpty())
        return false;
    const QString scheme = origin.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = origin.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace oravela
