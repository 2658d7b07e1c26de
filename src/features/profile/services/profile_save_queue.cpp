/*
 * Sends profile changes to the service one request at a time. send() appends to m_waiting and
 * starts drain() unless it is already running; drain() takes entries from the front until none is
 * left, gives each answer's user to the session and then calls the entry's callback. save() goes
 * the same way and turns the callback into a future its caller can await.
 */
#include "features/profile/services/profile_save_queue.h"

#include "core/api/profile/profile_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"

#include <QPromise>
#include <QTimer>
#include <qcoro/qcorofuture.h>

namespace oravela {

ProfileSaveQueue::ProfileSaveQueue(std::function<void()> busyChanged)
    : m_busyChanged(std::move(busyChanged))
    , m_session(&readProvider(authProvider))
{
    // The session outlives every page; a queue whose page has closed lives on with it until drained.
    setParent(m_session);
}

void ProfileSaveQueue::send(QJsonObject changes, Done done)
{
    // The present m_detached goes into the entry, so that drain() can tell a callback given after
    // detach() from one given before it.
    m_waiting.push_back({ std::move(changes), std::move(done), m_detached });
    if (m_running)
        return;
    m_running = true;
    m_busyChanged();
    drain();
}

QCoro::Task<QJsonObject> ProfileSaveQueue::save(QJsonObject changes)
{
    auto promise = std::make_shared<QPromise<QJsonObject>>();
    QFuture<QJsonObject> future = promise->future();
    promise->start();
    send(std::move(changes), [promise](std::optional<QJsonObject> user, std::exception_ptr error) {
        if (error)
            promise->setException(error);
        else
            promise->addResult(user.value_or(QJsonObject()));
        promise->finish();
    });
    const QJsonObject user = co_await future;
    co_return user;
}

void ProfileSaveQueue::detach()
{
    m_detached = true;
    m_busyChanged = [] {};
    for (Waiting& waiting : m_waiting)
        waiting.done = nullptr;
    // Later, so that a last save asked right after still goes out.
    QTimer::singleShot(0, this, [this] {
        if (!m_running)
            deleteLater();
    });
}

QCoro::Task<> ProfileSaveQueue::drain()
{
    // The queue may be destroyed during an await or by a callback, so self is tested after both
    // before a member is touched.
    const QPointer<ProfileSaveQueue> self(this);
    ProfileApi& profiles = readProvider(profileApiProvider);
    while (!m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        // Taken off before the await: a send() made meanwhile lands behind it, and this loop picks
        // it up.
        m_waiting.pop_front();
        std::optional<QJsonObject> user;
        std::exception_ptr failure;
        try {
            auto put = profiles.updateProfile(next.changes);
            const QJsonObject reply = co_await std::move(put);
            user = reply.value(u"user").toObject();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (user && m_session)
            m_session->updateUser(*user);
        // detach() can only clear callbacks still in m_waiting. The entry in flight is already a
        // local here, and this test silences it.
        if (next.done && (!m_detached || next.afterOwner))
            next.done(std::move(user), failure);
        if (!self)
            co_return;
    }
    m_running = false;
    m_busyChanged();
    if (m_detached)
        deleteLater();
}

} // namespace oravela
