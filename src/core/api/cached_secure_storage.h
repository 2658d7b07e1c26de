#pragma once

#include "core/api/secure_store.h"
#include "core/state/provider.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace oravela {

// The session keys of the secure store, with an in-memory cache so each key touches the platform store at
// most once per run. A failed platform read counts as absent (and stays absent until written).
class CachedSecureStorage
{
public:
    explicit CachedSecureStorage(std::unique_ptr<SecureStore> store);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<void> write(QString key, QString value);
    QCoro::Task<void> remove(QString key);

    SecureStore& store() { return *m_store; }

private:
    std::unique_ptr<SecureStore> m_store;
    QHash<QString, std::optional<QString>> m_cache;
};

// Keys of the secure store.
namespace SecureKeys {
inline const QString authToken = QStringLiteral("auth_token");
inline const QString tenantId = QStringLiteral("tenant_id");
inline const QString unitId = QStringLiteral("unit_id");
inline const QString prevAuthToken = QStringLiteral("prev_auth_token");
inline const QString prevTenantId = QStringLiteral("prev_tenant_id");
inline const QString prevUnitId = QStringLiteral("prev_unit_id");
inline const QString deviceKey = QStringLiteral("device_key");
inline const QString pharmacistToken = QStringLiteral("pharmacist_token");
} // namespace SecureKeys

// The platform store the program uses (the system keychain); tests override secureStorageProvider with a
// MemorySecureStore.
std::unique_ptr<SecureStore> createPlatformSecureStore();

extern const Provider<CachedSecureStorage> secureStorageProvider;

} // namespace oravela
