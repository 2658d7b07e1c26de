#include "core/api/aside_runner.h"

#include <algorithm>

namespace oravela {

bool AsideRunner::Run::await_resume() const
{
    if (m_job->failure)
        std::rethrow_exception(m_job->failure);
    return !m_job->cutShort;
}

AsideRunner::AsideRunner(QObject* parent)
    : QObject(parent)
{
    // Two at once: a page's longest answer seldom comes with another as long.
    m_threads.setMaxThreadCount(2);
}

AsideRunner::~AsideRunner() { cutShort(); }

AsideRunner::Run AsideRunner::run(std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    m_pending.push_back(job);
    m_threads.start([this, job] {
        try {
            job->work();
        } catch (...) {
            job->failure = std::current_exception();
        }
        // Posted to this object: dropped if it is gone by then, and cutShort has already resumed the waiter.
        QMetaObject::invokeMethod(
            this, [this, job] { finish(job); }, Qt::QueuedConnection);
    });
    return Run(job);
}

void AsideRunner::finish(const std::shared_ptr<Job>& job)
{
    const auto at = std::find(m_pending.begin(), m_pending.end(), job);
    if (at == m_pending.end())
        return;
    m_pending.erase(at);
    job->done = true;
    // Resumed last: the waiter may take this object down with what it does next.
    resumeWaiter(*job);
}

void AsideRunner::resumeWaiter(const Job& job)
{
    if (!job.waiter)
        return;
    if (job.resume)
        job.resume(job.waiter);
    else
        job.waiter.resume();
}

void AsideRunner::cutShort()
{
    m_threads.waitForDone();
    const std::vector<std::shared_ptr<Job>> pending = std::move(m_pending);
    m_pending.clear();
    for (const std::shared_ptr<Job>& job : pending) {
        job->done = true;
        job->cutShort = true;
        job->failure = nullptr;
        resumeWaiter(*job);
    }
}

} // namespace oravela
