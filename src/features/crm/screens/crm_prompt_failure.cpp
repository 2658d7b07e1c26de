/*
 * Builds a handler that turns a failed save into notice text, keeping its own copy of the
 * fallback.
 */
#include "features/crm/screens/crm_prompt_failure.h"

#include "core/diagnostics/error_message.h"

namespace oravela {

std::function<QString(std::exception_ptr)> crmPromptFailure(const QString& fallback)
{
    return [fallback](std::exception_ptr error) {
        return isOutcomeUnknown(error) ? unconfirmedSaveText(error) : messageFromError(error, fallback);
    };
}

} // namespace oravela
