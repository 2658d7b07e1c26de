#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

class AppClock;
class AppLifecycle;
class ClockTimer;
class RealtimeChangeListener;

// Keeps a chat's state fresh while started: `refresh` runs on each realtime change signal, on each tick of
// a fallback poll (while the program is on screen and the realtime listener allows one) and whenever the
// window is shown again.
class ChatLivePoll : public QObject
{
    Q_OBJECT

public:
    ChatLivePoll(AppClock& clock, AppLifecycle& lifecycle, std::chrono::milliseconds interval,
        std::function<void()> refresh, QObject* parent = nullptr);
    ~ChatLivePoll() override;

    void start();
    void stop();
    bool isRunning() const { return m_timer != nullptr; }

private:
    void tick();

    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_refresh;
    std::unique_ptr<ClockTimer> m_timer;
    RealtimeChangeListener* m_realtime = nullptr;
    QMetaObject::Connection m_shown;
};

} // namespace oravela
