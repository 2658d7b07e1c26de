#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <functional>
#include <optional>

namespace oravela {

class AuthNotifier;

// The own profile's saves, one request at a time in the order asked: the session always ends with the
// user of the newest answer, never with an older one that arrived late.
class ProfileSaveQueue : public QObject
{
public:
    // The user of the answer, or the failure.
    using Done = std::function<void(std::optional<QJsonObject> user, std::exception_ptr error)>;

    explicit ProfileSaveQueue(std::function<void()> busyChanged);

    void send(QJsonObject changes, Done done);
    // The same, awaited: the reply's user, or the failure thrown.
    QCoro::Task<QJsonObject> save(QJsonObject changes);
    bool isBusy() const { return m_running; }
    // For an owner that goes away: no callback given before runs any more, what was asked is still sent in order, each
    // answer's user still reaches the session, and the queue deletes itself once done.
    void detach();

private:
    QCoro::Task<> drain();

    struct Waiting
    {
        QJsonObject changes;
        Done done;
        bool afterOwner = false; // asked after detach(): its callback does not depend on the owner
    };
    std::deque<Waiting> m_waiting;
    std::function<void()> m_busyChanged;
    QPointer<AuthNotifier> m_session;
    bool m_running = false;
    bool m_detached = false;
};

} // namespace oravela
