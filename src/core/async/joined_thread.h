#pragma once

#include <QString>
#include <QThread>

#include <memory>
#include <utility>

namespace oravela {

// Work started on a thread of its own, waited for at wait() or when this goes away, so nothing it touches can
// be torn down under it.
class JoinedThread
{
public:
    template <typename Work>
    JoinedThread(const QString& name, Work work)
        : m_thread(QThread::create(std::move(work)))
    {
        m_thread->setObjectName(name);
        m_thread->start();
    }
    ~JoinedThread() { wait(); }
    Q_DISABLE_COPY_MOVE(JoinedThread)

    // Blocks until the work has ended.
    void wait() { m_thread->wait(); }

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace oravela
