#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace oravela {

class AppClock;
class AppLifecycle;
class ClockTimer;
class RealtimeChangeListener;

// Keeps a conversation page fresh while started: `refresh` runs on each tick of its timer while the program
// is on screen and, as chosen, whenever the window is shown again and on each realtime change signal (the
// tick then only while the realtime listener allows a timed poll). One refresh at a time: a tick while one
// runs is skipped; a change signal or the window's return runs it once more after it.
class ConversationPoll : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        std::chrono::milliseconds interval;
        bool whenShown = true;
        bool realtime = false;
    };

    ConversationPoll(AppClock& clock, AppLifecycle& lifecycle, Options options, std::function<QCoro::Task<>()> refresh,
        QObject* parent = nullptr);
    ~ConversationPoll() override;

    void start();
    void stop();
    bool isRunning() const { return m_timer != nullptr; }
    // A refresh of this poll is on its way.
    bool isRefreshing() const { return m_refreshing; }

private:
    void tick();
    void ask();
    QCoro::Task<> run();

    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    Options m_options;
    std::function<QCoro::Task<>()> m_refresh;
    std::unique_ptr<ClockTimer> m_timer;
    RealtimeChangeListener* m_realtime = nullptr;
    QMetaObject::Connection m_shown;
    bool m_refreshing = false;
    bool m_again = false;
};

} // namespace oravela
