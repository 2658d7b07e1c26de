/*
 * Turns a failed request into the text a user sees, and answers whether the service replied and
 * with which status. Each function first unwraps the exception pointer to a RequestFailure;
 * another kind of exception, or none, gives the fallback or false. The text functions differ in
 * how they treat a lost answer and a field error without a message.
 */
#include "features/time_clock/models/time_clock_error_text.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"

#include <QJsonArray>
#include <QJsonObject>

namespace oravela {

namespace {

// The result points into the exception object, so each caller declares `keep` beside it and holds
// it while reading the failure. A null `error` throws nothing and gives nullptr.
const RequestFailure* requestFailureOf(std::exception_ptr error, std::exception_ptr& keep)
{
    keep = error;
    try {
        if (keep)
            std::rethrow_exception(keep);
    } catch (const RequestFailure& failure) {
        return &failure;
    } catch (...) {
    }
    return nullptr;
}

// QJsonObject keeps its keys sorted, so the first field is the alphabetical one: "address" comes
// before "name" whatever order was sent. If that field has no list or an empty one, the later
// fields are not tried.
std::optional<QString> firstFieldError(const QJsonObject& body)
{
    const QJsonObject errors = body.value(u"errors").toObject();
    if (errors.isEmpty())
        return std::nullopt;
    const QJsonArray first = errors.begin().value().toArray();
    if (first.isEmpty())
        return std::nullopt;
    const QJsonValue message = first.first();
    const QString text = message.isString() ? message.toString() : message.toVariant().toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

QString timeClockErrorText(std::exception_ptr error, const QString& fallback)
{
    std::exception_ptr keep;
    const RequestFailure* failure = requestFailureOf(error, keep);
    if (!failure || !failure->hasResponse() || !failure->body().isObject())
        return fallback;
    const QJsonObject body = failure->body().toObject();
    if (const std::optional<QString> field = firstFieldError(body))
        return *field;
    const QJsonValue message = body.value(u"message");
    return message.isString() ? message.toString() : fallback;
}

// The lost answer is checked first, as the fallback would read as a definite failure.
QString timeClockWriteErrorText(std::exception_ptr error, const QString& fallback)
{
    return isOutcomeUnknown(error) ? unconfirmedSaveText(error) : timeClockErrorText(error, fallback);
}

QString timeClockSettingErrorText(std::exception_ptr error, const QString& fallback)
{
    std::exception_ptr keep;
    const RequestFailure* failure = requestFailureOf(error, keep);
    if (!failure || !failure->hasResponse() || !failure->body().isObject())
        return fallback;
    const QJsonObject body = failure->body().toObject();
    // For `errors` {"rep_pis": "x"} with a `message`, timeClockErrorText shows the message, while
    // this gives the fallback because the field holds no list.
    if (!body.value(u"errors").toObject().isEmpty())
        return firstFieldError(body).value_or(fallback);
    const QJsonValue message = body.value(u"message");
    return message.isString() ? message.toString() : fallback;
}

// A cancelled request has no answer either but does not count here.
bool timeClockFailedWithoutAnswer(std::exception_ptr error)
{
    std::exception_ptr keep;
    const RequestFailure* failure = requestFailureOf(error, keep);
    return failure && !failure->hasResponse() && failure->kind() != RequestFailure::Kind::Cancelled;
}

bool timeClockFailedWithStatus(std::exception_ptr error, int status)
{
    std::exception_ptr keep;
    const RequestFailure* failure = requestFailureOf(error, keep);
    return failure && failure->status() == status;
}

} // namespace oravela
