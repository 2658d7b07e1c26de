#pragma once

#include "core/api/http_client.h"
#include "core/state/provider_scope.h"

#include <memory>

namespace oravela {

// The factory of a service area's provider: the area on the scope's HTTP client. A test replaces one area
// alone with `overrideWith`.
template <typename Area> std::unique_ptr<Area> areaOnHttpClient(ProviderScope& scope)
{
    return std::make_unique<Area>(scope.read(httpClientProvider));
}

} // namespace oravela
