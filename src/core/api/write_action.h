#pragma once

#include "core/api/api_request.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QHash>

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

// Which action the writes sent now belong to (see WriteActionGuard).
class WriteActionSlot
{
public:
    // The key of a write sent now: drawn from the current action, else a fresh one of its own.
    QByteArray keyFor(const ApiRequest& request);

private:
    friend class WriteActionGuard;
    const WriteAction* m_current = nullptr;
    QHash<QByteArray, int> m_sent; // per request shape, within the current guard
};

extern const Provider<WriteActionSlot> writeActionSlotProvider;

// While it lives, the writes sent through the scope's client belong to `action`. A write's key depends on
// the action, its verb and path (and the body, for an update: a changed update is another change), and how
// many such writes the guard saw before it, so the retry of an action sends each of its writes under the
// key it had. Writes sent after a wait, once the guard is gone, get keys of their own.
class WriteActionGuard
{
public:
    explicit WriteActionGuard(const WriteAction& action);
    ~WriteActionGuard();
    WriteActionGuard(const WriteActionGuard&) = delete;
    WriteActionGuard& operator=(const WriteActionGuard&) = delete;

private:
    WriteActionSlot& m_slot;
    const WriteAction* m_previous;
    QHash<QByteArray, int> m_previousSent;
};

// A key of its own, for a write that belongs to no action.
QByteArray newIdempotencyKey();

// True for the verbs that change something at the service.
bool isWriteVerb(HttpVerb verb);

} // namespace oravela
