#pragma once

#include <coroutine>
#include <memory>

class QNetworkReply;

namespace oravela {

class WriteActionSlot;
struct WriteAttempt;

// Awaits a reply's end and resumes the sender inside the try of the user action the request was sent in,
// so that what the sender writes next belongs to that try (see WriteActionGuard).
class ReplyFinished
{
public:
    ReplyFinished(QNetworkReply* reply, WriteActionSlot* slot, std::shared_ptr<WriteAttempt> attempt);

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> sender);
    void await_resume() const { }

private:
    QNetworkReply* m_reply;
    WriteActionSlot* m_slot;
    std::shared_ptr<WriteAttempt> m_attempt;
};

// Resumes `sender` inside `attempt` (without a slot: as it is).
void resumeInAttempt(
    WriteActionSlot* slot, const std::shared_ptr<WriteAttempt>& attempt, std::coroutine_handle<> sender);

} // namespace oravela
