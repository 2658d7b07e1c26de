/*
 * Provides the slot of the "Receitas" tab through a factory that leaves its create function empty
 * at first.
 */
#include "features/appointment_detail/appointment_prescriptions_slot.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppointmentPrescriptionsSlot> appointmentPrescriptionsSlotProvider {
    "appointmentPrescriptionsSlotProvider",
    [](ProviderScope&) { return std::make_unique<AppointmentPrescriptionsSlot>(); }
};

} // namespace oravela
