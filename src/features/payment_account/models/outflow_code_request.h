#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// The service's refusal of an outflow until the code it sent is typed: the failed answer's JSON object body
// with `confirmation_required` the boolean true and a `confirmation_id`.
struct OutflowCodeRequest
{
    QString confirmationId;
    // The service's instruction; none when it sent none (or only blanks).
    std::optional<QString> message;
    // The answer was a 422: the code typed before was refused.
    bool codeRejected = false;
};

// The code request a failure carries; none for any other failure (another error, no answer, a body that is
// not an object, a flag that is not the boolean true, no id). Never throws.
std::optional<OutflowCodeRequest> outflowCodeRequestOf(std::exception_ptr error);

} // namespace oravela
