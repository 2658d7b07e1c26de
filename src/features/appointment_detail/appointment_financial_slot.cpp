/*
 * Provides the slot of the "Financeiro" tab, built by its factory with an empty create function.
 */
#include "features/appointment_detail/appointment_financial_slot.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppointmentFinancialSlot> appointmentFinancialSlotProvider { "appointmentFinancialSlotProvider",
    [](ProviderScope&) { return std::make_unique<AppointmentFinancialSlot>(); } };

} // namespace oravela
