/*
 * Supplies the API configuration, taking the origin from the build setting and leaving the
 * time-outs unscaled.
 */
#include "core/api/api_config.h"

#include "core/config/build_config.h"

namespace oravela {

ApiConfig defaultApiConfig() { return ApiConfig { QUrl(BuildConfig::apiOrigin()), 1.0 }; }

const Provider<ApiConfig> apiConfigProvider { "apiConfigProvider",
    [](ProviderScope&) { return std::make_unique<ApiConfig>(defaultApiConfig()); } };

} // namespace oravela
