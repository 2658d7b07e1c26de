#include "core/state/first_frame_hold.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<FirstFrameHold> firstFrameHoldProvider { "firstFrameHoldProvider",
    [](ProviderScope&) { return std::make_unique<FirstFrameHold>(); } };

void FirstFrameHold::hold(QObject* owner)
{
    if (m_over || m_holders.contains(owner))
        return;
    m_holders.insert(owner);
    connect(owner, &QObject::destroyed, this, [this, owner] { release(owner); });
}

void FirstFrameHold::release(const QObject* owner)
{
    if (!m_holders.remove(owner) || !m_holders.isEmpty())
        return;
    m_over = true;
    runWaiting();
}

void FirstFrameHold::whenClear(QObject* context, std::function<void()> task)
{
    if (!isHeld()) {
        task();
        return;
    }
    m_waiting.push_back({ context, std::move(task) });
}

void FirstFrameHold::runWaiting()
{
    // On a later turn: the last holder may be going away inside a teardown that takes the contexts with it.
    for (Waiting& entry : std::exchange(m_waiting, {})) {
        if (entry.context)
            QMetaObject::invokeMethod(entry.context, std::move(entry.task), Qt::QueuedConnection);
    }
}

} // namespace oravela

#include "moc_first_frame_hold.cpp"
