#include "core/api/keychain_secure_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace oravela {

struct KeychainSecureStore::Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString value;
};

namespace {

// A job may still be delivering its own signal when the coroutine ends.
struct DeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, UnavailableHandler onUnavailable)
    : m_service(std::move(service))
    , m_onUnavailable(std::move(onUnavailable))
{
}

KeychainSecureStore::~KeychainSecureStore() = default;

QCoro::Task<KeychainSecureStore::Outcome> KeychainSecureStore::run(Operation operation, QString key, QString value)
{
    std::unique_ptr<QKeychain::Job, DeleteLater> job;
    switch (operation) {
    case Operation::Read:
        job.reset(new QKeychain::ReadPasswordJob(m_service));
        break;
    case Operation::Write: {
        auto* writeJob = new QKeychain::WritePasswordJob(m_service);
        writeJob->setTextData(value);
        job.reset(writeJob);
        break;
    }
    case Operation::Remove:
        job.reset(new QKeychain::DeletePasswordJob(m_service));
        break;
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, job.get(), [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job.get(), &QKeychain::Job::finished);
    Outcome outcome{job->error(), job->errorString(), {}};
    if (operation == Operation::Read && outcome.error == QKeychain::NoError)
        outcome.value = static_cast<QKeychain::ReadPasswordJob*>(job.get())->textData();
    co_return outcome;
}

bool KeychainSecureStore::switchToMemoryOn(const Outcome& outcome)
{
    if (m_fallback) // a concurrent operation already found the keychain missing
        return true;
    const bool noKeychain = outcome.error == QKeychain::NoBackendAvailable
        || outcome.error == QKeychain::NotImplemented
        || (!m_keychainAnswered && outcome.error == QKeychain::OtherError);
    if (!noKeychain)
        return false;
    m_fallback = std::make_unique<MemorySecureStore>();
    if (m_onUnavailable)
        m_onUnavailable(outcome.errorText);
    return true;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    if (!m_fallback) {
        const Outcome outcome = co_await run(Operation::Read, key, {});
        if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound) {
            m_keychainAnswered = true;
            co_return outcome.error == QKeychain::NoError ? std::optional<QString>(outcome.value) : std::nullopt;
        }
        if (!switchToMemoryOn(outcome))
            throw SecureStoreError(outcome.errorText.toStdString());
    }
    co_return co_await m_fallback->read(key);
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    if (!m_fallback) {
        const Outcome outcome = co_await run(Operation::Write, key, value);
        if (outcome.error == QKeychain::NoError) {
            m_keychainAnswered = true;
            co_return;
        }
        if (!switchToMemoryOn(outcome))
            throw SecureStoreError(outcome.errorText.toStdString());
    }
    co_await m_fallback->write(key, value);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    if (!m_fallback) {
        const Outcome outcome = co_await run(Operation::Remove, key, {});
        if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound) {
            m_keychainAnswered = true;
            co_return;
        }
        if (!switchToMemoryOn(outcome))
            throw SecureStoreError(outcome.errorText.toStdString());
    }
    co_await m_fallback->remove(key);
}

} // namespace oravela
