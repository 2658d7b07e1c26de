#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <utility>
#include <vector>

namespace oravela {

// Coroutines waiting for something of their owner to happen. They are woken from the event loop, never
// from inside the code that woke them, so that code may go on changing what they will look at. A coroutine
// must check that its owner still lives after the wait: an owner going away wakes them all, so none is left
// waiting for what will never come.
class WakeUpList
{
public:
    WakeUpList() = default;
    ~WakeUpList() { wakeAll(); }
    Q_DISABLE_COPY_MOVE(WakeUpList)

    struct Awaiter
    {
        WakeUpList& list;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { list.m_waiting.push_back(handle); }
        void await_resume() noexcept { }
    };

    Awaiter wait() { return Awaiter { *this }; }
    void wakeAll()
    {
        for (std::coroutine_handle<> handle : std::exchange(m_waiting, {}))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

private:
    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace oravela
