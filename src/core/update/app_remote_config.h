#pragma once

#include "core/state/provider.h"
#include "core/state/value_notifier.h"

#include <QString>

namespace oravela {

// Settings the service could change without a new build. No remote source is read yet: the provider
// holds the defaults, all empty, which block nobody. Tests feed other values through setValue.
struct AppRemoteConfig
{
    QString minSupportedVersion = {};
    QString latestVersion = {};
    QString updateUrl = {};
};

using AppRemoteConfigNotifier = ValueNotifier<AppRemoteConfig>;
extern const Provider<AppRemoteConfigNotifier> appRemoteConfigProvider;

// The version of this program; no value while unknown.
using InstalledVersionNotifier = ValueNotifier<QString>;
extern const Provider<InstalledVersionNotifier> installedVersionProvider;

} // namespace oravela
