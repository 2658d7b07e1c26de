/*
 * Turns failed requests into the sentences users read. The functions look first for something the
 * service said that may be shown, and otherwise choose a fixed text by failure kind and HTTP
 * status. messageFromRequestError accepts a screen's fallback, friendlyRequestMessage does not,
 * and the two differ in order and wording. friendlyNoticeText works backwards from a failure
 * already turned into text, rebuilding kind and status so that messageFromRequestError can word
 * it. No state is kept beyond constant lists and patterns.
 */
#include "core/api/error_texts.h"

#include "core/api/request_failure.h"
#include "core/api/service_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace oravela {

namespace {

// The whole text must match, letter case included, so a longer sentence that merely contains
// "Server Error" is not treated as boilerplate.
bool isGenericServerText(const QString& text)
{
    static const QStringList generic { QStringLiteral("Server Error"), QStringLiteral("Internal Server Error"),
        QStringLiteral("Bad Gateway"), QStringLiteral("Service Unavailable"), QStringLiteral("Gateway Timeout") };
    return generic.contains(text);
}

bool isGenericValidationText(const QString& text)
{
    return text == u"The given data was invalid." || text == u"Os dados fornecidos são inválidos.";
}

// QJsonObject iterates in key order, so "first" means the lowest key, not the order the service
// wrote. With errors on "name" and "email", the one on "email" is tried first. Of a list just the
// first element is looked at; when it may not be shown, the search moves to the next field.
std::optional<QString> firstFieldError(const QJsonObject& errors)
{
    for (const QJsonValue& value : errors) {
        const QJsonArray list = value.toArray();
        const QString text
            = value.isArray() ? (list.isEmpty() ? QString() : list.first().toVariant().toString()) : value.toString();
        if (isPresentableServiceText(text))
            return text;
    }
    return std::nullopt;
}

// Reverses RequestFailure::kindWords by comparing the words with those of each listed kind. A kind
// missing from this list comes back as Other, so a new kind with its own text must be added here
// too.
RequestFailure::Kind kindFromWords(const QString& words)
{
    using Kind = RequestFailure::Kind;
    for (const Kind kind : { Kind::ConnectionTimeout, Kind::SendTimeout, Kind::ReceiveTimeout, Kind::BadResponse,
             Kind::ConnectionError }) {
        if (words == RequestFailure::kindWords(kind))
            return kind;
    }
    return Kind::Other;
}

bool mentionsMissingPdfPreview(const QString& text)
{
    return text.contains(u"POST method is not supported") && text.contains(u"preview-pdf");
}

// The "message" of a JSON object held in bytes, decoded strictly; nullopt when the bytes are not one.
std::optional<QJsonObject> strictJsonObject(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call. The decoding runs when the result becomes a QString, so hasError() must be asked
    // after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// A body that is not an object converts to an empty one, so it ends in the same empty string as a
// "message" that is absent or not text.
QString nonEmptyMessage(const QJsonValue& body)
{
    const QJsonValue message = body.toObject().value(u"message");
    return message.isString() ? message.toString() : QString();
}

// The "message" of an error body when it may be shown; empty otherwise.
QString presentableMessage(const QJsonValue& body)
{
    const QString message = nonEmptyMessage(body);
    return isPresentableServiceText(message) ? message : QString();
}

} // namespace

// Field errors come first because they say what to correct. A body with "The given data was
// invalid." and a presentable error on "email" gives the email text; without that error it gives
// nullopt, and the caller chooses its own text.
std::optional<QString> messageFromApiResponse(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue errors = object.value(u"errors");
    if (errors.isObject()) {
        if (auto first = firstFieldError(errors.toObject()))
            return first;
    }
    const QString text = presentableMessage(object);
    if (!text.isEmpty() && !isGenericServerText(text) && !isGenericValidationText(text))
        return text;
    return std::nullopt;
}

QString messageFromRequestError(const RequestFailure& failure, const std::optional<QString>& fallback)
{
    using Kind = RequestFailure::Kind;
    if (auto message = messageFromApiResponse(failure.body()))
        return *message;
    // Timeouts and connection errors are settled by kind before the status is read: a failure with
    // status 0 would otherwise reach the "below 500" branch and lose its cause.
    if (RequestFailure::isTimeout(failure.kind()))
        return ErrorTexts::apiSlow;
    if (failure.kind() == Kind::ConnectionError)
        return ErrorTexts::connectionFailed;
    switch (failure.status()) {
    case 401:
        // With a session, no screen's sentence fits: the session itself was refused.
        return failure.wasAuthenticated() ? ErrorTexts::sessionExpired
                                          : fallback.value_or(ErrorTexts::sessionExpiredShort);
    case 422:
        return fallback.value_or(ErrorTexts::checkData);
    case 403:
        return ErrorTexts::noPermission;
    case 404:
        return fallback.value_or(ErrorTexts::notFound);
    case 429:
        return ErrorTexts::tooManyAttempts;
    default:
        break;
    }
    // Takes the statuses without a case of their own: 409 gives the fallback or the general text,
    // while 503 passes on to the server-error text and ignores the fallback.
    if (failure.status() < 500)
        return fallback.value_or(ErrorTexts::couldNotComplete);
    return ErrorTexts::serverError;
}

// Rethrows the stored exception to recover its type. A null pointer, another exception type or a
// status other than 422 gives an empty map, so callers need not check first.
QHash<QString, QString> serviceFieldErrors(std::exception_ptr error)
{
    QHash<QString, QString> found;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QJsonObject errors = failure.body().toObject().value(u"errors").toObject();
        if (failure.status() != 422)
            return found;
        for (auto it = errors.begin(); it != errors.end(); ++it) {
            // Wrapping one field in its own object lets firstFieldError apply the same choice and
            // the same filter to that field alone.
            const QJsonObject one { { it.key(), it.value() } };
            if (const auto text = firstFieldError(one))
                found.insert(it.key(), *text);
        }
    } catch (...) {
    }
    return found;
}

