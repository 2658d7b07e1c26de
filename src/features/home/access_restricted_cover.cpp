/*
 * Registers the provider that creates the cover slot, empty until install is called.
 */
#include "features/home/access_restricted_cover.h"

namespace oravela {

const Provider<AccessRestrictedCover> accessRestrictedCoverProvider { "accessRestrictedCoverProvider",
    [](ProviderScope&) { return std::make_unique<AccessRestrictedCover>(); } };

} // namespace oravela
