/*
 * Lets tests run notice timers without real waiting: singleShot() only queues a callback against
 * m_now, and advance() runs the due ones inside its own call. During a callback m_now is that
 * timer's due time, so a timer it sets counts from there and can fire in the same advance(). A
 * callback whose owner has been destroyed is dropped.
 */
#pragma once

#include "core/widgets/notices/app_notice_clock.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace oravela::tests {

// A notice clock moved by hand: advance() fires, in time order, every timer that falls due.
class ManualNoticeClock : public AppNoticeClock
{
public:
    void singleShot(std::chrono::milliseconds delay, QObject* owner, std::function<void()> callback) override
    {
        m_timers.push_back({ m_now + delay, m_sequence++, owner, std::move(callback) });
    }

    void advance(std::chrono::milliseconds step)
    {
        const auto end = m_now + step;
        while (true) {
            auto due = std::min_element(m_timers.begin(), m_timers.end(),
                [](const Timer& a, const Timer& b) { return a.at != b.at ? a.at < b.at : a.sequence < b.sequence; });
            if (due == m_timers.end() || due->at > end)
                break;
            Timer timer = std::move(*due);
            // Erased before the callback runs, because a singleShot() made from it can grow the
            // vector and invalidate `due`.
            m_timers.erase(due);
            m_now = timer.at;
            if (timer.owner)
                timer.callback();
        }
        m_now = end;
    }

private:
    struct Timer
    {
        std::chrono::milliseconds at;
        int sequence;
        QPointer<QObject> owner;
        std::function<void()> callback;
    };

    std::chrono::milliseconds m_now { 0 };
    int m_sequence = 0;
    std::vector<Timer> m_timers;
};

} // namespace oravela::tests
