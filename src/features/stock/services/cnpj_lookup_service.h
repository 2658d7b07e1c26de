#pragma once

#include "core/api/api_caller.h"
#include "core/diagnostics/user_facing_failure.h"
#include "core/state/provider.h"
#include "features/stock/models/cnpj_lookup_result.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace oravela {

// A CNPJ lookup that gave no company; its text is the user's.
class CnpjLookupException : public UserFacingFailure
{
public:
    explicit CnpjLookupException(QString message)
        : m_message(std::move(message))
    {
    }
    const QString& message() const { return m_message; }
    QString userText() const override { return m_message; }
    const char* what() const noexcept override { return "CNPJ lookup failed"; }

private:
    QString m_message;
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
