#include "lost_answers.h"

namespace oravela::tests {

std::shared_ptr<int> storeLosingAnswers(FakeService& service, const QByteArray& method, const QString& pattern,
    std::function<QJsonObject(const RecordedRequest&, int)> answer, int lost)
{
    auto stored = std::make_shared<int>(0);
    service.replace(method, pattern, [stored, answer = std::move(answer)](const RecordedRequest& request) {
        ++*stored;
        return FakeAnswer::json(answer(request, *stored), 201);
    });
    service.injectFault(method, pattern, FakeFault { FakeFault::Kind::dropAfterWork }, lost);
    return stored;
}

QList<QByteArray> idempotencyKeys(const std::vector<RecordedRequest>& requests)
{
    QList<QByteArray> keys;
    for (const RecordedRequest& request : requests)
        keys.append(request.header("Idempotency-Key"));
    return keys;
}

} // namespace oravela::tests
