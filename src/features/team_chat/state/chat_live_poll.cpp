/*
 * Joins three triggers, the realtime listener, a periodic timer and the window's return, into one
 * refresh callback. They are set up together in start and taken down together in stop.
 */
#include "features/team_chat/state/chat_live_poll.h"

#include "core/realtime/realtime_change_listener.h"
#include "core/state/app_lifecycle.h"
#include "core/time/app_clock.h"

namespace oravela {

ChatLivePoll::ChatLivePoll(AppClock& clock, AppLifecycle& lifecycle, std::chrono::milliseconds interval,
    std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_lifecycle(lifecycle)
    , m_interval(interval)
    , m_refresh(std::move(refresh))
{
}

ChatLivePoll::~ChatLivePoll() = default;

void ChatLivePoll::start()
{
    // The timer marks the running state, so a second start adds no second set of triggers.
    if (m_timer)
        return;
    // Created before the timer because tick uses it without a null check.
    m_realtime = new RealtimeChangeListener(this, m_refresh);
    m_timer = m_clock.start(m_interval, TimerRepeat::periodic, [this] { tick(); });
    m_shown = connect(&m_lifecycle, &AppLifecycle::shownAgain, this, [this] { m_refresh(); });
}

void ChatLivePoll::stop()
{
    // The timer goes first, for the same reason: no tick may find the listener deleted. Without an
    // earlier start, each step here does nothing.
    m_timer.reset();
    delete m_realtime;
    m_realtime = nullptr;
    disconnect(m_shown);
}

void ChatLivePoll::tick()
{
    if (m_lifecycle.inBackground() || !m_realtime->deveConsultar())
        return;
    m_refresh();
}

} // namespace oravela
#include "moc_chat_live_poll.cpp"
