/*
 * Fetches the user's clinics and mirrors the chosen clinic and unit into secure storage. The
 * coroutines take their arguments by value, so these outlive the caller's own copies during a
 * wait.
 */
#include "core/auth/session_clinics.h"

#include "core/api/auth/auth_api.h"
#include "core/api/cached_secure_storage.h"

#include <exception>

namespace oravela {

namespace {

const QString sessionClinicsAllUnits = QStringLiteral("all");

} // namespace

SessionClinics::SessionClinics(AuthApi& api, CachedSecureStorage& storage)
    : m_api(api)
    , m_storage(storage)
{
}

QCoro::Task<JsonList> SessionClinics::askTenants()
{
    try {
        JsonList tenants = co_await m_api.myTenants();
        co_return tenants;
    } catch (const std::exception&) {
        co_return JsonList {};
    }
}

void SessionClinics::keepTenants(JsonList tenants, bool askOnLogin)
{
    m_tenants = std::move(tenants);
    // Counts the member because the parameter has just been moved from. One clinic with askOnLogin
    // true still gives false; two give true.
    m_askOnLogin = askOnLogin && m_tenants.size() > 1;
}

QCoro::Task<void> SessionClinics::storeTenantOf(QJsonObject user)
{
    // Without an id the stored clinic is left alone, unlike the unit, whose key persistUnitScope()
    // removes.
    const std::optional<QString> tenant = jsonIdAsString(user.value(u"current_tenant_id"));
    if (tenant)
        co_await m_storage.write(SecureKeys::tenantId, *tenant);
}

QCoro::Task<void> SessionClinics::persistUnitScope(QJsonObject user)
{
    // The "all" scope is tested first, so it wins over any current_unit_id sent along with it.
    if (user.value(u"unit_scope").toString() == sessionClinicsAllUnits) {
        co_await m_storage.write(SecureKeys::unitId, sessionClinicsAllUnits);
        co_return;
    }
    QCoro::Task<void> writing = writeOrRemove(SecureKeys::unitId, jsonIdAsString(user.value(u"current_unit_id")));
    co_await std::move(writing);
}

QCoro::Task<void> SessionClinics::writeOrRemove(QString key, std::optional<QString> value)
{
    if (value)
        co_await m_storage.write(key, *value);
    else
        co_await m_storage.remove(key);
}

} // namespace oravela
