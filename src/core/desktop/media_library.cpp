#include "core/desktop/media_library.h"

#include "core/desktop/on_demand_library.h"

#include <QString>

namespace oravela {

const MediaFunctions* mediaFunctions()
{
    static const MediaFunctions* const functions = [] {
        using Entry = const MediaFunctions* (*)();
        const auto entry = reinterpret_cast<Entry>(onDemandEntry(QStringLiteral("media.so"), mediaFunctionsEntryName));
        return entry ? entry() : nullptr;
    }();
    return functions;
}

} // namespace oravela
