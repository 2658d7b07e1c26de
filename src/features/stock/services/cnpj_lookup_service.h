#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"
#include "features/stock/models/cnpj_lookup_result.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <exception>
#include <string>

namespace oravela {

// A CNPJ lookup that gave no company; the message is the user's text.
class CnpjLookupException : public std::exception
{
public:
    explicit CnpjLookupException(QString message)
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

// The public company registry, reached without the clinic's session headers and outside the call log.
class CnpjLookupService final
{
public:
    // A base that is neither https nor the loopback is never called: every lookup then fails.
    CnpjLookupService(HttpClient& http, QUrl base);

    // The public registry, or the development service's stand-in when the build asks for it.
    static QUrl configuredBase();

    // The company of a CNPJ as typed (its digits); fails with CnpjLookupException.
    QCoro::Task<CnpjLookupResult> lookup(QString cnpj) const;

private:
    ApiCaller m_api;
    QUrl m_base;
};

extern const Provider<CnpjLookupService> cnpjLookupServiceProvider;

// The lookup of the scope's service.
QCoro::Task<CnpjLookupResult> lookupCnpj(QString cnpj);

} // namespace oravela
