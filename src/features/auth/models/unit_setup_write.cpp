/*
 * Keeps the action's keys while a request whose answer was lost is repeated unchanged, and renews
 * them after a known outcome or for a different request.
 */
#include "features/auth/models/unit_setup_write.h"

#include "core/diagnostics/error_message.h"

namespace oravela {

void UnitSetupWrite::begin(const QStringList& request)
{
    if (m_unconfirmed && *m_unconfirmed != request)
        m_action.renew();
    m_unconfirmed.reset();
}

bool UnitSetupWrite::end(const QStringList& request, const std::exception_ptr& error)
{
    if (error && isOutcomeUnknown(error)) {
        m_unconfirmed = request;
        return true;
    }
    m_action.renew();
    return false;
}

} // namespace oravela
