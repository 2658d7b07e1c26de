/*
 * Defines the provider whose factory builds a ShellHooks with both functions empty.
 */
#include "features/home/shell_hooks.h"

namespace oravela {

const Provider<ShellHooks> shellHooksProvider { "shellHooksProvider",
    [](ProviderScope&) { return std::make_unique<ShellHooks>(); } };

} // namespace oravela
