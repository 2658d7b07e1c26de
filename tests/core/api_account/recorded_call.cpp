/*
 * Makes one API call against a catch-all route and returns the last request the service recorded,
 * so a table of calls can be checked by what each one sends.
 */
#include "recorded_call.h"

#include "core/api/request_failure.h"

#include <stdexcept>

namespace oravela::tests {

RecordedRequest recordCall(
    FakeService& service, const ApiAreas& api, const EndpointCall& call, const FakeAnswer& answer)
{
    // Clearing first keeps a request from an earlier call from being returned as this one's.
    service.clearRequests();
    service.replace("*", QStringLiteral("/v1/*"), answer);
    try {
        waitForTask(call(api));
    } catch (const ResponseTypeError&) {
    }
    const auto request = service.lastRequest();
    if (!request)
        throw std::runtime_error("the call sent no request");
    return *request;
}

} // namespace oravela::tests
