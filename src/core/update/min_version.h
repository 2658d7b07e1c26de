#pragma once

#include <QString>

namespace oravela {

// Whether `installed` lies below `minimum`: in the order of `compareVersions` when both are releases it reads,
// else number by number, a missing one counting as 0 ("2", "1.0.53.0.1"). A text that is no version (an empty
// minimum, a letter, "v2.0") never blocks: a malformed setting must not lock everyone out.
bool isBelowMinVersion(const QString& installed, const QString& minimum);

} // namespace oravela
