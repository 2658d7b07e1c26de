#include "endpoint_cases.h"

#include "core/api/request_failure.h"

#include "wait_for.h"

#include <QJsonDocument>
#include <QStringList>

#include <exception>
#include <gtest/gtest.h>

namespace oravela::tests {

Outcome returns(const QJsonValue& value) { return { Outcome::Kind::value, value }; }

Outcome succeeds() { return { Outcome::Kind::success }; }

Outcome failsWithShapeError() { return { Outcome::Kind::shapeError }; }

Outcome failsPlainly(std::optional<QString> message)
{
    return { Outcome::Kind::plainFailure, QJsonValue(), 0, std::move(message) };
}

Outcome failsWithStatus(int status) { return { Outcome::Kind::requestFailure, QJsonValue(), status }; }

std::string jsonText(const QJsonValue& value)
{
    if (value.isUndefined())
        return "(undefined)";
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    const std::string wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact).toStdString();
    return wrapped.substr(1, wrapped.size() - 2);
}

std::string queryText(const RecordedRequest& request)
{
    QStringList pairs;
    for (const auto& [key, value] : request.queryItems())
        pairs.append(key + u'=' + value);
    return pairs.join(u'&').toStdString();
}

std::optional<std::string> ExpectedBody::canonical() const
{
    if (m_text) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(m_text, &error);
        if (document.isNull())
            return "(the row's JSON does not parse: " + error.errorString().toStdString() + ") " + m_text;
        return document.toJson(QJsonDocument::Compact).toStdString();
    }
    if (m_value.isUndefined())
        return std::nullopt;
    return jsonText(m_value);
}

namespace {

std::string describe(const std::optional<QJsonValue>& value, const std::exception_ptr& error)
{
    if (!error)
        return "the value " + jsonText(value.value_or(QJsonValue::Undefined));
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return "a request failure with status " + std::to_string(failure.status()) + ": "
            + failure.message().toStdString();
    } catch (const ResponseTypeError& failure) {
        return "a shape error: " + failure.message().toStdString();
    } catch (const PlainFailure& failure) {
        return "a plain failure: " + failure.message().toStdString();
    } catch (const std::exception& failure) {
        return std::string("an error: ") + failure.what();
    } catch (...) {
        return "an unknown error";
    }
}

void expectOutcome(const Outcome& expected, const std::optional<QJsonValue>& value, const std::exception_ptr& error)
{
    using Kind = Outcome::Kind;
    switch (expected.kind) {
    case Kind::unchecked:
        return;
    case Kind::value:
        if (error) {
            ADD_FAILURE() << "ended with " << describe(value, error);
            return;
        }
        EXPECT_EQ(jsonText(*value), jsonText(expected.value));
        return;
    case Kind::success:
        if (error)
            ADD_FAILURE() << "ended with " << describe(value, error);
        return;
    default:
        break;
    }
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ResponseTypeError&) {
        if (expected.kind == Kind::shapeError)
            return;
    } catch (const PlainFailure& failure) {
        if (expected.kind == Kind::plainFailure) {
            if (expected.message) {
                EXPECT_EQ(failure.message().toStdString(), expected.message->toStdString());
            }
            return;
        }
    } catch (const RequestFailure& failure) {
        if (expected.kind == Kind::requestFailure) {
            EXPECT_EQ(failure.status(), expected.status);
            return;
        }
    } catch (...) {
    }
    ADD_FAILURE() << "ended with " << describe(value, error) << ", not the failure expected";
}

void expectRequest(const EndpointCase& row, const RecordedRequest& request)
{
    EXPECT_EQ(request.method.toStdString(), row.verb);
    EXPECT_EQ(request.rawPath.toStdString(), row.path ? row.path : "");
    EXPECT_EQ(queryText(request), row.query);
    const std::optional<std::string> body = row.body.canonical();
    if (!body) {
        EXPECT_EQ(request.body.toStdString(), "") << "a request without a body";
        return;
    }
    const QJsonValue sent = request.json();
    EXPECT_EQ(sent.isUndefined() ? "(not JSON) " + request.body.toStdString() : jsonText(sent), *body);
}

} // namespace

void ApiTest::answerAll(const FakeAnswer& answer)
{
    service().clearRoutes();
    service().on("*", QStringLiteral("/v1/*"), answer);
}

CallOptions optionsSentBy(EndpointCall call, const ApiAreas& api)
{
    try {
        waitForTask(call(api));
    } catch (const RequestFailure& failure) {
        return failure.request().options;
    } catch (const PlainFailure&) {
        ADD_FAILURE() << "a bytes call turned its failure into text: use a JSON call here";
        return {};
    }
    ADD_FAILURE() << "the call did not fail";
    return {};
}

RecordedRequest ApiTest::sent(EndpointCall call, const FakeAnswer& answer)
{
    service().clearRequests();
    answerAll(answer);
    try {
        waitForTask(call(api()));
    } catch (const WaitTimeout&) {
        throw;
    } catch (...) {
    }
    const std::optional<RecordedRequest> request = service().lastRequest();
    if (!request) {
        ADD_FAILURE() << "the call sent no request";
        return {};
    }
    return *request;
}

void ApiTest::expectCase(const EndpointCase& row)
{
    SCOPED_TRACE(row.name);
    if (!row.verb && row.gives.kind == Outcome::Kind::unchecked) {
        ADD_FAILURE() << "the row checks neither the request nor the result";
        return;
    }
    service().clearRequests();
    answerAll(row.answer.value_or(FakeAnswer::json(QJsonObject {})));
    std::optional<QJsonValue> value;
    std::exception_ptr error;
    try {
        value = waitForTask(row.call(api()));
    } catch (const WaitTimeout&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (row.verb) {
        const std::optional<RecordedRequest> request = service().lastRequest();
        if (request)
            expectRequest(row, *request);
        else
            ADD_FAILURE() << "the call sent no request; it ended with " << describe(value, error);
    }
    expectOutcome(row.gives, value, error);
}

void ApiTest::expectCases(std::span<const EndpointCase> rows)
{
    for (const EndpointCase& row : rows)
        expectCase(row);
}

} // namespace oravela::tests
