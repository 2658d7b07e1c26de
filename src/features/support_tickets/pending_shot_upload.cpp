/*
 * Wraps an upload task in a shared object that stores its id or its exception, so the result can
 * be awaited during the upload or after it, and more than once.
 */
#include "features/support_tickets/pending_shot_upload.h"

#include "core/state/signal_wait.h"

namespace oravela {

std::shared_ptr<PendingShotUpload> PendingShotUpload::start(QCoro::Task<QString> upload)
{
    auto pending = std::make_shared<PendingShotUpload>();
    follow(pending, std::move(upload));
    return pending;
}

// Taking `self` by value keeps the object alive in the coroutine until the upload ends, even if
// the draft has dropped it.
QCoro::Task<> PendingShotUpload::follow(std::shared_ptr<PendingShotUpload> self, QCoro::Task<QString> upload)
{
    try {
        auto awaitedId = co_await std::move(upload);
        self->m_id = std::move(awaitedId);
    } catch (...) {
        self->m_failure = std::current_exception();
    }
    // Set before the signal, so a waiter resumed by it finds the result ready.
    self->m_done = true;
    Q_EMIT self->finished();
}

QCoro::Task<QString> PendingShotUpload::fileId()
{
    // The signal is emitted once; waiting for it after the end would never resume.
    if (!m_done) {
        SignalWait finished(this, &PendingShotUpload::finished);
        co_await finished;
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    co_return m_id;
}

} // namespace oravela

#include "moc_pending_shot_upload.cpp"
