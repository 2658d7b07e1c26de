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
