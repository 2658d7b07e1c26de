/*
 * Keeps one drain coroutine per busy key, started by the enqueue that finds the key absent. The
 * running operation stays at the front of its deque until it ends, so later calls only append.
 */
#include "features/convenios/models/keyed_serial_queue.h"

#include <QPointer>

namespace oravela {

void KeyedSerialQueue::enqueue(const QString& key, Operation operation)
{
    const bool idle = !m_waiting.contains(key);
    m_waiting[key].push_back(std::move(operation));
    if (idle)
        drain(key);
}

QCoro::Task<> KeyedSerialQueue::drain(QString key)
{
    QPointer<KeyedSerialQueue> self(this);
    while (self && m_waiting.contains(key) && !m_waiting[key].empty()) {
        // This copy lives in the coroutine frame, so the operation's captures outlive its
        // suspensions even if the queue is destroyed meanwhile.
        const Operation next = m_waiting[key].front();
        QCoro::Task<> running = next();
        co_await std::move(running);
        if (!self)
            co_return;
        m_waiting[key].pop_front();
    }
    if (!self)
        co_return;
    m_waiting.remove(key);
    if (m_waiting.isEmpty())
        Q_EMIT idle();
}

} // namespace oravela

#include "moc_keyed_serial_queue.cpp"
