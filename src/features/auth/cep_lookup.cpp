/*
 * Supplies a postcode lookup that completes with no address for any postcode, without reading its
 * argument.
 */
#include "features/auth/cep_lookup.h"

namespace oravela {

const Provider<CepLookup> cepLookupProvider { "cepLookupProvider",
    [](ProviderScope&) {
        return std::make_unique<CepLookup>(
            [](QString) -> QCoro::Task<std::optional<CepAddress>> { co_return std::nullopt; });
    } };

} // namespace oravela
