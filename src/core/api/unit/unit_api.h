#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

// The clinic's units (branches) and its organization record: data, settings and brand images. Unit ids
// are texts.
class UnitApi final
{
public:
    explicit UnitApi(HttpClient& http);

    QCoro::Task<JsonList> getUnits() const;
    // Exactly {units, duplication_topics}, each an empty list when the answer lacks it.
    QCoro::Task<QJsonObject> getUnitsOverview() const;
    // The caller's map is sent unchanged; the answer holds the new "unit".
    QCoro::Task<QJsonObject> createUnit(const QJsonObject& unit) const;
    QCoro::Task<QJsonObject> updateUnit(const QString& unitId, const QJsonObject& changes) const;
    // Copies the topics' data (keys of "duplication_topics") from the source unit into the target.
    QCoro::Task<QJsonObject> duplicateUnit(
        const QString& targetUnitId, const QString& sourceUnitId, const QStringList& topics) const;
    // The service checks the typed name and refuses units that already hold data.
    QCoro::Task<QJsonObject> deleteUnit(const QString& unitId, const QString& confirmName) const;
    // `unitId` may be "all"; the answer holds the new "user".
    QCoro::Task<QJsonObject> switchUnit(const QString& unitId) const;

    QCoro::Task<QJsonObject> getOrganization() const;
    // The caller's partial map is sent unchanged: the record's own fields (name, e-mail, address, ...).
    QCoro::Task<QJsonObject> updateOrganization(const QJsonObject& changes) const;
    // The one way a screen writes the organisation's settings. Each top-level key of `sections` is a
    // section ("brand_color", "timezone", "branding", "notifications", ...): the service replaces every
    // section sent, whole, and keeps every section not sent, so screens writing different sections never
    // undo each other. A screen that changes one key inside a section (branding.welcome_message) reads the
    // record again just before and sends that section whole, with the other keys as the service holds them.
    QCoro::Task<QJsonObject> updateOrganizationSettings(const QJsonObject& sections) const;
    QCoro::Task<QJsonObject> attachOrganizationLogo(const QString& storedFileId) const;
    QCoro::Task<QJsonObject> removeOrganizationLogo() const;
    // `kind`: "icon" or "wordmark".
    QCoro::Task<QJsonObject> attachBrandAsset(const QString& storedFileId, const QString& kind) const;
    QCoro::Task<QJsonObject> removeBrandAsset(const QString& kind) const;

private:
    ApiCaller m_api;
};

extern const Provider<UnitApi> unitApiProvider;

} // namespace oravela
