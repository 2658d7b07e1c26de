#pragma once

#include <QString>

namespace oravela {

// Whether `installed` lies below `minimum`. Anything that is not plain dotted numbers (an empty minimum, a
// pre-release suffix, a letter) never blocks: a malformed setting must not lock everyone out.
bool isBelowMinVersion(const QString& installed, const QString& minimum);

} // namespace oravela
