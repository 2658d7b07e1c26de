#pragma once

#include "core/api/api_request.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/json/json_records.h"

#include <QByteArray>
#include <QJsonValue>
#include <qcoro/qcorotask.h>

#include <any>
#include <optional>
#include <variant>
#include <vector>

namespace oravela {

struct ApiResponse
{
    int status = 0;
    QByteArray body;
    // The decoded JSON body (undefined when empty or a bytes response; the text when it is not JSON).
    QJsonValue json = QJsonValue::Undefined;
    // A success's list under the request's recordsKey when every item of it is an object, then taken out of
    // `json`; otherwise none, and `json` holds whatever the answer had there.
    std::optional<JsonList> records;
    // A success's list under the request's recordsKey when it asked for it in sight (then taken out of `json`),
    // as `records` says; none otherwise.
    std::optional<JsonRecords> recordsInSight;
    // The request's recordReading of each of `records`, in their order, when it gave one.
    std::vector<char> recordReadings;
    // The request's recordRunReading of each run of `records`, in their order, when every run gave one.
    std::vector<std::any> recordRunReadings;
    // The request's recordRunsJoin of those readings, when it gave one.
    std::any recordRunsJoined;
};

// Where the failure phase stands: the failure still being passed on, or the answer that resolved it.
using FailureOutcome = std::variant<RequestFailure, ApiResponse>;

// One step of the main client's chain. Request phases run in the order the steps were added, before the
// request is sent; answer and failure phases run in the same order afterwards. A failure phase passes the
// failure on (possibly changed or replaced) or resolves it with an answer, which ends the phase.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<ApiRequest> onRequest(ApiRequest request);
    virtual void onAnswer(const ApiRequest& request, const ApiResponse& response);
    virtual QCoro::Task<FailureOutcome> onFailure(RequestFailure failure);

    // Which phases the step takes part in, so the chain skips the others without a coroutine.
    virtual bool hasRequestPhase() const { return true; }
    virtual bool hasFailurePhase() const { return true; }
};

} // namespace oravela
