#pragma once

#include "fake_service.h"

#include <QJsonObject>
#include <QList>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace oravela::tests {

// A create route that stores what it is sent and answers 201 with `answer(request, stored)` (stored counts the
// stores so far, this one included), its first `lost` answers lost once the work is done (the connection
// closes). The fake answers a key it already answered with that answer, without storing again, so the count
// is what the service holds: a retry under the first key leaves it at one.
std::shared_ptr<int> storeLosingAnswers(FakeService& service, const QByteArray& method, const QString& pattern,
    std::function<QJsonObject(const RecordedRequest&, int)> answer, int lost = 1);

// A write route whose first answer is lost before any work (the connection closes) and whose later requests
// answer {}, so a screen keeps offering the same press. The count of requests it took.
std::shared_ptr<int> loseFirstAnswerBeforeWork(FakeService& service, const QByteArray& method, const QString& path);

// A screen's write as a test presses it: what it is, where it goes and the press (false when it could not).
struct PressedWrite
{
    const char* name;
    QByteArray method;
    QString path;
    std::function<bool()> press;
};

// Three sends of one write: the second (the retry after a lost answer) under the first's key, the third
// (pressed after a definite answer) under a new one.
::testing::AssertionResult retriedUnderFirstKeyThenRenewed(const QList<QByteArray>& keys);

// The Idempotency-Key of each request, in order.
QList<QByteArray> idempotencyKeys(const std::vector<RecordedRequest>& requests);

} // namespace oravela::tests
