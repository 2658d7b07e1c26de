#pragma once

#include <QString>

namespace oravela {

// Orders two version texts by semantic-versioning rules (a leading "v" and build metadata ignored, a
// release above its pre-releases, numeric pre-release parts compared as numbers): -1, 0 or 1.
int compareVersions(const QString& a, const QString& b);

} // namespace oravela
