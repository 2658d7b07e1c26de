/*
 * Builds the requests for the clinic's units and for its single organization record, and sends
 * them through `m_api`. Unit calls address "units", with the unit id in the path or the body
 * depending on the operation; organization calls address "settings/organization" and need no id.
 * Logo and brand images are attached by the id of a stored file, so no image bytes pass through
 * here.
 */
#include "core/api/unit/unit_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString unitsPath() { return apiPath({ u"units" }); }

QString organizationPath() { return apiPath({ u"settings", u"organization" }); }

QString organizationPath(QStringView section) { return apiPath({ u"settings", u"organization", section }); }

// The kind is a path element, so "icon" and "wordmark" are separate resources that are attached
// and removed independently.
QString brandPath(const QString& kind) { return apiPath({ u"settings", u"organization", u"brand", kind }); }

QJsonObject storedFileBody(const QString& storedFileId)
{
    return QJsonObject { { QStringLiteral("stored_file_id"), storedFileId } };
}

} // namespace

const Provider<UnitApi> unitApiProvider { "unitApiProvider", areaOnHttpClient<UnitApi> };

UnitApi::UnitApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> UnitApi::getUnits() const
{
    return m_api.fetchList(ApiRequest::get(unitsPath()), QStringLiteral("units"));
}

QCoro::Task<QJsonObject> UnitApi::getUnitsOverview() const
{
    // Same GET as `getUnits`, but it keeps two lists from the answer and tolerates either being
    // absent.
    return m_api.fetchLists(ApiRequest::get(unitsPath()),
        { QStringLiteral("units"), QStringLiteral("duplication_topics") }, Absent::IsEmpty);
}

QCoro::Task<QJsonObject> UnitApi::createUnit(const QJsonObject& unit) const
{
    return m_api.fetchObject(ApiRequest::post(unitsPath()).withBody(unit));
}

QCoro::Task<QJsonObject> UnitApi::updateUnit(const QString& unitId, const QJsonObject& changes) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"units", unitId })).withBody(changes));
}

QCoro::Task<QJsonObject> UnitApi::duplicateUnit(
    const QString& targetUnitId, const QString& sourceUnitId, const QStringList& topics) const
{
    // The target is in the path and the source in the body. Both are plain texts, so swapped
    // arguments would compile and reverse the direction of the copy.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"units", targetUnitId, u"duplicate" }))
                                 .withBody(QJsonObject { { QStringLiteral("source_unit_id"), sourceUnitId },
                                     { QStringLiteral("topics"), QJsonArray::fromStringList(topics) } }));
}

QCoro::Task<QJsonObject> UnitApi::deleteUnit(const QString& unitId, const QString& confirmName) const
{
    return m_api.fetchObject(ApiRequest::del(apiPath({ u"units", unitId }))
                                 .withBody(QJsonObject { { QStringLiteral("confirm_name"), confirmName } }));
}

QCoro::Task<QJsonObject> UnitApi::switchUnit(const QString& unitId) const
{
    // "switch" takes the place that `updateUnit` gives to the unit id, so the chosen unit has to
    // travel in the body.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"units", u"switch" }))
                                 .withBody(QJsonObject { { QStringLiteral("unit_id"), unitId } }));
}

QCoro::Task<QJsonObject> UnitApi::getOrganization() const
{
    return m_api.fetchObject(ApiRequest::get(organizationPath()));
}

QCoro::Task<QJsonObject> UnitApi::updateOrganization(const QJsonObject& changes) const
{
    return m_api.fetchObject(ApiRequest::put(organizationPath()).withBody(changes));
}

QCoro::Task<QJsonObject> UnitApi::updateOrganizationSettings(const QJsonObject& sections) const
{
    // Uses the same PUT as `updateOrganization` but wraps the map: {"timezone": x} is sent as
    // {"settings": {"timezone": x}}. Passed to `updateOrganization` instead, the sections would
    // land beside the record's own fields.
    return m_api.fetchObject(
        ApiRequest::put(organizationPath()).withBody(QJsonObject { { QStringLiteral("settings"), sections } }));
}

QCoro::Task<QJsonObject> UnitApi::attachOrganizationLogo(const QString& storedFileId) const
{
    return m_api.fetchObject(ApiRequest::post(organizationPath(u"logo")).withBody(storedFileBody(storedFileId)));
}

QCoro::Task<QJsonObject> UnitApi::removeOrganizationLogo() const
{
    return m_api.fetchObject(ApiRequest::del(organizationPath(u"logo")));
}

QCoro::Task<QJsonObject> UnitApi::attachBrandAsset(const QString& storedFileId, const QString& kind) const
{
    return m_api.fetchObject(ApiRequest::post(brandPath(kind)).withBody(storedFileBody(storedFileId)));
}

QCoro::Task<QJsonObject> UnitApi::removeBrandAsset(const QString& kind) const
{
    return m_api.fetchObject(ApiRequest::del(brandPath(kind)));
}

} // namespace oravela
