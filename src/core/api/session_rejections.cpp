/*
 * Builds SessionRejections without a parent, owned by the unique_ptr, and compiles its generated
 * moc code here.
 */
#include "core/api/session_rejections.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<SessionRejections> sessionRejectionsProvider { "sessionRejectionsProvider",
    [](ProviderScope&) { return std::make_unique<SessionRejections>(); } };

} // namespace oravela

#include "moc_session_rejections.cpp"
