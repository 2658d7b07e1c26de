/*
 * Gets the media library's function table through onDemandTable, which keeps its first answer,
 * null included.
 */
#include "core/desktop/media_library.h"

#include "core/desktop/on_demand_library.h"

#include <QString>

namespace oravela {

const MediaFunctions* mediaFunctions()
{
    return onDemandTable<MediaFunctions>(QStringLiteral("media.so"), mediaFunctionsEntryName);
}

} // namespace oravela
