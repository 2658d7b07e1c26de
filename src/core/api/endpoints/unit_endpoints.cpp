/*
 * Turns calls about units and organization settings into HTTP requests and hands each one to a
 * fetch helper inherited from ApiClientBase. The free functions on top build the paths and the
 * small bodies, so methods that act on the same resource share one spelling of its address. The
 * methods are const and keep no state here; what a caller receives depends on the helper chosen: a
 * list, the reply object, or a mapped object.
 */
#include "core/api/endpoints/unit_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString unitsPath() { return apiPath({ u"units" }); }

QString organizationPath() { return apiPath({ u"settings", u"organization" }); }

QString organizationPath(QStringView section) { return apiPath({ u"settings", u"organization", section }); }

QString brandPath(const QString& kind) { return apiPath({ u"settings", u"organization", u"brand", kind }); }

QJsonObject storedFileBody(const QString& storedFileId)
{
    return QJsonObject { { QStringLiteral("stored_file_id"), storedFileId } };
}

// The key is passed twice: once to look the value up and once so that requireList can name it.
// Absent::IsEmpty lets a reply without the key count as an empty list.
QJsonArray listOrEmpty(const QJsonObject& reply, const QString& key)
{
    return toJsonArray(requireList(reply.value(key), key, ApiClientBase::Absent::IsEmpty));
}

// Builds a new object with just these two keys, so anything else in the reply stops here and
// callers find both lists present.
QJsonObject overviewOf(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    return QJsonObject { { QStringLiteral("units"), listOrEmpty(reply, QStringLiteral("units")) },
        { QStringLiteral("duplication_topics"), listOrEmpty(reply, QStringLiteral("duplication_topics")) } };
}

} // namespace

QCoro::Task<JsonList> UnitEndpoints::getUnits() const
{
    return fetchList(ApiRequest::get(unitsPath()), QStringLiteral("units"));
}

// Sends the same GET as getUnits, but maps the whole reply through overviewOf because getUnits
// keeps the "units" list alone.
QCoro::Task<QJsonObject> UnitEndpoints::getUnitsOverview() const
{
    return fetchMapped<QJsonObject>(ApiRequest::get(unitsPath()), overviewOf);
}

QCoro::Task<QJsonObject> UnitEndpoints::createUnit(const QJsonObject& unit) const
{
    return fetchObject(ApiRequest::post(unitsPath()).withBody(unit));
}

QCoro::Task<QJsonObject> UnitEndpoints::updateUnit(const QString& unitId, const QJsonObject& changes) const
{
    return fetchObject(ApiRequest::put(apiPath({ u"units", unitId })).withBody(changes));
}

// The target goes in the path and the source in the body: target "7" and source "3" post to
// units/7/duplicate with source_unit_id "3". Swapping the two would reverse the roles.
QCoro::Task<QJsonObject> UnitEndpoints::duplicateUnit(
    const QString& targetUnitId, const QString& sourceUnitId, const QStringList& topics) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"units", targetUnitId, u"duplicate" }))
                           .withBody(QJsonObject { { QStringLiteral("source_unit_id"), sourceUnitId },
                               { QStringLiteral("topics"), QJsonArray::fromStringList(topics) } }));
}

QCoro::Task<QJsonObject> UnitEndpoints::deleteUnit(const QString& unitId, const QString& confirmName) const
{
    return fetchObject(ApiRequest::del(apiPath({ u"units", unitId }))
                           .withBody(QJsonObject { { QStringLiteral("confirm_name"), confirmName } }));
}

QCoro::Task<QJsonObject> UnitEndpoints::switchUnit(const QString& unitId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"units", u"switch" }))
                           .withBody(QJsonObject { { QStringLiteral("unit_id"), unitId } }));
}

QCoro::Task<QJsonObject> UnitEndpoints::getOrganization() const
{
    return fetchObject(ApiRequest::get(organizationPath()));
}

QCoro::Task<QJsonObject> UnitEndpoints::updateOrganization(const QJsonObject& changes) const
{
    return fetchObject(ApiRequest::put(organizationPath()).withBody(changes));
}

QCoro::Task<QJsonObject> UnitEndpoints::attachOrganizationLogo(const QString& storedFileId) const
{
    return fetchObject(ApiRequest::post(organizationPath(u"logo")).withBody(storedFileBody(storedFileId)));
}

QCoro::Task<QJsonObject> UnitEndpoints::removeOrganizationLogo() const
{
    return fetchObject(ApiRequest::del(organizationPath(u"logo")));
}

// The kind is the last path segment, so removeBrandAsset needs the same kind to address this
// asset. Just the stored file's id is sent, not its bytes.
QCoro::Task<QJsonObject> UnitEndpoints::attachBrandAsset(const QString& storedFileId, const QString& kind) const
{
    return fetchObject(ApiRequest::post(brandPath(kind)).withBody(storedFileBody(storedFileId)));
}

QCoro::Task<QJsonObject> UnitEndpoints::removeBrandAsset(const QString& kind) const
{
    return fetchObject(ApiRequest::del(brandPath(kind)));
}

} // namespace oravela
