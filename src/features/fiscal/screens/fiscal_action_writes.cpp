/*
 * Keeps an ask marked as travelling from begin() to finish(), so each begin() that returns an
 * action needs its finish(), or that ask stays refused.
 */
#include "features/fiscal/screens/fiscal_action_writes.h"

#include "core/diagnostics/error_message.h"

namespace oravela {

std::optional<WriteAction> FiscalActionWrites::begin(const QStringList& ask)
{
    if (m_travelling.contains(ask))
        return std::nullopt;
    m_travelling.insert(ask);
    // Takes the entry out; an ask with none gets a default-constructed action.
    return m_unconfirmed.take(ask);
}

void FiscalActionWrites::finish(const QStringList& ask, const WriteAction& action, std::exception_ptr error)
{
    m_travelling.remove(ask);
    if (error && isOutcomeUnknown(error))
        m_unconfirmed.insert(ask, action);
}

} // namespace oravela
