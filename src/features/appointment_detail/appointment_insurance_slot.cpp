/*
 * Provides the slot of the insurance block, built by its factory with an empty create function.
 */
#include "features/appointment_detail/appointment_insurance_slot.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppointmentInsuranceSlot> appointmentInsuranceSlotProvider { "appointmentInsuranceSlotProvider",
    [](ProviderScope&) { return std::make_unique<AppointmentInsuranceSlot>(); } };

} // namespace oravela
