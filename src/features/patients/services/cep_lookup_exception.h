#pragma once

#include <QString>

#include <exception>
#include <string>

namespace oravela {

// A postcode lookup that found no address; the message is the user's text.
class CepLookupException : public std::exception
{
public:
    explicit CepLookupException(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toStdString())
    {
    }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

} // namespace oravela
