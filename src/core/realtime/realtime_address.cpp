/*
 * Checks a socket address against the service's origin by host, scheme and absence of user
 * information.
 */
#include "core/realtime/realtime_address.h"

#include <QHostAddress>

namespace oravela {

namespace {

bool realtimeHostIsLoopback(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal IP address parses here; another host name gives a null address, is not looked
    // up, and counts as not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool realtimeAddressAllowed(const QUrl& address, const QUrl& serviceOrigin)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    if (address.host().compare(serviceOrigin.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == u"wss")
        return true;
    return scheme == u"ws" && realtimeHostIsLoopback(serviceOrigin.host());
}

} // namespace oravela
