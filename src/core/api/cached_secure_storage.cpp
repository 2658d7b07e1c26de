/*
 * Puts an in-memory cache in front of the platform's secure store. A read looks in the cache
 * first, then takes a prefetched answer if one is waiting, and only then asks the store. Writes
 * and removals go to the store first and reach the cache once it has accepted them. The device key
 * is built on the same read and write, through one load shared by its callers.
 */
#include "core/api/cached_secure_storage.h"

#include "core/api/memory_fallback_secure_store.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/state/provider_scope.h"

#include <QRandomGenerator>

namespace oravela {

const Provider<CachedSecureStorage> secureStorageProvider { "secureStorageProvider",
    [](ProviderScope& scope) {
        // Both the fallback's callback and the storage keep hold of this reporter without owning
        // it, so it must outlive them.
        CrashReporter& reporter = scope.read(crashReporterProvider);
        auto store = std::make_unique<MemoryFallbackSecureStore>(
            createPlatformSecureStore(), [&reporter](const QString& reason) {
                reporter.captureMessage(QStringLiteral("Armazenamento seguro do sistema indisponível; as chaves "
                                                       "ficam só na memória nesta execução: ")
                        + reason,
                    QStringLiteral("warning"), { QStringLiteral("secure-storage-unavailable") });
            });
        return std::make_unique<CachedSecureStorage>(std::move(store), &reporter);
    } };

namespace {
constexpr qsizetype minimumDeviceKeyLength = 20;
}

CachedSecureStorage::CachedSecureStorage(std::unique_ptr<SecureStore> store, CrashReporter* reporter)
    : m_store(std::move(store))
    , m_reporter(reporter)
{
}

// Swallows a failure that readOrThrow has already reported and caches the key as absent, so the
// platform is not asked again.
QCoro::Task<std::optional<QString>> CachedSecureStorage::read(QString key)
{
    std::optional<QString> value;
    try {
        auto awaitedValue = co_await readOrThrow(key);
        value = std::move(awaitedValue);
    } catch (...) {
        value.reset();
        m_cache.insert(key, value); // reported already
    }
    co_return value;
}

QCoro::Task<std::optional<QString>> CachedSecureStorage::readOrThrow(QString key)
{
    // A cached nullopt means the key is known to be absent, so the test is whether an entry
    // exists, not whether it has a value.
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        co_return cached.value();
    std::optional<QString> value;
    try {
        auto awaitedValue = co_await platformRead(key);
        value = std::move(awaitedValue);
    } catch (...) {
        if (m_reporter) {
            m_reporter->captureException(std::current_exception(), QStringLiteral("warning"),
                { QStringLiteral("secure-storage-read-failure"), key });
        }
        throw;
    }
    m_cache.insert(key, value);
    co_return value;
}

QCoro::Task<void> CachedSecureStorage::write(QString key, QString value)
{
    // Saves a store call when nothing changes. An absent key differs even from an empty text, so
    // writing "" to it still reaches the store.
    const std::optional<QString> current = co_await read(key);
    if (current == value)
        co_return;
    co_await m_store->write(key, value);
    // Reached only if the store took the value; a write that throws never puts the new value in
    // the cache.
    m_cache.insert(key, value);
}

QCoro::Task<void> CachedSecureStorage::remove(QString key)
{
    co_await m_store->remove(key);
    // Absence is recorded rather than the entry dropped, so the next read asks neither the store
    // nor a pending prefetch.
    m_cache.insert(key, std::nullopt);
}

// Does nothing for a key already cached or already asked for.
void CachedSecureStorage::prefetch(const QString& key)
{
    if (!m_cache.contains(key) && !m_prefetched.contains(key))
        m_prefetched.emplace(key, SharedResult(m_store->read(key)));
}

QCoro::Task<std::optional<QString>> CachedSecureStorage::platformRead(const QString& key)
{
    const auto prefetched = m_prefetched.find(key);
    if (prefetched == m_prefetched.end())
        return m_store->read(key);
    // Copied out first, because erase destroys the map's entry. Each prefetch serves one read: if
    // it failed, the next readOrThrow asks the store anew.
    const SharedResult<std::optional<QString>> answer = prefetched->second;
    m_prefetched.erase(prefetched);
    return answer.wait();
}

QCoro::Task<QString> CachedSecureStorage::deviceKey()
{
    // Callers arriving while the load is still pending wait for the same result, so two of them
    // never make two different keys.
    if (!m_deviceKey)
        m_deviceKey = std::make_unique<SharedResult<QString>>(loadDeviceKey());
    return m_deviceKey->wait();
}

QCoro::Task<bool> CachedSecureStorage::keepsKeysBetweenRuns()
{
    // The store learns whether there is a keychain from its first operation; the start-up reads this key.
    co_await read(SecureKeys::authToken);
    co_return m_store->keepsKeysBetweenRuns();
}

QCoro::Task<QString> CachedSecureStorage::loadDeviceKey()
{
    const std::optional<QString> stored = co_await read(SecureKeys::deviceKey);
    if (stored && stored->size() >= minimumDeviceKeyLength)
        co_return *stored;
    const QString key = newDeviceKey();
    try {
        co_await write(SecureKeys::deviceKey, key);
    } catch (...) {
        // The new key serves this run; the next run makes another.
        if (m_reporter)
            m_reporter->captureException(
                std::current_exception(), QStringLiteral("warning"), { QStringLiteral("device-key-write-failure") });
    }
    co_return key;
}

QCoro::Task<QString> deviceKey(CachedSecureStorage& storage) { return storage.deviceKey(); }

QString newDeviceKey()
{
    // fillRange writes whole 32-bit words, here 16 / 4 = 4 of them. The size must stay a multiple
    // of 4, or the last bytes would remain uninitialized.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace oravela
