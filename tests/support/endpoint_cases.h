#pragma once

#include "core/api/call_options.h"

#include "api_areas.h"
#include "fake_service.h"
#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace oravela::tests {

namespace detail {
template <typename T> struct IsOptional : std::false_type
{
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template <typename T> struct IsList : std::false_type
{
};
template <typename T> struct IsList<QList<T>> : std::true_type
{
};
} // namespace detail

// A call's value as JSON, so that results of every type compare in one table: lists and maps as they are,
// texts, numbers and flags as JSON scalars, bytes as UTF-8 text, an empty optional as null. A type without
// a JSON face (a struct) gives undefined: its rows check success or failure only.
template <typename T> QJsonValue resultJson(const T& value)
{
    if constexpr (std::is_same_v<T, QByteArray>) {
        return QString::fromUtf8(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? resultJson(*value) : QJsonValue(QJsonValue::Null);
    } else if constexpr (detail::IsList<T>::value) {
        QJsonArray array;
        for (const auto& item : value)
            array.append(resultJson(item));
        return array;
    } else if constexpr (std::is_constructible_v<QJsonValue, const T&> && !std::is_pointer_v<T>) {
        return QJsonValue(value);
    } else {
        return QJsonValue(QJsonValue::Undefined);
    }
}

using EndpointTask = QCoro::Task<QJsonValue>;

// The task of an endpoint call with its value as JSON (null for a call without a value).
template <typename T> EndpointTask result(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return QJsonValue(QJsonValue::Null);
    } else {
        const T value = co_await std::move(task);
        co_return resultJson(value);
    }
}

using Api = const ApiAreas&;
// One call of a row, a lambda without captures: `[](Api api) { return result(api.rooms().getRooms()); }`.
// Inputs a call needs that take more than an expression live at file scope.
using EndpointCall = EndpointTask (*)(Api);

// What a call must end with.
struct Outcome
{
    enum class Kind { unchecked, value, success, shapeError, plainFailure, requestFailure };
    Kind kind = Kind::unchecked;
    QJsonValue value = {}; // value: the result, as resultJson gives it
    int status = 0; // requestFailure: the status
    std::optional<QString> message = {}; // plainFailure: the text, when it matters
};
Outcome returns(const QJsonValue& value);
// Ends with any value.
Outcome succeeds();
// A ResponseTypeError: the answer lacks the shape the call reads.
Outcome failsWithShapeError();
// A PlainFailure, with this text when one is given.
Outcome failsPlainly(std::optional<QString> message = std::nullopt);
// A RequestFailure with this status.
Outcome failsWithStatus(int status);

// A JSON body as expected on the wire: a value, JSON text, or none for a request without a body.
class ExpectedBody
{
public:
    ExpectedBody() = default;
    ExpectedBody(const QJsonValue& value)
        : m_value(value)
    {
    }
    ExpectedBody(const QJsonObject& value)
        : m_value(value)
    {
    }
    ExpectedBody(const QJsonArray& value)
        : m_value(value)
    {
    }
    ExpectedBody(const char* text)
        : m_text(text)
    {
    }
    // Compact JSON with sorted keys; nullopt for no body.
    std::optional<std::string> canonical() const;

private:
    QJsonValue m_value = QJsonValue::Undefined;
    const char* m_text = nullptr;
};

// One row of an endpoint table: a call, the request the service must receive, and what the call makes of
// the service's answer. A row without a verb does not look at the request; a row without an outcome does
// not look at the result (a request row: a failure caused by the answer does not matter).
struct EndpointCase
{
    const char* name;
    EndpointCall call;
    const char* verb = nullptr;
    const char* path = nullptr; // as sent, percent-encoded
    const char* query = ""; // decoded "key=value&key=value", in the order sent
    ExpectedBody body = {};
    std::optional<FakeAnswer> answer = {}; // none: an empty JSON map
    Outcome gives = {};
};

// Endpoint methods against the fake service: `api()` reaches every area, `expectCases` runs a table.
class ApiTest : public ServiceTest
{
protected:
    ApiAreas api() { return ApiAreas(scope()); }

    // Every path under /v1/ answers `answer` from now on (routes declared before are dropped).
    void answerAll(const FakeAnswer& answer);
    // Runs `call` against `answer` and answers the last request it sent; a failure of the call is ignored,
    // a call that sends nothing fails the test.
    RecordedRequest sent(EndpointCall call, const FakeAnswer& answer = FakeAnswer::json(QJsonObject {}));
    void expectCase(const EndpointCase& row);
    void expectCases(std::span<const EndpointCase> rows);
    void expectCases(std::initializer_list<EndpointCase> rows) { expectCases(std::span(rows.begin(), rows.size())); }
};

// The options a call was sent with, read from its failure: answer every request with a failure first (a
// bytes call that turns its failure into text cannot tell them).
CallOptions optionsSentBy(EndpointCall call, const ApiAreas& api);

// The decoded query as "key=value&key=value", in the order sent.
std::string queryText(const RecordedRequest& request);
// Compact JSON with sorted keys; "(undefined)" for undefined.
std::string jsonText(const QJsonValue& value);

} // namespace oravela::tests
