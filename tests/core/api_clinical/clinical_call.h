#pragma once

#include "api_areas.h"
#include "fake_service.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

namespace oravela::tests {

using ClinicalCall = std::function<void(const ApiAreas&)>;

// Runs an endpoint task to its end and drops its value.
template <typename T> void finish(QCoro::Task<T> task) { (void)waitForTask(std::move(task)); }

// One table row: `CALL(appointments().getAppointment("7"))` calls the method on the test's client.
#define CALL(expr) [](const ApiAreas& api) { finish(api.expr); }

// What one call must send: verb, encoded path, decoded query as "k=v&k=v" (in order), JSON body
// (undefined: no body at all).
struct SentRequest
{
    const char* name;
    ClinicalCall call;
    QByteArray verb;
    QString path;
    QString query;
    QJsonValue body = QJsonValue::Undefined;
};

class ClinicalApiTest : public ServiceTest
{
protected:
    ApiAreas api() { return ApiAreas(scope()); }

    // Runs `call` against one answer for every path and returns what the service received. A shape error
    // caused by that answer is ignored: only the request matters here.
    RecordedRequest sent(const ClinicalCall& call, const FakeAnswer& answer = FakeAnswer::json(QJsonObject {}));
    void expectSent(std::initializer_list<SentRequest> rows);
    // Answers every path with `answer`.
    void answerAll(const FakeAnswer& answer);
};

std::string queryText(const RecordedRequest& request);
// Compact JSON of the body, "<none>" without one.
std::string bodyText(const RecordedRequest& request);
std::string jsonText(const QJsonValue& value);

} // namespace oravela::tests
