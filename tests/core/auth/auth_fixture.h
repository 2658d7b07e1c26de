#pragma once

#include "core/api/auth/auth_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/unit/unit_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace oravela::tests {

// A session test: the fake service plays the API, the secure store is in memory.
class AuthTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // What listens to the session keeps things in the preferences: never in the user's own file.
        const QString path = preferencesFilePath(m_preferencesFolder.path());
        scope().overrideWith(
            preferencesProvider, [path](ProviderScope&) { return std::make_unique<Preferences>(path); });
    }

    AuthApi& api() { return scope().read(authApiProvider); }
    UnitApi& units() { return scope().read(unitApiProvider); }
    // What the platform store holds (not the cache).
    QHash<QString, QString>& stored() { return secureStore().values; }

    void seedSession(const QString& token, const QString& tenant, const std::optional<QString>& unit)
    {
        waitForTask(storage().write(SecureKeys::authToken, token));
        waitForTask(storage().write(SecureKeys::tenantId, tenant));
        if (unit)
            waitForTask(storage().write(SecureKeys::unitId, *unit));
    }

    // Removes every session key from the store and its cache.
    void clearSession()
    {
        for (const QString& key : { SecureKeys::authToken, SecureKeys::tenantId, SecureKeys::unitId,
                 SecureKeys::prevAuthToken, SecureKeys::prevTenantId, SecureKeys::prevUnitId })
            waitForTask(storage().remove(key));
    }

    // A notifier whose start-up restore has ended.
    std::unique_ptr<AuthNotifier> restoredNotifier(AuthNotifierHooks hooks = {})
    {
        auto notifier = std::make_unique<AuthNotifier>(api(), units(), storage(), std::move(hooks));
        EXPECT_TRUE(waitUntil([&] { return !notifier->isRestoring(); }));
        return notifier;
    }

    // Answers GET /v1/auth/me with `user`.
    void answerMe(const QJsonObject& user)
    {
        service().replace("GET", "/v1/auth/me", FakeAnswer::json(QJsonObject { { "user", user } }));
    }
    void answerTenants(int count)
    {
        QJsonArray tenants;
        for (int id = 1; id <= count; ++id)
            tenants.append(QJsonObject { { "id", id }, { "name", QStringLiteral("Clínica %1").arg(id) } });
        service().replace("GET", "/v1/auth/tenants", FakeAnswer::json(QJsonObject { { "tenants", tenants } }));
    }

private:
    QTemporaryDir m_preferencesFolder;
};

// A user map of the shapes the service sends.
inline QJsonObject sampleUser(const QJsonValue& tenantId, const QJsonValue& unitId, const QString& name = "Ana")
{
    return QJsonObject { { "id", 7 }, { "name", name }, { "current_tenant_id", tenantId },
        { "current_unit_id", unitId }, { "unit_scope", "single" },
        { "unit", QJsonObject { { "id", unitId }, { "name", "Unidade Centro" } } },
        { "units", QJsonArray { QJsonObject { { "id", unitId }, { "name", "Unidade Centro" } } } },
        { "permissions", QJsonArray { "patients.view" } },
        { "tenant",
            QJsonObject { { "id", tenantId }, { "name", "Clínica Sol" }, { "timezone_offset_minutes", -180 },
                { "onboarding_completed_at", "2026-01-01T00:00:00Z" } } },
        { "legal", QJsonObject { { "pending_mandatory_count", 0 }, { "marketing_opted_in", false } } },
        { "impersonation", QJsonObject { { "active", false } } } };
}

inline QJsonObject withKey(QJsonObject object, const QString& key, const QJsonValue& value)
{
    object.insert(key, value);
    return object;
}

} // namespace oravela::tests