QString friendlyRequestMessage(const RequestFailure& failure)
{
    using Kind = RequestFailure::Kind;
    const int status = failure.status();
    const QJsonValue& body = failure.body();
    const bool hasCode = body.isObject() && body.toObject().value(u"code").isString();
    // The service's own message is used for an answered call, but not on 401 or 404, which have
    // fixed texts. From 500 up it also needs a string "code": a 503 with "code" and a presentable
    // message shows that message, and without "code" it shows the server-error text.
    if (failure.hasResponse() && status != 401 && status != 404 && (status < 500 || hasCode)) {
        const QString message = presentableMessage(body);
        const bool rateLimitText = status == 429 && message.startsWith(u"Too Many");
        if (!rateLimitText && !message.trimmed().isEmpty())
            return message;
    }
    switch (status) {
    case 401:
        return ErrorTexts::sessionExpired;
    case 403:
        return ErrorTexts::forbidden;
    case 404:
        return ErrorTexts::notFound;
    case 422:
        return ErrorTexts::invalidFields;
    case 429:
        return ErrorTexts::tooManyAttempts;
    default:
        break;
    }
    if (status >= 500)
        return ErrorTexts::serverError;
    if (RequestFailure::isTimeout(failure.kind()) || failure.kind() == Kind::ConnectionError)
        return ErrorTexts::noConnection;
    return ErrorTexts::generic;
}

// Changes the failure in place, and only when "message" is one of the known boilerplate texts; a
// specific message and the other keys of the body survive. The body is edited as a copy, so
// setBody is what makes the change take effect.
void localizeServerErrorBody(RequestFailure& failure)
{
    if (failure.status() < 500 || !failure.body().isObject())
        return;
    QJsonObject body = failure.body().toObject();
    const QJsonValue message = body.value(u"message");
    if (!message.isString() || !isGenericServerText(message.toString()))
        return;
    body.insert(QStringLiteral("message"), ErrorTexts::serverError);
    failure.setBody(body);
}

QString friendlyNoticeText(const QString& text)
{
    // Group 1 holds the words between the brackets. The dot also matches line breaks, so a dump
    // over several lines is taken up to the end of the text.
    static const QRegularExpression dump(
        QStringLiteral("RequestFailure \\[([^\\]]*)\\]:?.*$"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression statusCode(QStringLiteral("status code of (\\d{3})"));
    const QRegularExpressionMatch match = dump.match(text);
    if (!match.hasMatch())
        return text;
    const QRegularExpressionMatch status = statusCode.match(match.captured(0));
    // The rebuilt failure carries just a kind and a status, 0 when the dump names none. "Falha.
    // RequestFailure [...]" with "status code of 503" and a kind that is neither timeout nor
    // connection error becomes "Falha. " plus the server-error text.
    const RequestFailure rebuilt(
        kindFromWords(match.captured(1)), ApiRequest {}, status.hasMatch() ? status.captured(1).toInt() : 0);
    const QString reason = messageFromRequestError(rebuilt);
    QString lead = text.left(match.capturedStart(0));
    while (!lead.isEmpty() && lead.back().isSpace())
        lead.chop(1);
    return lead.isEmpty() ? reason : lead + u' ' + reason;
}

QString friendlyPdfErrorMessage(const QString& text)
{
    return mentionsMissingPdfPreview(text) ? ErrorTexts::pdfUnavailable : text;
}

// Tries the raw bytes first, then the parsed body, then the status, and last the failure's own
// description. An object in the bytes without a usable message does not end the search.
QString messageFromBytesResponse(const RequestFailure& failure)
{
    if (failure.request().options.response == ResponseKind::Bytes && failure.hasResponse()) {
        if (const auto object = strictJsonObject(failure.rawBody())) {
            const QString message = nonEmptyMessage(*object);
            if (!message.isEmpty())
                return friendlyPdfErrorMessage(message);
        } else if (mentionsMissingPdfPreview(QString::fromUtf8(failure.rawBody()))) {
            return ErrorTexts::pdfUnavailable;
        }
    }
    const QJsonValue& body = failure.body();
    const QString text = body.isString() ? body.toString() : nonEmptyMessage(body);
    if (!text.isEmpty())
        return friendlyPdfErrorMessage(text);
    if (failure.status() == 404)
        return ErrorTexts::pdfUnavailable;
    // The transport's own description stays, so a notice still names the cause (a time-out, a missing
    // connection, a server error, a refusal): friendlyNoticeText words it.
    const QString described = failure.describe();
    return described.isEmpty() ? ErrorTexts::pdfFailed : described;
}

} // namespace oravela
