/*
 * Runs each keychain operation as a QtKeychain job on a thread the store owns and brings the
 * result back to the awaiting coroutine. The public methods go through run(), which queues the
 * job's creation onto that thread and awaits a future completed by the job's finished signal. An
 * Outcome shared by both sides carries the result across; the public methods turn its error code
 * into a return value or a thrown SecureStoreError.
 */
#include "core/api/keychain_secure_store.h"

#include <QFuture>
#include <QPromise>
#include <QThread>
#include <qcoro/qcorofuture.h>
#include <qt6keychain/keychain.h>

namespace oravela {

struct KeychainSecureStore::Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString value;
};

// Must run on the thread `parent` lives on, because a QObject and its children share one thread.
// `value` is used only for a write.
QKeychain::Job* KeychainSecureStore::createJob(
    Operation operation, const QString& service, const QString& value, QObject* parent)
{
    switch (operation) {
    case Operation::Read:
        return new QKeychain::ReadPasswordJob(service, parent);
    case Operation::Write: {
        auto* job = new QKeychain::WritePasswordJob(service, parent);
        job->setTextData(value);
        return job;
    }
    case Operation::Remove:
        break;
    }
    return new QKeychain::DeletePasswordJob(service, parent);
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
    , m_thread(std::make_unique<QThread>())
    , m_jobs(std::make_unique<QObject>())
{
    m_thread->setObjectName(QStringLiteral("KeychainSecureStore"));
    // Calls queued to m_jobs run on the thread it lives on, so this move is what takes the work
    // off the caller's thread.
    m_jobs->moveToThread(m_thread.get());
    m_thread->start();
}

KeychainSecureStore::~KeychainSecureStore()
{
    // Jobs still running are dropped with the thread; their callers are told nothing was answered.
    m_thread->quit();
    // m_jobs is destroyed after this body and deletes its child jobs from the destroying thread,
    // which Qt permits only once their own thread has stopped.
    m_thread->wait();
}

QCoro::Task<KeychainSecureStore::Outcome> KeychainSecureStore::run(Operation operation, QString key, QString value)
{
    // Starts as a failure, so a job dropped before it answers is not taken for a success.
    auto outcome = std::make_shared<Outcome>(
        Outcome { QKeychain::OtherError, QStringLiteral("O chaveiro do sistema não respondeu."), {} });
    auto answered = std::make_shared<QPromise<void>>();
    const QFuture<void> done = answered->future();
    answered->start();
    QMetaObject::invokeMethod(
        m_jobs.get(),
        [operation, key, value, outcome, answered, service = m_service, parent = m_jobs.get()] {
            QKeychain::Job* job = createJob(operation, service, value, parent);
            job->setAutoDelete(false);
            job->setInsecureFallback(false);
            job->setKey(key);
            QObject::connect(job, &QKeychain::Job::finished, job, [job, operation, outcome, answered] {
                *outcome = Outcome { job->error(), job->errorString(), {} };
                if (operation == Operation::Read && job->error() == QKeychain::NoError)
                    outcome->value = static_cast<QKeychain::ReadPasswordJob*>(job)->textData();
                // Comes after the outcome is stored, since finishing lets the caller resume and
                // read it.
                answered->finish();
                job->deleteLater();
            });
            job->start();
        },
        Qt::QueuedConnection);
    co_await done;
    co_return *outcome;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const QString noValue;
    const Outcome outcome = co_await run(Operation::Read, key, noValue);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        throw SecureStoreError(outcome.errorText.toStdString());
    co_return outcome.value;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    const Outcome outcome = co_await run(Operation::Write, key, value);
    if (outcome.error != QKeychain::NoError)
        throw SecureStoreError(outcome.errorText.toStdString());
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    const QString noValue;
    const Outcome outcome = co_await run(Operation::Remove, key, noValue);
    // Removing a key that is not there counts as done, so a repeated removal does not throw.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throw SecureStoreError(outcome.errorText.toStdString());
}

} // namespace oravela
