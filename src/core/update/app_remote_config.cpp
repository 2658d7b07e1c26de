/*
 * Defines two providers: one starts with an empty remote configuration, the other reads the update
 * settings for the installed version as it builds its notifier.
 */
#include "core/update/app_remote_config.h"

#include "core/state/provider_scope.h"
#include "core/update/update_settings.h"

namespace oravela {

const Provider<AppRemoteConfigNotifier> appRemoteConfigProvider { "appRemoteConfigProvider",
    [](ProviderScope&) { return std::make_unique<AppRemoteConfigNotifier>(AppRemoteConfig {}); } };

const Provider<InstalledVersionNotifier> installedVersionProvider { "installedVersionProvider",
    [](ProviderScope& scope) {
        return std::make_unique<InstalledVersionNotifier>(scope.read(updateSettingsProvider).installedVersion);
    } };

} // namespace oravela
