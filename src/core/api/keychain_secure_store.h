#pragma once

#include "core/api/secure_store.h"

#include <functional>
#include <memory>

namespace oravela {

// The system keychain (Secret Service, KWallet, Keychain, Credential Manager) through QtKeychain, under one
// service name. When the first operation of the run finds no usable keychain, the store keeps its keys in
// memory for the rest of the run and says so once through `onUnavailable`: it never falls back to a plain
// file.
class KeychainSecureStore : public SecureStore
{
public:
    static inline const QString defaultService = QStringLiteral("Oravela");
    using UnavailableHandler = std::function<void(const QString& reason)>;

    explicit KeychainSecureStore(QString service = defaultService, UnavailableHandler onUnavailable = {});
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool isInMemory() const { return m_fallback != nullptr; }

private:
    enum class Operation { Read, Write, Remove };
    struct Outcome;

    QCoro::Task<Outcome> run(Operation operation, QString key, QString value);
    // True when the failure means there is no keychain to talk to (only judged before any success).
    bool switchToMemoryOn(const Outcome& outcome);

    QString m_service;
    UnavailableHandler m_onUnavailable;
    std::unique_ptr<MemorySecureStore> m_fallback;
    bool m_keychainAnswered = false;
};

} // namespace oravela
