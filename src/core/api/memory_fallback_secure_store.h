#pragma once

#include "core/api/secure_store.h"

#include <functional>
#include <memory>

namespace oravela {

// A secure store that, once the store under it refuses or fails an operation (no keychain, a locked one, a
// prompt the user cancelled), keeps every key in memory for the rest of the run and says so once through
// `onUnavailable`. A session is then kept for this run only instead of failing the login; nothing is ever
// written in the clear.
class MemoryFallbackSecureStore : public SecureStore
{
public:
    using UnavailableHandler = std::function<void(const QString& reason)>;

    explicit MemoryFallbackSecureStore(std::unique_ptr<SecureStore> store, UnavailableHandler onUnavailable = {});

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool isInMemory() const { return m_fallback != nullptr; }
    bool keepsKeysBetweenRuns() const override { return !isInMemory() && m_store->keepsKeysBetweenRuns(); }

private:
    void switchToMemory(const std::exception& failure);

    std::unique_ptr<SecureStore> m_store;
    UnavailableHandler m_onUnavailable;
    std::unique_ptr<MemorySecureStore> m_fallback;
};

} // namespace oravela
