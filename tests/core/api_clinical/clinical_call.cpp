/*
 * Runs client calls against a service that gives one answer for every path, and turns what it
 * received into text to compare. expectSent takes each row through sent, which resets the routes
 * and the recorded requests, makes the call and hands back the last request. The text helpers then
 * render both sides, so a mismatch prints readably.
 */
#include "clinical_call.h"

#include "core/api/request_failure.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace oravela::tests {

void ClinicalApiTest::answerAll(const FakeAnswer& answer)
{
    service().clearRoutes();
    service().on("*", "/v1/*", answer);
}

RecordedRequest ClinicalApiTest::sent(const ClinicalCall& call, const FakeAnswer& answer)
{
    answerAll(answer);
    service().clearRequests();
    try {
        // The request is already recorded when the answer turns out to have the wrong shape. Other
        // exceptions pass through to the test.
        call(api());
    } catch (const ResponseTypeError&) {
    }
    const auto request = service().lastRequest();
    if (!request) {
        ADD_FAILURE() << "no request was sent";
        return {};
    }
    return *request;
}

void ClinicalApiTest::expectSent(std::initializer_list<SentRequest> rows)
{
    for (const SentRequest& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordedRequest request = sent(row.call);
        EXPECT_EQ(request.method.toStdString(), row.verb.toStdString());
        EXPECT_EQ(request.rawPath.toStdString(), row.path.toStdString());
        EXPECT_EQ(queryText(request), row.query.toStdString());
        EXPECT_EQ(bodyText(request), row.body.isUndefined() ? std::string("<none>") : jsonText(row.body));
    }
}

std::string queryText(const RecordedRequest& request)
{
    QStringList pairs;
    for (const auto& [key, value] : request.queryItems())
        pairs.append(key + u'=' + value);
    return pairs.join(u'&').toStdString();
}

std::string jsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    // QJsonDocument takes only an object or an array as its root, so a bare value is wrapped: 5
    // gives [5].
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).toStdString();
}

std::string bodyText(const RecordedRequest& request)
{
    if (request.body.isEmpty())
        return "<none>";
    const QJsonValue json = request.json();
    return json.isUndefined() ? "<not json>" : jsonText(json);
}

} // namespace oravela::tests
