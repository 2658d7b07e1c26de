#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace oravela {

namespace signal_wait_detail {

// What the connections and the posted resume share with the wait (and the copies the awaiting machinery makes
// of it), held by the wait alone: once its frame is gone, neither reaches into it.
template <typename Values> struct State
{
    State() = default;
    ~State()
    {
        QObject::disconnect(emitted);
        QObject::disconnect(destroyed);
    }
    Q_DISABLE_COPY_MOVE(State)

    std::coroutine_handle<> waiting;
    std::optional<Values> values;
    QMetaObject::Connection emitted;
    QMetaObject::Connection destroyed;
    bool ended = false;

    static void end(const std::shared_ptr<State>& state)
    {
        if (state->ended)
            return;
        state->ended = true;
        QObject::disconnect(state->emitted);
        QObject::disconnect(state->destroyed);
        // From the event loop: the sender's emission goes on after its slots, and the resumed code may delete it.
        const std::weak_ptr<State> watched = state;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [watched] {
                const std::shared_ptr<State> alive = watched.lock();
                if (!alive)
                    return;
                if (std::coroutine_handle<> waiting = std::exchange(alive->waiting, {}))
                    waiting.resume();
            },
            Qt::QueuedConnection);
    }
};

} // namespace signal_wait_detail

// The next emission of one signal, awaited once:
//     SignalWait finished(panel, &VariablePanel::finished);
//     const std::optional<std::tuple<QString>> key = co_await finished;
// It listens from the moment it is made (an emission before the co_await counts) and ends once: on the first
// emission, with its arguments, or when the sender is destroyed first, with nullopt. Later emissions are not
// seen. The waiter resumes from the event loop, never inside the emission; a wait whose frame is destroyed
// before that leaves nothing behind that would resume it. (QCoro's signal wait resumes for every queued
// emission, into a frame that may be gone, and never when its sender is destroyed.) Always a named local;
// its copies share one wait.
template <typename... Values> class SignalWait
{
public:
    using Result = std::optional<std::tuple<Values...>>;

    template <typename Sender, typename Owner, typename... Args>
    SignalWait(Sender* sender, void (Owner::*signal)(Args...))
        : m_state(std::make_shared<State>())
    {
        static_assert(std::is_base_of_v<Owner, Sender>);
        const std::weak_ptr<State> watched = m_state;
        if (!sender) {
            State::end(m_state);
            return;
        }
        m_state->emitted = QObject::connect(sender, signal, [watched](const Args&... args) {
            if (const std::shared_ptr<State> state = watched.lock(); state && !state->ended) {
                state->values.emplace(args...);
                State::end(state);
            }
        });
        m_state->destroyed = QObject::connect(sender, &QObject::destroyed, [watched] {
            if (const std::shared_ptr<State> state = watched.lock())
                State::end(state);
        });
    }

    // Ended already: the emission came, or the sender is gone.
    bool await_ready() const noexcept { return m_state->ended; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    Result await_resume() const { return m_state->values; }

private:
    using State = signal_wait_detail::State<std::tuple<Values...>>;
    std::shared_ptr<State> m_state;
};

template <typename Sender, typename Owner, typename... Args>
SignalWait(Sender*, void (Owner::*)(Args...)) -> SignalWait<std::decay_t<Args>...>;

} // namespace oravela
