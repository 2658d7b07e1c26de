#pragma once

#include "api_areas.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace oravela::tests {

// An answer that satisfies every result shape of the settings endpoints, so that a table of calls can
// share one catch-all route.
inline QJsonObject answerForAnyShape()
{
    QJsonObject body;
    for (const char* list :
        { "procedures", "supplies", "flows", "categories", "rooms", "professionals", "history", "insurers", "prices",
            "templates", "tags", "prompts", "api_keys", "webhooks", "events", "deliveries", "integrations", "slots" })
        body.insert(QString::fromLatin1(list), QJsonArray());
    for (const char* map : { "procedure", "flow", "category", "config", "room", "professional", "settings", "insurer",
             "price", "template", "tag", "prompt", "file" })
        body.insert(QString::fromLatin1(map), QJsonObject { { "id", 1 } });
    body.insert("activation_code", "ABC-123");
    body.insert("deleted", 0);
    return body;
}

// One call of the client, made against whatever the service answers.
using SettingsCall = std::function<void(const ApiAreas&)>;

class SettingsApiTest : public ServiceTest
{
protected:
    ApiAreas api() { return ApiAreas(scope()); }

    // Answers every request under /v1/ with `answer`.
    void answerAll(FakeAnswer answer) { service().replace("*", "/v1/*", std::move(answer)); }

    // Runs `call` against `answer` and returns the request the service received.
    RecordedRequest sent(const SettingsCall& call, const QJsonValue& answer = answerForAnyShape())
    {
        service().clearRequests();
        answerAll(FakeAnswer::json(answer));
        call(api());
        return service().lastRequest().value_or(RecordedRequest {});
    }
};

} // namespace oravela::tests
