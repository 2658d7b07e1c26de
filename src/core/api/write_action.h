#pragma once

#include "core/api/api_request.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QHash>

#include <memory>

namespace oravela {

// The header that tells the service two sends of a write are one: the same key returns the first result.
inline constexpr char idempotencyKeyHeader[] = "Idempotency-Key";

// One user action that writes (a save with its retries). Its writes carry keys drawn from one base, so the
// user's retry of an action whose answer was lost cannot do the work twice. After a definite answer the
// next attempt is a new action (`renew`).
class WriteAction
{
public:
    WriteAction();

    const QByteArray& base() const { return m_base; }
    void renew();

private:
    QByteArray m_base;
};

// One try of an action: the base its keys are drawn from and how many writes of each shape it sent.
struct WriteAttempt
{
    QByteArray base;
    QHash<QByteArray, int> sent;
};

// Which action the writes sent now belong to (see WriteActionGuard).
class WriteActionSlot
{
public:
    // The key of a write sent now: drawn from the current try, else a fresh one of its own.
    QByteArray keyFor(const ApiRequest& request);
    // The try under way now, if any: a request sent now resumes its sender inside it (see ApiRequest::attempt).
    std::shared_ptr<WriteAttempt> currentAttempt() const { return m_current; }

private:
    friend class WriteActionGuard;
    std::shared_ptr<WriteAttempt> m_current;
};

extern const Provider<WriteActionSlot> writeActionSlotProvider;

// While it lives, the writes sent through the scope's client belong to a new try of `action`. A write's
// key depends on the action, its verb and path (and the body, for an update: a changed update is another
// change), and how many such writes the try sent before it, so the retry of an action sends each of its
// writes under the key it had. The client resumes whoever awaits a request of the try inside it again,
// so the writes sent after an answer belong to the try too; writes sent after any other wait (a timer, a
// dialog) get keys of their own.
class WriteActionGuard
{
public:
    explicit WriteActionGuard(const WriteAction& action);
    // Back inside `attempt` (none: outside any try), for the sender a request of it resumes.
    WriteActionGuard(WriteActionSlot& slot, std::shared_ptr<WriteAttempt> attempt);
    ~WriteActionGuard();
    WriteActionGuard(const WriteActionGuard&) = delete;
    WriteActionGuard& operator=(const WriteActionGuard&) = delete;

private:
    WriteActionSlot& m_slot;
    std::shared_ptr<WriteAttempt> m_previous;
};

// A key of its own, for a write that belongs to no action.
QByteArray newIdempotencyKey();

// True for the verbs that change something at the service.
bool isWriteVerb(HttpVerb verb);

} // namespace oravela
