#pragma once

#include <QtGlobal>

namespace oravela::dev {

class DevContext;

// Listens on 127.0.0.1:port (0 picks a free one), then registers every route: a route that writes the
// service's own addresses into its answers (stored files, pictures) reads the origin, which has its port only
// once the server listens. False when it cannot listen; broken demo data throws std::runtime_error.
bool startDevService(DevContext& context, quint16 port);

} // namespace oravela::dev
