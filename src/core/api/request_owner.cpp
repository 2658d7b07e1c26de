/*
 * Marks which object new requests belong to, saving the slot's previous owner and restoring it on
 * destruction, so nested guards must end in reverse order.
 */
#include "core/api/request_owner.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<RequestOwnerSlot> requestOwnerSlotProvider { "requestOwnerSlotProvider",
    [](ProviderScope&) { return std::make_unique<RequestOwnerSlot>(); } };

RequestOwnerGuard::RequestOwnerGuard(QObject* owner)
    : m_slot(readProvider(requestOwnerSlotProvider))
    , m_previous(m_slot.m_current)
{
    m_slot.m_current = owner;
}

RequestOwnerGuard::~RequestOwnerGuard() { m_slot.m_current = m_previous; }

} // namespace oravela
