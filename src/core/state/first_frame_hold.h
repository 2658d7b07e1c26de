#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

namespace oravela {

// Work the first screen of a run does not show (the realtime socket, the presence beat) waits until that
// screen is up with its data. The shell and its page hold it while they are being built and loaded; once
// the last holder lets go the start is over, and later holds are ignored. Nothing holding from the
// beginning (a test, a page outside the shell) means nothing waits.
class FirstFrameHold : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Held until `owner` releases it or is destroyed.
    void hold(QObject* owner);
    void release(const QObject* owner);
    bool isHeld() const { return !m_holders.isEmpty(); }
    // Runs `task` at once when nothing holds, else on the turn after the last holder let go, unless `context`
    // is gone by then.
    void whenClear(QObject* context, std::function<void()> task);

private:
    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> task;
    };

    void runWaiting();

    QSet<const QObject*> m_holders;
    std::vector<Waiting> m_waiting;
    bool m_over = false;
};

extern const Provider<FirstFrameHold> firstFrameHoldProvider;

} // namespace oravela
