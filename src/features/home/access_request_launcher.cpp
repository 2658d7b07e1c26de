#include "features/home/access_request_launcher.h"

namespace oravela {

const Provider<AccessRequestLauncher> accessRequestLauncherProvider { "accessRequestLauncherProvider",
    [](ProviderScope&) { return std::make_unique<AccessRequestLauncher>(); } };

} // namespace oravela
