/*
 * Replaces routes of the fake service with ones that count their calls and lose answers, and
 * checks the idempotency keys the requests carried. Each count is shared with its route's handler,
 * so it keeps rising after the function returns and the test can read it later.
 */
#include "lost_answers.h"

namespace oravela::tests {

std::shared_ptr<int> storeLosingAnswers(FakeService& service, const QByteArray& method, const QString& pattern,
    std::function<QJsonObject(const RecordedRequest&, int)> answer, int lost)
{
    auto stored = std::make_shared<int>(0);
    service.replace(method, pattern, [stored, answer = std::move(answer)](const RecordedRequest& request) {
        // Counted before answering, so the first store is answered with 1.
        ++*stored;
        return FakeAnswer::json(answer(request, *stored), 201);
    });
    service.injectFault(method, pattern, FakeFault { FakeFault::Kind::dropAfterWork }, lost);
    return stored;
}

std::shared_ptr<int> loseFirstAnswerBeforeWork(FakeService& service, const QByteArray& method, const QString& path)
{
    auto calls = std::make_shared<int>(0);
    service.replace(method, path, [calls](const RecordedRequest&) {
        // Only the call that brings the count to 1 is dropped; from the second on the answer is
        // {}.
        return ++*calls == 1 ? FakeAnswer::dropped() : FakeAnswer::json(QJsonObject {});
    });
    return calls;
}

::testing::AssertionResult retriedUnderFirstKeyThenRenewed(const QList<QByteArray>& keys)
{
    if (keys.size() != 3)
        return ::testing::AssertionFailure() << keys.size() << " sends, not 3";
    // Two empty keys would pass as equal below, so a missing key is told first.
    if (keys[0].isEmpty())
        return ::testing::AssertionFailure() << "no key";
    if (keys[1] != keys[0])
        return ::testing::AssertionFailure() << "the retry after the lost answer drew a new key";
    if (keys[2] == keys[1])
        return ::testing::AssertionFailure() << "the press after the answer kept the old key";
    return ::testing::AssertionSuccess();
}

QList<QByteArray> idempotencyKeys(const std::vector<RecordedRequest>& requests)
{
    QList<QByteArray> keys;
    for (const RecordedRequest& request : requests)
        keys.append(request.header("Idempotency-Key"));
    return keys;
}

} // namespace oravela::tests
