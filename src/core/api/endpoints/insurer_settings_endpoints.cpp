/*
 * Maintains health insurers and the prices agreed with them for procedures. An insurer is
 * addressed by its id, and a price by insurer and procedure together. List calls unwrap a plural
 * key and single-record calls a singular one, so the key passed to the fetch helper must match the
 * kind of call.
 */
#include "core/api/endpoints/insurer_settings_endpoints.h"

namespace oravela {

namespace {

QString insurerPath(const QString& insurerId) { return apiPath({ u"settings", u"health-insurers", insurerId }); }

// The two ids are both strings, so a swapped pair compiles but addresses the wrong price. The
// insurer comes first.
QString pricePath(const QString& insurerId, const QString& procedureId)
{
    return apiPath({ u"settings", u"health-insurers", insurerId, u"prices", procedureId });
}

} // namespace

QCoro::Task<JsonList> InsurerSettingsEndpoints::getHealthInsurers() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"health-insurers" })), "insurers");
}

QCoro::Task<QJsonObject> InsurerSettingsEndpoints::createHealthInsurer(const QJsonObject& insurer) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"settings", u"health-insurers" })).withBody(insurer), "insurer");
}

QCoro::Task<QJsonObject> InsurerSettingsEndpoints::updateHealthInsurer(
    const QString& insurerId, const QJsonObject& insurer) const
{
    return fetchNested(ApiRequest::put(insurerPath(insurerId)).withBody(insurer), "insurer");
}

QCoro::Task<void> InsurerSettingsEndpoints::deleteHealthInsurer(const QString& insurerId) const
{
    return fetchNothing(ApiRequest::del(insurerPath(insurerId)));
}

QCoro::Task<JsonList> InsurerSettingsEndpoints::getHealthInsurerPrices(const QString& insurerId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"health-insurers", insurerId, u"prices" })), "prices");
}

// A price has no id of its own here and no separate create call: the caller names the insurer and
// procedure, and the PUT sets the price for that pair.
QCoro::Task<QJsonObject> InsurerSettingsEndpoints::saveHealthInsurerPrice(
    const QString& insurerId, const QString& procedureId, const QJsonObject& price) const
{
    return fetchNested(ApiRequest::put(pricePath(insurerId, procedureId)).withBody(price), "price");
}

QCoro::Task<void> InsurerSettingsEndpoints::deleteHealthInsurerPrice(
    const QString& insurerId, const QString& procedureId) const
{
    return fetchNothing(ApiRequest::del(pricePath(insurerId, procedureId)));
}

} // namespace oravela
