#pragma once

#include <QString>

namespace oravela {

// Opens an address the service gave in the system browser: https only, with a host and no user part.
bool openOutsideServiceAddress(const QString& text);

} // namespace oravela
