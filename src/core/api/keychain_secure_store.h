#pragma once

#include "core/api/secure_store.h"

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QObject;
class QThread;
QT_END_NAMESPACE

namespace QKeychain {
class Job;
}

namespace oravela {

// The system keychain (Secret Service, KWallet, Keychain, Credential Manager) through QtKeychain, under one
// service name. When the first operation of the run finds no usable keychain, the store keeps its keys in
// memory for the rest of the run and says so once through `onUnavailable`: it never falls back to a plain
// file. QtKeychain's work (finding a backend, loading its library, talking to the session bus) runs on a
// thread of the store's own, so the caller's thread never waits on it; the answers come back to the caller.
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
    bool keepsKeysBetweenRuns() const override { return !isInMemory(); }

private:
    enum class Operation { Read, Write, Remove };
    struct Outcome;

    QCoro::Task<Outcome> run(Operation operation, QString key, QString value);
    static QKeychain::Job* createJob(
        Operation operation, const QString& service, const QString& value, QObject* parent);
    // True when the failure means there is no keychain to talk to (only judged before any success).
    bool switchToMemoryOn(const Outcome& outcome);

    QString m_service;
    UnavailableHandler m_onUnavailable;
    std::unique_ptr<QThread> m_thread;
    // Lives on `m_thread`; the running jobs are its children.
    std::unique_ptr<QObject> m_jobs;
    std::unique_ptr<MemorySecureStore> m_fallback;
    bool m_keychainAnswered = false;
};

} // namespace oravela
