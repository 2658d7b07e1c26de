#include "core/update/min_version.h"

#include "core/update/version_order.h"

namespace oravela {

bool isBelowMinVersion(const QString& installed, const QString& minimum)
{
    return compareVersions(installed, minimum) == -1;
}

} // namespace oravela
