/*
 * Defines the provider of the root's content source, by default a SessionRootContent built on the
 * login state from the same scope.
 */
#include "app/root_content_source.h"

#include "app/session_root_content.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<RootContentSource> rootContentSourceProvider { "rootContentSourceProvider",
    [](ProviderScope& scope) { return std::make_unique<SessionRootContent>(scope.read(authProvider)); } };

} // namespace oravela

#include "moc_root_content_source.cpp"
