#pragma once

#include "fake_service.h"

#include <QJsonObject>

#include <functional>
#include <memory>

namespace oravela::tests {

// A create route that stores what it is sent and answers 201 with `answer(request, stored)` (stored counts the
// stores so far, this one included), its first `lost` answers lost once the work is done (the connection
// closes). The fake answers a key it already answered with that answer, without storing again, so the count
// is what the service holds: a retry under the first key leaves it at one.
std::shared_ptr<int> storeLosingAnswers(FakeService& service, const QByteArray& method, const QString& pattern,
    std::function<QJsonObject(const RecordedRequest&, int)> answer, int lost = 1);

// The Idempotency-Key of each request, in order.
QList<QByteArray> idempotencyKeys(const std::vector<RecordedRequest>& requests);

} // namespace oravela::tests
