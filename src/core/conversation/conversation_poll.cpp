/*
 * Timer ticks, the window's return and realtime signals all end in one refresh loop. Ticks give
 * way to a running refresh, while the other two leave a mark that makes the loop go round again.
 * The timer pointer doubles as the sign that the poll is started.
 */
#include "core/conversation/conversation_poll.h"

#include "core/realtime/realtime_change_listener.h"
#include "core/state/app_lifecycle.h"
#include "core/time/app_clock.h"

#include <QPointer>

namespace oravela {

ConversationPoll::ConversationPoll(
    AppClock& clock, AppLifecycle& lifecycle, Options options, std::function<QCoro::Task<>()> refresh, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_lifecycle(lifecycle)
    , m_options(options)
    , m_refresh(std::move(refresh))
{
}

ConversationPoll::~ConversationPoll() = default;

void ConversationPoll::start()
{
    if (m_timer)
        return;
    if (m_options.realtime)
        m_realtime = new RealtimeChangeListener(this, [this] { ask(); });
    m_timer = m_clock.start(m_options.interval, TimerRepeat::periodic, [this] { tick(); });
    if (m_options.whenShown)
        m_shown = connect(&m_lifecycle, &AppLifecycle::shownAgain, this, [this] { ask(); });
}

void ConversationPoll::stop()
{
    m_timer.reset();
    // Nulled after the delete because tick() reads the pointer to decide whether a listener has a
    // say.
    delete m_realtime;
    m_realtime = nullptr;
    disconnect(m_shown);
}

void ConversationPoll::tick()
{
    if (m_refreshing || m_lifecycle.inBackground() || (m_realtime && !m_realtime->deveConsultar()))
        return;
    run();
}

// A change seen while a refresh runs may have come after that refresh read it.
void ConversationPoll::ask()
{
    if (m_refreshing) {
        m_again = true;
        return;
    }
    run();
}

QCoro::Task<> ConversationPoll::run()
{
    // The poll may be destroyed while the refresh is awaited, so no member is touched afterwards
    // until this pointer is checked.
    QPointer<ConversationPoll> self(this);
    m_refreshing = true;
    do {
        // Lowered before the refresh starts, so a signal during it survives to the loop's test.
        // Three signals during one refresh lead to one further refresh, not three.
        m_again = false;
        QCoro::Task<> refreshing = m_refresh();
        co_await std::move(refreshing);
        if (!self)
            co_return;
    } while (m_again);
    m_refreshing = false;
}

} // namespace oravela

#include "moc_conversation_poll.cpp"
