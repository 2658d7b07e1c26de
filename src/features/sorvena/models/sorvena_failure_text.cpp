#include "features/sorvena/models/sorvena_failure_text.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"

namespace oravela {

QString sorvenaFailureText(std::exception_ptr error, const QString& fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, fallback);
    } catch (...) {
        return fallback;
    }
}

QString sorvenaLoadFailureText(std::exception_ptr error)
{
    if (failureStatus(error) == 404)
        return QStringLiteral("O Sorvena ainda não está liberado para a sua clínica.");
    return sorvenaFailureText(error, QStringLiteral("Não foi possível carregar."));
}

} // namespace oravela
