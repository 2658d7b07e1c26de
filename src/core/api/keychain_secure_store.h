#pragma once

#include "core/api/secure_store.h"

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
// service name; any failure (no keychain, a refused prompt) throws SecureStoreError, and never falls back to a
// plain file (MemoryFallbackSecureStore keeps the run going in memory). QtKeychain's work (finding a backend,
// loading its library, talking to the session bus) runs on a thread of the store's own, so the caller's
// thread never waits on it; the answers come back to the caller.
class KeychainSecureStore : public SecureStore
{
public:
    static inline const QString defaultService = QStringLiteral("Oravela");

    explicit KeychainSecureStore(QString service = defaultService);
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    enum class Operation { Read, Write, Remove };
    struct Outcome;

    QCoro::Task<Outcome> run(Operation operation, QString key, QString value);
    static QKeychain::Job* createJob(
        Operation operation, const QString& service, const QString& value, QObject* parent);

    QString m_service;
    std::unique_ptr<QThread> m_thread;
    // Lives on `m_thread`; the running jobs are its children.
    std::unique_ptr<QObject> m_jobs;
};

} // namespace oravela
