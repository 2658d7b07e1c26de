#pragma once

#include "core/api/secure_store.h"
#include "core/api/shared_result.h"
#include "core/state/provider.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>

namespace oravela {

class CrashReporter;

// The session keys of the secure store, with an in-memory cache so each key touches the platform store at
// most once per run. A failed platform read counts as absent (and stays absent until written); it is
// reported to the crash reporter when one is given.
class CachedSecureStorage
{
public:
    explicit CachedSecureStorage(std::unique_ptr<SecureStore> store, CrashReporter* reporter = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key);
    // As read(), but a failed platform read reaches the caller and is not cached: for a caller that must
    // tell an unreadable key from a missing one.
    QCoro::Task<std::optional<QString>> readOrThrow(QString key);
    QCoro::Task<void> write(QString key, QString value);
    QCoro::Task<void> remove(QString key);
    // Asks the platform store for `key` now; the next read of it waits for that answer rather than asking
    // again (a write or removal in between is cached, so it wins).
    void prefetch(const QString& key);

    // The installation's device key: loaded (or made) once, at the first call; every later call answers the
    // same pending result.
    QCoro::Task<QString> deviceKey();

    // False on a machine without a keychain: the session and the device key last for this run only, since
    // they are never written in the clear.
    QCoro::Task<bool> keepsKeysBetweenRuns();

    SecureStore& store() { return *m_store; }

private:
    QCoro::Task<QString> loadDeviceKey();
    QCoro::Task<std::optional<QString>> platformRead(const QString& key);

    std::unique_ptr<SecureStore> m_store;
    CrashReporter* m_reporter;
    QHash<QString, std::optional<QString>> m_cache;
    std::map<QString, SharedResult<std::optional<QString>>> m_prefetched;
    std::unique_ptr<SharedResult<QString>> m_deviceKey;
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

// The device key of the storage's run (see CachedSecureStorage::deviceKey).
QCoro::Task<QString> deviceKey(CachedSecureStorage& storage);
// A new device key: 16 random bytes from the system's secure generator, base64url with padding (24
// characters). A stored key shorter than 20 characters is replaced by a new one.
QString newDeviceKey();

// The platform store the program uses (the system keychain); tests override secureStorageProvider with a
// MemorySecureStore.
std::unique_ptr<SecureStore> createPlatformSecureStore();

extern const Provider<CachedSecureStorage> secureStorageProvider;

} // namespace oravela
