#pragma once

#include "core/state/provider.h"
#include "core/update/update_controller.h"

namespace oravela {

// The one updater of the program, wired to the desktop: notifications, the question before unsaved work
// is dropped, the update program of the settings and the end of this process.
extern const Provider<UpdateController> updateControllerProvider;

} // namespace oravela
