/*
 * Defines the provider, which starts with empty hosts and all steps off.
 */
#include "features/post_visit/post_visit_hosts.h"

namespace oravela {

const Provider<PostVisitHosts> postVisitHostsProvider { "postVisitHostsProvider",
    [](ProviderScope&) { return std::make_unique<PostVisitHosts>(); } };

} // namespace oravela
