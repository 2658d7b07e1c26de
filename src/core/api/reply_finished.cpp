/*
 * Lets a coroutine await a QNetworkReply, going straight on if it has already finished, and
 * resumes it inside its write attempt when there is a slot.
 */
#include "core/api/reply_finished.h"

#include "core/api/write_action.h"

#include <QNetworkReply>

namespace oravela {

ReplyFinished::ReplyFinished(QNetworkReply* reply, WriteActionSlot* slot, std::shared_ptr<WriteAttempt> attempt)
    : m_reply(reply)
    , m_slot(slot)
    , m_attempt(std::move(attempt))
{
}

bool ReplyFinished::await_ready() const { return m_reply->isFinished(); }

void ReplyFinished::await_suspend(std::coroutine_handle<> sender)
{
    // The lambda copies what it needs, since resuming may destroy this awaiter.
    QObject::connect(
        m_reply, &QNetworkReply::finished, m_reply,
        [sender, slot = m_slot, attempt = m_attempt] { resumeInAttempt(slot, attempt, sender); },
        Qt::SingleShotConnection);
}

void resumeInAttempt(
    WriteActionSlot* slot, const std::shared_ptr<WriteAttempt>& attempt, std::coroutine_handle<> sender)
{
    if (!slot) {
        sender.resume();
        return;
    }
    // Must be alive during resume(), so the guard covers what the sender runs until it next
    // suspends.
    const WriteActionGuard inside(*slot, attempt);
    sender.resume();
}

} // namespace oravela
