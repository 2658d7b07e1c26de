#pragma once

#include "core/api/api_request.h"
#include "core/diagnostics/user_facing_failure.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>
#include <string>

namespace oravela {

// Why a request did not give a usable answer. Thrown by the transport; the calling screen decides how to
// show it. Any non-2xx status lands in BadResponse.
class RequestFailure : public UserFacingFailure
{
public:
    enum class Kind {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancelled,
        ConnectionError,
        Other,
    };

    // `requestLeft`: the request had started to leave this computer when it failed.
    RequestFailure(Kind kind, ApiRequest request, QString rawText = {}, bool requestLeft = false);
    RequestFailure(ApiRequest request, int status, QJsonValue body, QByteArray rawBody);
    // Any kind with an answer's status (0: none); used to rebuild a failure from its printed form.
    RequestFailure(Kind kind, ApiRequest request, int status, QJsonValue body = QJsonValue::Undefined);

    Kind kind() const { return m_kind; }
    // 0 when the service did not answer.
    int status() const { return m_status; }
    bool hasResponse() const { return m_status != 0; }
    // The decoded answer body: a JSON value, or the raw text when it is not JSON; undefined without one.
    const QJsonValue& body() const { return m_body; }
    void setBody(QJsonValue body) { m_body = std::move(body); }
    const QByteArray& rawBody() const { return m_rawBody; }
    const ApiRequest& request() const { return m_request; }
    // The transport's own description (never shown to users as is).
    const QString& rawText() const { return m_rawText; }
    bool requestLeft() const { return m_requestLeft; }
    // A write that may have reached the service and got no answer (lost, cut, or past its time-out).
    bool outcomeUnknown() const override;
    // The request carried the session's token (a 401 then means the session itself was refused).
    bool wasAuthenticated() const;

    // The user-facing text of this failure.
    QString message() const;
    const char* what() const noexcept override;
    // As a screen's notice reads it: the service's message, else a text by kind and status.
    QString userText() const override;
    QString userText(const QString& fallback) const override;
    // The transport's raw description: "RequestFailure [<kind words>]: <details>". Never shown as is:
    // friendlyNoticeText turns it into a user text.
    QString describe() const;

    // The kind's name in the call log ("connectionTimeout", "receiveTimeout", ...).
    static QString kindName(Kind kind);
    // The kind in words, as describe() prints it ("connection timeout", "bad response", ...).
    static QString kindWords(Kind kind);
    static bool isTimeout(Kind kind);

private:
    Kind m_kind;
    ApiRequest m_request;
    int m_status = 0;
    QJsonValue m_body = QJsonValue::Undefined;
    QByteArray m_rawBody;
    QString m_rawText;
    bool m_requestLeft = false;
    mutable std::string m_what;
};

// A failure of a response of the wrong shape (a required list missing, an element that is not an object).
// Not a request failure: its text reaches the user unchanged.
class ResponseTypeError : public UserFacingFailure
{
public:
    explicit ResponseTypeError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    QString userText() const override;

private:
    QString m_message;
    std::string m_utf8;
};

// A write the service accepted (2xx) whose answer could not be read, or lacked the record it should hold:
// the work is probably done, and the screen cannot tell what came of it. Still a shape error to whoever
// reads shapes.
class UnconfirmedWrite : public ResponseTypeError
{
public:
    // `detail`: what was wrong with the answer, for logs only.
    explicit UnconfirmedWrite(QString detail);
    QString userText() const override;
    QString userText(const QString&) const override { return userText(); }
    bool outcomeUnknown() const override { return true; }
};

// A plain failure with a user-facing message (for example the bytes requests' text). A raw transport
// description inside it still reads as its user text.
class PlainFailure : public UserFacingFailure
{
public:
    explicit PlainFailure(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    QString userText() const override;

private:
    QString m_message;
    std::string m_utf8;
};

// Several writes sent one after another whose last answer was lost: the message tells the user what is
// stored and what may be, and it is the notice's text (unconfirmedText).
class PartlyUnconfirmedWrite : public PlainFailure
{
public:
    using PlainFailure::PlainFailure;
    bool outcomeUnknown() const override { return true; }
    QString unconfirmedText() const override { return message(); }
};

// The answer's status of a failed request; 0 when the service did not answer or the failure is another one.
int failureStatus(std::exception_ptr error);
// Whether the failure is a request's (an answer of the service, or none at all).
bool isRequestFailure(std::exception_ptr error);
// A failed request in the service's words, or in `context` + "." where it has none that fit; any other failure as
// `context` and its reason.
QString requestFailureNotice(const QString& context, std::exception_ptr error);
// The failed request's answer as a map (its "code", "message"); empty for any other failure.
QJsonObject failureBodyObject(std::exception_ptr error);

} // namespace oravela
