/*
 * Builds the failures that API calls throw and turns them into log names, printed descriptions and
 * user texts. The constructors fix kind, status and body; the status, 0 without an answer, decides
 * hasResponse() and through it outcomeUnknown() and describe(). User texts come from shared
 * message helpers, or are fixed where an answer was unreadable or a write unconfirmed. The free
 * functions at the end rethrow an exception_ptr to find out which failure it holds.
 */
#include "core/api/request_failure.h"

#include "core/api/error_texts.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"

#include <iterator>

namespace oravela {

// Leaves the status at 0 and the body undefined, so a write built here with `requestLeft` set
// counts as unknown unless it was cancelled.
RequestFailure::RequestFailure(Kind kind, ApiRequest request, QString rawText, bool requestLeft)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_rawText(std::move(rawText))
    , m_requestLeft(requestLeft)
{
}

// m_requestLeft keeps its default false: with a non-zero status outcomeUnknown() is false whatever
// it holds.
RequestFailure::RequestFailure(ApiRequest request, int status, QJsonValue body, QByteArray rawBody)
    : m_kind(Kind::BadResponse)
    , m_request(std::move(request))
    , m_status(status)
    , m_body(std::move(body))
    , m_rawBody(std::move(rawBody))
{
}

RequestFailure::RequestFailure(Kind kind, ApiRequest request, int status, QJsonValue body)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_status(status)
    , m_body(std::move(body))
{
}

namespace {

struct KindText
{
    RequestFailure::Kind kind;
    const char16_t* name; // in the call log
    const char16_t* words; // in a printed failure
};

// Other has to stay the last row: textOf() falls back to that row for a kind it does not find.
constexpr KindText kindTexts[] = {
    { RequestFailure::Kind::ConnectionTimeout, u"connectionTimeout", u"connection timeout" },
    { RequestFailure::Kind::SendTimeout, u"sendTimeout", u"send timeout" },
    { RequestFailure::Kind::ReceiveTimeout, u"receiveTimeout", u"receive timeout" },
    { RequestFailure::Kind::BadCertificate, u"badCertificate", u"bad certificate" },
    { RequestFailure::Kind::BadResponse, u"badResponse", u"bad response" },
    { RequestFailure::Kind::Cancelled, u"cancel", u"request cancelled" },
    { RequestFailure::Kind::ConnectionError, u"connectionError", u"connection error" },
    { RequestFailure::Kind::Other, u"unknown", u"unknown" },
};

const KindText& textOf(RequestFailure::Kind kind)
{
    for (const KindText& text : kindTexts) {
        if (text.kind == kind)
            return text;
    }
    return kindTexts[std::size(kindTexts) - 1];
}

} // namespace

QString RequestFailure::kindName(Kind kind) { return QString::fromUtf16(textOf(kind).name); }

QString RequestFailure::kindWords(Kind kind) { return QString::fromUtf16(textOf(kind).words); }

bool RequestFailure::isTimeout(Kind kind)
{
    return kind == Kind::ConnectionTimeout || kind == Kind::SendTimeout || kind == Kind::ReceiveTimeout;
}

// A write that left and then passed its receive time-out gives true; the same write answered with
// status 500 gives false, because the service has replied.
bool RequestFailure::outcomeUnknown() const
{
    // A write refused on purpose by our own side (an owner that went away) is not reported as unknown: nobody
    // is left to show it to.
    return isWriteVerb(m_request.verb) && !hasResponse() && m_requestLeft && m_kind != Kind::Cancelled;
}

// A request on another channel gives false even when it carries a Bearer header.
bool RequestFailure::wasAuthenticated() const
{
    return m_request.channel == ApiChannel::Main && m_request.header("Authorization").startsWith("Bearer ");
}

// A status wins over the raw text: BadResponse with 503 prints "RequestFailure [bad response]: The
// request returned a status code of 503."
QString RequestFailure::describe() const
{
    QString text = QStringLiteral("RequestFailure [") + kindWords(m_kind) + QStringLiteral("]: ");
    if (hasResponse())
        return text + QStringLiteral("The request returned a status code of %1.").arg(m_status);
    return text + (m_rawText.isEmpty() ? QStringLiteral("The request ended without an answer.") : m_rawText);
}

QString RequestFailure::message() const { return friendlyRequestMessage(*this); }

const char* RequestFailure::what() const noexcept
{
    // Kept in a member because the returned pointer must outlive this call; the next call to
    // what() overwrites the text it points to.
    m_what = message().toStdString();
    return m_what.c_str();
}

QString RequestFailure::userText() const { return messageFromRequestError(*this); }

QString RequestFailure::userText(const QString& fallback) const { return messageFromRequestError(*this, fallback); }

// m_utf8 is made from m_message, not from the parameter, which has been moved from by then; this
// relies on m_message being declared first.
ResponseTypeError::ResponseTypeError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

// The shape's details name the program's own keys; users only learn that the answer was unreadable.
QString ResponseTypeError::userText() const { return ErrorTexts::unreadableAnswer; }

UnconfirmedWrite::UnconfirmedWrite(QString detail)
    : ResponseTypeError(std::move(detail))
{
}

QString UnconfirmedWrite::userText() const { return ErrorTexts::unconfirmed; }

PlainFailure::PlainFailure(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

QString PlainFailure::userText() const { return friendlyNoticeText(m_message); }

// `error` must hold an exception, since rethrowing a null exception_ptr is undefined; the same
// goes for isRequestFailure() and failureBodyObject().
int failureStatus(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.status();
    } catch (...) {
        return 0;
    }
}

bool isRequestFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString requestFailureNotice(const QString& context, std::exception_ptr error)
{
    // The unknown outcome is tested first because a lost write is a RequestFailure too and would
    // otherwise be worded like a definite refusal.
    if (!isOutcomeUnknown(error) && isRequestFailure(error))
        return messageFromError(error, context + u'.');
    return errorNotice(context, error);
}

QJsonObject failureBodyObject(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        // toObject() gives an empty object for a text or undefined body, so callers can look up
        // keys without checking the shape.
        return failure.body().toObject();
    } catch (...) {
        return {};
    }
}

} // namespace oravela
