/*
 * Provides AppointmentDetailHooks through a factory that builds it with no hook filled in yet.
 */
#include "features/appointment_detail/appointment_detail_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppointmentDetailHooks> appointmentDetailHooksProvider { "appointmentDetailHooksProvider",
    [](ProviderScope&) { return std::make_unique<AppointmentDetailHooks>(); } };

} // namespace oravela
