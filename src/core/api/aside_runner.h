#pragma once

#include <QObject>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace oravela {

// Work done on a thread of its own while the coroutine that waits for it is suspended, the coroutine resumed on
// this object's thread once it is done. Going away (or cut short), this waits for the work still running and
// resumes its waiters at once, told that it was cut short, so that no waiter is left suspended.
class AsideRunner : public QObject
{
public:
    // One piece of work and its waiter, shared by the worker thread, this object and the awaitable.
    struct Job
    {
        std::function<void()> work;
        std::exception_ptr failure;
        std::coroutine_handle<> waiter;
        // How the waiter is resumed, when not plainly.
        std::function<void(std::coroutine_handle<>)> resume;
        bool done = false;
        bool cutShort = false;
    };

    // Awaiting it gives true once the work has run (its exception, if any, comes out), false when cut short.
    class Run
    {
    public:
        explicit Run(std::shared_ptr<Job> job)
            : m_job(std::move(job))
        {
        }
        bool await_ready() const noexcept { return m_job->done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { m_job->waiter = waiter; }
        bool await_resume() const;
        // The waiter is resumed through `resume` (which must resume it) rather than plainly.
        void resumeThrough(std::function<void(std::coroutine_handle<>)> resume) { m_job->resume = std::move(resume); }

    private:
        std::shared_ptr<Job> m_job;
    };

    explicit AsideRunner(QObject* parent = nullptr);
    ~AsideRunner() override;
    Q_DISABLE_COPY_MOVE(AsideRunner)

    // Starts `work` at once; the caller goes on and awaits the answer when it needs the work done.
    Run run(std::function<void()> work);
    // Waits for the work still running and resumes every waiter as cut short.
    void cutShort();

private:
    void finish(const std::shared_ptr<Job>& job);
    static void resumeWaiter(const Job& job);

    std::vector<std::shared_ptr<Job>> m_pending;
    QThreadPool m_threads;
};

} // namespace oravela
