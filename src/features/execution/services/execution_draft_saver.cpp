/*
 * Turns bursts of edits into draft saves, comparing two counters to know whether something is
 * unsaved. changed() and saveNow() raise the change counter and lead to save(), which keeps
 * sending until the stored counter catches up, a send fails or a newer edit is still in its pause.
 * stop() and flush() end further saving for good; flush() first hands unsaved work to a detached
 * coroutine that no longer needs this object.
 */
#include "features/execution/services/execution_draft_saver.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"

#include <QPointer>

#include <chrono>

namespace oravela {

namespace {

// The close-time save outlives the dialog; its failure has nobody left to tell.
QCoro::Task<> executionDraftSendDetached(ExecutionDraftSaver::Send send, QJsonObject payload)
{
    try {
        auto task = send(std::move(payload));
        co_await std::move(task);
    } catch (...) {
        // The draft stays as the service last stored it.
    }
}

} // namespace

ExecutionDraftSaver::ExecutionDraftSaver(Send send, Payload payload, QObject* parent)
    : QObject(parent)
    , m_send(std::move(send))
    , m_payload(std::move(payload))
    , m_debouncer(std::chrono::milliseconds(1200))
{
}

void ExecutionDraftSaver::changed()
{
    if (m_stopped)
        return;
    ++m_changes;
    m_waiting = true;
    m_debouncer.call([this] {
        m_waiting = false;
        save();
    });
}

void ExecutionDraftSaver::saveNow()
{
    if (m_stopped)
        return;
    ++m_changes;
    m_waiting = false;
    m_debouncer.cancel();
    save();
}

void ExecutionDraftSaver::stop()
{
    m_stopped = true;
    m_waiting = false;
    m_debouncer.cancel();
}

void ExecutionDraftSaver::flush()
{
    m_waiting = false;
    m_debouncer.cancel();
    if (m_stopped || !isDirty())
        return;
    // Set before the last send, so a second flush() or a later change sends nothing more.
    m_stopped = true;
    executionDraftSendDetached(m_send, m_payload());
}

void ExecutionDraftSaver::setStatus(ExecutionDraftStatus status)
{
    m_status = std::move(status);
    emit statusChanged();
}

QCoro::Task<> ExecutionDraftSaver::save()
{
    if (m_inFlight || m_stopped)
        co_return;
    // This object can be destroyed while a send is awaited, so after the await its members are
    // touched only once this pointer proves non-null.
    QPointer<ExecutionDraftSaver> self(this);
    m_inFlight = true;
    while (self && !m_stopped && isDirty()) {
        // Taken before the send: if the count is 5 here and an edit makes it 6 meanwhile, the
        // reply stores 5 and the draft stays dirty.
        const quint64 sending = m_changes;
        m_status.saving = true;
        emit statusChanged();
        try {
            auto task = m_send(m_payload());
            const QJsonObject reply = co_await std::move(task);
            if (!self)
                co_return;
            m_stored = std::max(m_stored, sending);
            readReply(reply);
        } catch (...) {
            if (!self)
                co_return;
            // The stored count is left alone, so the draft stays dirty. Leaving the loop avoids
            // resending at once; the next change or flush() tries again.
            m_status.saving = false;
            emit statusChanged();
            break;
        }
        // A change typed while the save was out waits for its own pause; one whose pause ended goes now.
        if (m_waiting)
            break;
    }
    if (self)
        m_inFlight = false;
}

void ExecutionDraftSaver::readReply(const QJsonObject& reply)
{
    const QJsonValue draft = reply.value(u"draft");
    if (draft.isObject())
        m_status = executionDraftStatusOf(draft.toObject(), readProvider(clinicClockProvider).now());
    m_status.saving = false;
    emit statusChanged();
}

} // namespace oravela
