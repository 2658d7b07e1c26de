#include "core/api/request_failure.h"

#include "core/api/error_texts.h"

namespace oravela {

RequestFailure::RequestFailure(Kind kind, ApiRequest request, QString rawText)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_rawText(std::move(rawText))
{
}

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

QString RequestFailure::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case Kind::SendTimeout:
        return QStringLiteral("sendTimeout");
    case Kind::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case Kind::BadCertificate:
        return QStringLiteral("badCertificate");
    case Kind::BadResponse:
        return QStringLiteral("badResponse");
    case Kind::Cancelled:
        return QStringLiteral("cancel");
    case Kind::ConnectionError:
        return QStringLiteral("connectionError");
    case Kind::Other:
        break;
    }
    return QStringLiteral("unknown");
}

QString RequestFailure::kindWords(Kind kind)
{
    switch (kind) {
    case Kind::ConnectionTimeout:
        return QStringLiteral("connection timeout");
    case Kind::SendTimeout:
        return QStringLiteral("send timeout");
    case Kind::ReceiveTimeout:
        return QStringLiteral("receive timeout");
    case Kind::BadCertificate:
        return QStringLiteral("bad certificate");
    case Kind::BadResponse:
        return QStringLiteral("bad response");
    case Kind::Cancelled:
        return QStringLiteral("request cancelled");
    case Kind::ConnectionError:
        return QStringLiteral("connection error");
    case Kind::Other:
        break;
    }
    return QStringLiteral("unknown");
}

bool RequestFailure::isTimeout(Kind kind)
{
    return kind == Kind::ConnectionTimeout || kind == Kind::SendTimeout || kind == Kind::ReceiveTimeout;
}

QString RequestFailure::describe() const
{
    QString text = QStringLiteral("RequestFailure [") + kindWords(m_kind) + QStringLiteral("]: ");
    if (hasResponse())
        return text + QStringLiteral("The request returned a status code of %1.").arg(m_status);
    return text + (m_rawText.isEmpty() ? QStringLiteral("The request ended without an answer.") : m_rawText);
}

QString RequestFailure::message() const
{
    return friendlyRequestMessage(*this);
}

const char* RequestFailure::what() const noexcept
{
    m_what = message().toStdString();
    return m_what.c_str();
}

ResponseTypeError::ResponseTypeError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

PlainFailure::PlainFailure(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}

} // namespace oravela
