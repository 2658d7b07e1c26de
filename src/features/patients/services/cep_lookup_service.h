#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"
#include "features/patients/services/cep_lookup_exception.h"
#include "features/patients/services/cep_lookup_result.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace oravela {

// Where the two public postcode services live.
struct CepServiceBases
{
    QUrl primary;
    QUrl fallback;

    // The public services, or the development service's stand-in when the build asks for it.
    static CepServiceBases configured();
};

// The public postcode lookup: the primary service first, the fallback when it gives no address. Talks
// to them without the clinic's session headers, with short time-outs.
class CepLookupService final
{
public:
    CepLookupService(HttpClient& http, CepServiceBases bases);

    // The address of a CEP as typed; fails with CepLookupException when there is none.
    QCoro::Task<CepLookupResult> lookup(QString cep) const;

private:
    QCoro::Task<ApiResponse> get(QUrl url) const;

    ApiCaller m_api;
    CepServiceBases m_bases;
};

extern const Provider<CepLookupService> cepLookupServiceProvider;

// The lookup of the scope's service.
QCoro::Task<CepLookupResult> lookupCep(QString cep);

} // namespace oravela
