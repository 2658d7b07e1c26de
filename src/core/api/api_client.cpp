/*
 * Creates the client for a provider scope from that scope's HttpClient and passes it to the shared
 * ApiClientBase.
 */
#include "core/api/api_client.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ApiClient> apiClientProvider{
    "apiClientProvider", [](ProviderScope& scope) { return std::make_unique<ApiClient>(scope.read(httpClientProvider)); }};

ApiClient::ApiClient(HttpClient& http)
    : ApiClientBase(http)
{
}

ApiClient::~ApiClient() = default;

} // namespace oravela
