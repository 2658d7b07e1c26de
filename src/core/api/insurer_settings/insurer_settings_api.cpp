#include "core/api/insurer_settings/insurer_settings_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

QString insurerPath(const QString& insurerId) { return apiPath({ u"settings", u"health-insurers", insurerId }); }

QString pricePath(const QString& insurerId, const QString& procedureId)
{
    return apiPath({ u"settings", u"health-insurers", insurerId, u"prices", procedureId });
}

} // namespace

const Provider<InsurerSettingsApi> insurerSettingsApiProvider { "insurerSettingsApiProvider",
    areaOnHttpClient<InsurerSettingsApi> };

InsurerSettingsApi::InsurerSettingsApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> InsurerSettingsApi::getHealthInsurers() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"health-insurers" })), "insurers");
}

QCoro::Task<QJsonObject> InsurerSettingsApi::createHealthInsurer(const QJsonObject& insurer) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"settings", u"health-insurers" })).withBody(insurer), "insurer");
}

QCoro::Task<QJsonObject> InsurerSettingsApi::updateHealthInsurer(
    const QString& insurerId, const QJsonObject& insurer) const
{
    return m_api.fetchNested(ApiRequest::put(insurerPath(insurerId)).withBody(insurer), "insurer");
}

QCoro::Task<void> InsurerSettingsApi::deleteHealthInsurer(const QString& insurerId) const
{
    return m_api.fetchNothing(ApiRequest::del(insurerPath(insurerId)));
}

QCoro::Task<JsonList> InsurerSettingsApi::getHealthInsurerPrices(const QString& insurerId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"settings", u"health-insurers", insurerId, u"prices" })), "prices");
}

QCoro::Task<QJsonObject> InsurerSettingsApi::saveHealthInsurerPrice(
    const QString& insurerId, const QString& procedureId, const QJsonObject& price) const
{
    return m_api.fetchNested(ApiRequest::put(pricePath(insurerId, procedureId)).withBody(price), "price");
}

QCoro::Task<void> InsurerSettingsApi::deleteHealthInsurerPrice(
    const QString& insurerId, const QString& procedureId) const
{
    return m_api.fetchNothing(ApiRequest::del(pricePath(insurerId, procedureId)));
}

} // namespace oravela
