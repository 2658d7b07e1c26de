/*
 * Extracts from a failed request what is needed to ask for a confirmation code; each check that
 * fails gives none, and the exception never leaves the function.
 */
#include "features/payment_account/models/outflow_code_request.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"

#include <QJsonObject>

namespace oravela {

std::optional<OutflowCodeRequest> outflowCodeRequestOf(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (!failure.hasResponse() || !failure.body().isObject())
            return std::nullopt;
        const QJsonObject body = failure.body().toObject();
        // Only the boolean counts: a text "true" or a 1 is some other answer.
        if (body.value(u"confirmation_required") != QJsonValue(true))
            return std::nullopt;
        const std::optional<QString> id = jsonIdAsString(body.value(u"confirmation_id"));
        if (!id || id->isEmpty())
            return std::nullopt;
        OutflowCodeRequest request { *id, readOptionalText(body, u"message"), failure.status() == 422 };
        // A blank message becomes none, so callers have one case to test. A real message keeps its
        // surrounding spaces, because trimmed() works on a copy.
        if (request.message && request.message->trimmed().isEmpty())
            request.message.reset();
        return request;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace oravela
