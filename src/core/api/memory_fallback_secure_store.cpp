/*
 * Passes reads, writes and removals to the wrapped store until a SecureStoreError, then serves
 * them from memory. The failed operation is repeated there, so its caller gets a result instead of
 * the error. Nothing resets m_fallback, so the switch is one-way.
 */
#include "core/api/memory_fallback_secure_store.h"

namespace oravela {

MemoryFallbackSecureStore::MemoryFallbackSecureStore(
    std::unique_ptr<SecureStore> store, UnavailableHandler onUnavailable)
    : m_store(std::move(store))
    , m_onUnavailable(std::move(onUnavailable))
{
}

void MemoryFallbackSecureStore::switchToMemory(const std::exception& failure)
{
    if (m_fallback) // a concurrent operation switched already
        return;
    // Set before the handler runs, so a handler that asks isInMemory() already gets true. Keys
    // held by the wrapped store are not copied over.
    m_fallback = std::make_unique<MemorySecureStore>();
    if (m_onUnavailable)
        m_onUnavailable(QString::fromStdString(failure.what()));
}

QCoro::Task<std::optional<QString>> MemoryFallbackSecureStore::read(QString key)
{
    if (!m_fallback) {
        try {
            const std::optional<QString> value = co_await m_store->read(key);
            co_return value;
        } catch (const SecureStoreError& failure) {
            switchToMemory(failure);
        }
    }
    const std::optional<QString> value = co_await m_fallback->read(key);
    co_return value;
}

QCoro::Task<void> MemoryFallbackSecureStore::write(QString key, QString value)
{
    if (!m_fallback) {
        try {
            // Neither argument is moved, since the fallback call below needs both after a failure.
            co_await m_store->write(key, value);
            co_return;
        } catch (const SecureStoreError& failure) {
            switchToMemory(failure);
        }
    }
    co_await m_fallback->write(key, value);
}

QCoro::Task<void> MemoryFallbackSecureStore::remove(QString key)
{
    if (!m_fallback) {
        try {
            co_await m_store->remove(key);
            co_return;
        } catch (const SecureStoreError& failure) {
            switchToMemory(failure);
        }
    }
    co_await m_fallback->remove(key);
}

} // namespace oravela
