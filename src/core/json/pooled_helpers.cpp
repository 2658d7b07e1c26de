#include "core/json/pooled_helpers.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace oravela {

namespace {

// Helpers have threads of their own: the application's pool also lets go of answers already shown, work that
// would hold them back. The threads stay, asleep, between answers.
constexpr int mostHelpers = 8;

struct HelperPool
{
    HelperPool()
    {
        threads.setMaxThreadCount(mostHelpers);
        threads.setExpiryTimeout(-1);
    }

    QThreadPool threads;
};

QThreadPool& helperThreads()
{
    static HelperPool pool;
    return pool.threads;
}

// What the threads of one call share: the work, a count of the takers done and the first failure.
class Helping
{
public:
    explicit Helping(const std::function<void()>& take)
        : m_take(take)
    {
    }

    // Releasing is the last thing a helper does with the call's work, which may go away at once.
    void run()
    {
        try {
            m_take();
        } catch (...) {
            const QMutexLocker locker(&m_failureLock);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        m_done.release();
    }

    void waitFor(int takers) { m_done.acquire(takers); }

    void rethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    const std::function<void()>& m_take;
    QSemaphore m_done;
    QMutex m_failureLock;
    std::exception_ptr m_failure;
};

// Kept by the call rather than the pool, so that one not started can be taken back. While it runs it holds the
// shared part itself: the call may go away once released, while the release may still be waking it.
class HelperRun final : public QRunnable
{
public:
    explicit HelperRun(std::shared_ptr<Helping> helping)
        : m_helping(std::move(helping))
    {
        setAutoDelete(false);
    }

    void run() override
    {
        const std::shared_ptr<Helping> helping = m_helping;
        helping->run();
    }

private:
    std::shared_ptr<Helping> m_helping;
};

} // namespace

void takeOnPooledThreads(int helpers, const std::function<void()>& take)
{
    const auto helping = std::make_shared<Helping>(take);
    QThreadPool& pool = helperThreads();
    const int count = std::clamp(helpers, 0, mostHelpers);
    std::vector<std::unique_ptr<HelperRun>> runs;
    runs.reserve(std::size_t(count));
    for (int helper = 0; helper < count; ++helper) {
        runs.push_back(std::make_unique<HelperRun>(helping));
        pool.start(runs.back().get());
    }
    helping->run();
    // One taken back never started; every other one releases once, as this thread did.
    const auto started = std::count_if(runs.cbegin(), runs.cend(),
        [&pool](const std::unique_ptr<HelperRun>& run) { return !pool.tryTake(run.get()); });
    helping->waitFor(int(started) + 1);
    helping->rethrowFailure();
}

} // namespace oravela
