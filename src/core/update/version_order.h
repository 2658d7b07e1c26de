#pragma once

#include <QString>

namespace oravela {

// Orders two version texts by semantic-versioning rules (a leading "v" and build metadata ignored, a
// release above its pre-releases, numeric parts compared as numbers of any length): -1, 0 or 1.
int compareVersions(const QString& a, const QString& b);
// Whether the version names something and its major, minor and patch numbers each fit in 64 bits.
bool isVersionWithin64Bits(const QString& version);

} // namespace oravela
