#pragma once

#include "api_areas.h"
#include "fake_service.h"
#include "wait_for.h"

#include <QJsonValue>

#include <functional>

namespace oravela::tests {

// One endpoint call with its result dropped, so calls of any result type fit one table.
using EndpointCall = std::function<QCoro::Task<>(const ApiAreas&)>;

template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task) { co_await std::move(task); }

// A table cell: `ENDPOINT(api.profile().getProfile())`.
#define ENDPOINT(expression) [](const ApiAreas& api) { return ::oravela::tests::dropResult(expression); }

// Runs `call` against a catch-all route that answers `answer`, and returns the request the service received.
// Shape errors of the answer are ignored: only the request matters to the caller.
RecordedRequest recordCall(FakeService& service, const ApiAreas& api, const EndpointCall& call,
    const FakeAnswer& answer = FakeAnswer::json(QJsonObject {}));

} // namespace oravela::tests
