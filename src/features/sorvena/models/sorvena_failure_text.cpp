/*
 * Gives a 404 its own fixed sentence and leaves other failures to messageFromError, passing it a
 * general load-failure text.
 */
#include "features/sorvena/models/sorvena_failure_text.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"

namespace oravela {

QString sorvenaLoadFailureText(std::exception_ptr error)
{
    if (failureStatus(error) == 404)
        return QStringLiteral("O Sorvena ainda não está liberado para a sua clínica.");
    return messageFromError(error, QStringLiteral("Não foi possível carregar."));
}

} // namespace oravela
