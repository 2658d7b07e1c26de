#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>

namespace oravela {

// Which object the requests sent now belong to. A request that belongs to an object is aborted when the
// object is destroyed before the answer came (a closed form stops its save instead of finishing unseen).
class RequestOwnerSlot
{
public:
    QObject* current() const { return m_current; }

private:
    friend class RequestOwnerGuard;
    QPointer<QObject> m_current;
};

extern const Provider<RequestOwnerSlot> requestOwnerSlotProvider;

// While it lives, the requests sent through the scope's client belong to `owner`.
class RequestOwnerGuard
{
public:
    explicit RequestOwnerGuard(QObject* owner);
    ~RequestOwnerGuard();
    RequestOwnerGuard(const RequestOwnerGuard&) = delete;
    RequestOwnerGuard& operator=(const RequestOwnerGuard&) = delete;

private:
    RequestOwnerSlot& m_slot;
    QPointer<QObject> m_previous;
};

} // namespace oravela
