#pragma once

#include "core/time/debouncer.h"
#include "features/execution/models/execution_draft_status.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// Keeps an execution's draft on the service while it is filled in. Changes are counted: a reply stores
// the count it was sent with, so an older reply never marks a newer change as saved. One save is in
// flight at a time; a change made meanwhile is sent, with the latest payload, once that one answers.
class ExecutionDraftSaver final : public QObject
{
    Q_OBJECT

public:
    using Send = std::function<QCoro::Task<QJsonObject>(QJsonObject payload)>;
    using Payload = std::function<QJsonObject()>;

    ExecutionDraftSaver(Send send, Payload payload, QObject* parent);

    // A change: saved 1200 ms after the last one of a burst.
    void changed();
    // A change saved at once.
    void saveNow();
    // The execution was stored: nothing is saved again.
    void stop();
    // Closing: the latest payload goes out once more when something is unsaved; nobody waits for it.
    void flush();
    bool isDirty() const { return m_changes != m_stored; }

    const ExecutionDraftStatus& status() const { return m_status; }
    void setStatus(ExecutionDraftStatus status);

Q_SIGNALS:
    void statusChanged();

private:
    QCoro::Task<> save();
    void readReply(const QJsonObject& reply);

    Send m_send;
    Payload m_payload;
    Debouncer m_debouncer;
    ExecutionDraftStatus m_status;
    quint64 m_changes = 0;
    quint64 m_stored = 0;
    bool m_inFlight = false;
    // A change waits for its pause: the save then sends it, not the loop of the save in flight.
    bool m_waiting = false;
    bool m_stopped = false;
};

} // namespace oravela
