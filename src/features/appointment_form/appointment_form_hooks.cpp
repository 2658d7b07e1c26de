/*
 * Defines the provider that builds the hooks object with each of its functions still empty.
 */
#include "features/appointment_form/appointment_form_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppointmentFormHooks> appointmentFormHooksProvider { "appointmentFormHooksProvider",
    [](ProviderScope&) { return std::make_unique<AppointmentFormHooks>(); } };

} // namespace oravela
