#pragma once

#include <QString>

namespace oravela {

// Whether `installed` lies below `minimum`, in the order of `compareVersions`. A text that is no version (an
// empty minimum, a letter, "v2.0") never blocks: a malformed setting must not lock everyone out.
bool isBelowMinVersion(const QString& installed, const QString& minimum);

} // namespace oravela
