/*
 * Turns a typed CEP into an address by asking up to two public web services in turn. The lookup
 * strips the text to its digits, refuses a wrong length before any request, then asks the primary
 * and, when that gives no address, the fallback. Each answer's own field names are mapped to one
 * result type, and a lookup without an address ends in an exception whose text is meant for the
 * user. What the primary's attempt left behind decides that text, unless the fallback answers 404.
 */
#include "features/patients/services/cep_lookup_service.h"

#include "core/api/http_client.h"
#include "core/api/http_interceptor.h"
#include "core/api/request_failure.h"
#include "core/config/build_config.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"

#include <QJsonObject>

namespace oravela {

namespace {

const QString cepNotFound = QStringLiteral("CEP não encontrado.");

// Appends a path that starts with a slash to the path the base already has, so a base with a
// prefix works: "/dev/postcode/primary" plus "/ws/01001000/json/" gives
// "/dev/postcode/primary/ws/01001000/json/". A trailing slash of the base is dropped first, or the
// join would hold two.
QUrl cepUrl(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = url.path();
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

QString cepText(const QJsonObject& object, QStringView key)
{
    return readOptionalText(object, key).value_or(QString());
}

} // namespace

CepServiceBases CepServiceBases::configured()
{
    if (BuildConfig::postcodeStandIn()) {
        const QUrl origin(BuildConfig::apiOrigin());
        return { cepUrl(origin, QStringLiteral("/dev/postcode/primary")),
            cepUrl(origin, QStringLiteral("/dev/postcode/fallback")) };
    }
    return { QUrl(QStringLiteral("https://viacep.com.br")), QUrl(QStringLiteral("https://brasilapi.com.br")) };
}

const Provider<CepLookupService> cepLookupServiceProvider { "cepLookupServiceProvider",
    [](ProviderScope& scope) {
        return std::make_unique<CepLookupService>(scope.read(httpClientProvider), CepServiceBases::configured());
    } };

CepLookupService::CepLookupService(HttpClient& http, CepServiceBases bases)
    : m_api(http)
    , m_bases(std::move(bases))
{
}

QCoro::Task<ApiResponse> CepLookupService::get(QUrl url) const
{
    ApiRequest request = ApiRequest::get(QString());
    request.channel = ApiChannel::Presigned;
    request.absoluteUrl = std::move(url);
    request.options = CallOptions { std::chrono::seconds(6), std::chrono::milliseconds(0), std::chrono::seconds(6),
        ResponseKind::Json };
    return m_api.send(std::move(request));
}

QCoro::Task<CepLookupResult> CepLookupService::lookup(QString cep) const
{
    const QString digits = AppMasks::strip(cep);
    // Thrown inside a coroutine, so the caller meets it when awaiting the task and not at the
    // call.
    if (digits.size() != 8)
        throw CepLookupException(QStringLiteral("Informe um CEP válido com 8 dígitos."));
    // Stands when the primary answers without an address; a failed request replaces it below.
    QString primaryError = cepNotFound;
    try {
        const QString primaryPath = QStringLiteral("/ws/%1/json/").arg(digits);
        const QUrl primaryUrl = cepUrl(m_bases.primary, primaryPath);
        const ApiResponse primary = co_await get(primaryUrl);
        const QJsonObject address = primary.json.toObject();
        if (primary.json.isObject() && !address.isEmpty() && address.value(u"erro") != QJsonValue(true))
            co_return CepLookupResult { cepText(address, u"logradouro"), cepText(address, u"bairro"),
                cepText(address, u"localidade"), cepText(address, u"uf"), cepText(address, u"ibge") };
    } catch (const RequestFailure& failure) {
        // Cancelled: the client (and this service, made after it) is going away. Nothing of this object may be
        // touched again, and the other service is not asked.
        if (failure.kind() == RequestFailure::Kind::Cancelled)
            throw CepLookupException(QStringLiteral("Erro ao buscar CEP."));
        primaryError = RequestFailure::isTimeout(failure.kind())
            ? QStringLiteral("Busca de CEP demorou demais. Tente novamente ou preencha manualmente.")
            : QStringLiteral("Erro ao buscar CEP.");
    }
    try {
        const QString fallbackPath = QStringLiteral("/api/cep/v1/") + digits;
        const QUrl fallbackUrl = cepUrl(m_bases.fallback, fallbackPath);
        const ApiResponse fallback = co_await get(fallbackUrl);
        const QJsonObject address = fallback.json.toObject();
        // The city alone decides that this answer is an address; ibgeCode keeps its empty default
        // here.
        if (address.contains(u"city") && !address.value(u"city").isNull())
            co_return CepLookupResult { cepText(address, u"street"), cepText(address, u"neighborhood"),
                cepText(address, u"city"), cepText(address, u"state") };
    } catch (const RequestFailure& failure) {
        // A 404 here outranks a time-out or error noted from the primary. Other failures fall
        // through to the primary's message.
        if (failure.status() == 404)
            throw CepLookupException(cepNotFound);
    }
    throw CepLookupException(primaryError);
}

QCoro::Task<CepLookupResult> lookupCep(QString cep)
{
    return readProvider(cepLookupServiceProvider).lookup(std::move(cep));
}

} // namespace oravela
