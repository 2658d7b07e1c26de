#include "core/api/cached_secure_storage.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<CachedSecureStorage> secureStorageProvider{"secureStorageProvider", [](ProviderScope&) {
                                                              return std::make_unique<CachedSecureStorage>(
                                                                  createPlatformSecureStore());
                                                          }};

CachedSecureStorage::CachedSecureStorage(std::unique_ptr<SecureStore> store)
    : m_store(std::move(store))
{
}

QCoro::Task<std::optional<QString>> CachedSecureStorage::read(QString key)
{
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        co_return cached.value();
    std::optional<QString> value;
    try {
        value = co_await m_store->read(key);
    } catch (const std::exception&) {
        value.reset();
    }
    m_cache.insert(key, value);
    co_return value;
}

QCoro::Task<void> CachedSecureStorage::write(QString key, QString value)
{
    const std::optional<QString> current = co_await read(key);
    if (current == value)
        co_return;
    co_await m_store->write(key, value);
    m_cache.insert(key, value);
}

QCoro::Task<void> CachedSecureStorage::remove(QString key)
{
    co_await m_store->remove(key);
    m_cache.insert(key, std::nullopt);
}

} // namespace oravela
