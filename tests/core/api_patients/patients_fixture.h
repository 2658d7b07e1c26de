#pragma once

#include "core/api/request_failure.h"

#include "api_areas.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <string>

namespace oravela::tests {

// One call of the client; its result is not looked at.
using PatientCall = std::function<void(const ApiAreas&)>;

// Runs the task to its end; a reply of the wrong shape does not matter where only the request is checked.
template <typename T> void finish(QCoro::Task<T> task)
{
    try {
        waitForTask(std::move(task));
    } catch (const ResponseTypeError&) {
    }
}

#define CALL(expression) [](const ApiAreas& api) { finish(api.expression); }

// A JSON text in one canonical form (keys sorted, no spaces), so bodies compare as text.
inline std::string canonicalJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isNull() ? text.toStdString() : document.toJson(QJsonDocument::Compact).toStdString();
}

// The decoded query as "key=value&key=value", in the order sent.
inline std::string queryText(const RecordedRequest& request)
{
    QStringList pairs;
    for (const auto& [key, value] : request.queryItems())
        pairs.append(key + u'=' + value);
    return pairs.join(u'&').toStdString();
}

// What one call must send. `body` is JSON text, or null for a request without a body.
struct ExpectedRequest
{
    const char* what;
    PatientCall call;
    const char* verb;
    const char* path;
    const char* query = "";
    const char* body = nullptr;
};

class PatientApiTest : public ServiceTest
{
protected:
    ApiAreas api() { return ApiAreas(scope()); }

    // Every path under /v1/ answers `answer` from now on.
    void answerAll(FakeAnswer answer) { service().replace("*", "/v1/*", std::move(answer)); }

    // Runs `call` against `answer`; returns the request the service received.
    RecordedRequest sent(const PatientCall& call, FakeAnswer answer = FakeAnswer::json(QJsonObject {}))
    {
        service().clearRequests();
        answerAll(std::move(answer));
        call(api());
        return service().lastRequest().value_or(RecordedRequest {});
    }

    void checkRequests(std::initializer_list<ExpectedRequest> cases)
    {
        for (const ExpectedRequest& expected : cases) {
            SCOPED_TRACE(expected.what);
            const RecordedRequest request = sent(expected.call);
            EXPECT_EQ(request.method.toStdString(), expected.verb);
            EXPECT_EQ(request.path.toStdString(), expected.path);
            EXPECT_EQ(queryText(request), expected.query);
            if (expected.body)
                EXPECT_EQ(canonicalJson(request.body), canonicalJson(expected.body));
            else
                EXPECT_EQ(request.body.toStdString(), "");
        }
    }
};

} // namespace oravela::tests
