#pragma once

#include <QUrl>

namespace oravela {

// Whether the socket address the service gave may be opened: "wss" on the service's own host, or "ws" on
// that host only while the service itself is on a loopback address (the development service).
bool realtimeAddressAllowed(const QUrl& address, const QUrl& serviceOrigin);

} // namespace oravela
