#include "core/api/http_interceptor.h"

namespace oravela {

QCoro::Task<ApiRequest> HttpInterceptor::onRequest(ApiRequest request) { co_return request; }

void HttpInterceptor::onAnswer(const ApiRequest&, const ApiResponse&) { }

QCoro::Task<FailureOutcome> HttpInterceptor::onFailure(RequestFailure failure)
{
    co_return FailureOutcome(std::move(failure));
}

} // namespace oravela
