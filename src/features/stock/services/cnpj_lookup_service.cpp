/*
 * Asks a company registry over HTTP for the company behind a CNPJ. lookup() reduces the typed text
 * to digits, refuses a wrong length or a base that is not allowed before sending anything, and
 * turns request failures and empty answers into CnpjLookupException with text ready for the user.
 * The provider builds the service with the base from configuredBase().
 */
#include "features/stock/services/cnpj_lookup_service.h"

#include "core/api/http_client.h"
#include "core/api/http_interceptor.h"
#include "core/api/request_failure.h"
#include "core/config/build_config.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"

#include <QJsonObject>

namespace oravela {

namespace {

// One trailing slash is dropped so the join gives no double slash: base paths /dev/cnpj and
// /dev/cnpj/ both give /dev/cnpj/api/cnpj/v1/ followed by the digits.
QUrl registryUrl(const QUrl& base, const QString& digits)
{
    QUrl url = base;
    QString path = url.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/cnpj/v1/") + digits);
    return url;
}

} // namespace

const Provider<CnpjLookupService> cnpjLookupServiceProvider { "cnpjLookupServiceProvider",
    [](ProviderScope& scope) {
        return std::make_unique<CnpjLookupService>(scope.read(httpClientProvider), CnpjLookupService::configuredBase());
    } };

CnpjLookupService::CnpjLookupService(HttpClient& http, QUrl base)
    : m_api(http)
    , m_base(std::move(base))
{
}

QUrl CnpjLookupService::configuredBase()
{
    if (BuildConfig::postcodeStandIn()) {
        QUrl origin(BuildConfig::apiOrigin());
        origin.setPath(QStringLiteral("/dev/cnpj"));
        return origin;
    }
    return QUrl(QStringLiteral("https://brasilapi.com.br"));
}

QCoro::Task<CnpjLookupResult> CnpjLookupService::lookup(QString cnpj) const
{
    const QString digits = AppMasks::strip(cnpj);
    // Just the length is checked: 00.000.000/0000-00 is 18 characters typed and 14 once stripped,
    // so it passes, and whether the company exists is left to the registry.
    if (digits.size() != 14)
        throw CnpjLookupException(QStringLiteral("Informe um CNPJ válido com 14 dígitos."));
    if (!isAllowedApiOrigin(m_base))
        throw CnpjLookupException(QStringLiteral("Erro ao buscar CNPJ."));
    ApiRequest request = ApiRequest::get(QString());
    request.channel = ApiChannel::Presigned;
    request.absoluteUrl = registryUrl(m_base, digits);
    request.options = CallOptions { std::chrono::seconds(8), std::chrono::milliseconds(0), std::chrono::seconds(8),
        ResponseKind::Json };
    ApiResponse response;
    try {
        QCoro::Task<ApiResponse> sent = m_api.send(std::move(request));
        auto awaitedResponse = co_await std::move(sent);
        response = std::move(awaitedResponse);
    } catch (const RequestFailure& failure) {
        // Tested first so that an unknown CNPJ reads as not found rather than as the general error
        // at the end.
        if (failure.status() == 404)
            throw CnpjLookupException(QStringLiteral("CNPJ não encontrado na Receita."));
        if (RequestFailure::isTimeout(failure.kind()))
            throw CnpjLookupException(
                QStringLiteral("Busca de CNPJ demorou demais. Tente novamente ou preencha manualmente."));
        throw CnpjLookupException(QStringLiteral("Erro ao buscar CNPJ."));
    }
    // An answer that arrived can still carry no company; past this check the conversion gets an
    // object with at least one field.
    if (!response.json.isObject() || response.json.toObject().isEmpty())
        throw CnpjLookupException(QStringLiteral("CNPJ não encontrado."));
    co_return cnpjResultFromRegistry(response.json.toObject());
}

QCoro::Task<CnpjLookupResult> lookupCnpj(QString cnpj)
{
    return readProvider(cnpjLookupServiceProvider).lookup(std::move(cnpj));
}

} // namespace oravela
