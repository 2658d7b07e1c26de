#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <memory>

namespace oravela {

class AppClock;
class ClockTimer;

// One second tick shared by every waiting timer on screen; the timer runs only while someone listens.
class WaitingTicker final : public Notifier
{
    Q_OBJECT

public:
    explicit WaitingTicker(AppClock& clock, QObject* parent = nullptr);
    ~WaitingTicker() override;

    void addListener();
    void removeListener();
    int listeners() const { return m_listeners; }
    bool running() const { return m_timer != nullptr; }

private:
    AppClock& m_clock;
    int m_listeners = 0;
    std::unique_ptr<ClockTimer> m_timer;
};

extern const Provider<WaitingTicker> waitingTickerProvider;

} // namespace oravela
