#pragma once

#include "core/api/write_action.h"

#include <QStringList>

#include <exception>
#include <optional>

namespace oravela {

// One kind of copy of the unit setup dialog, sent again by the user after its answer was lost: the same
// request (its source and topics) keeps its keys, so the service copies once; another one is a copy of its own.
class UnitSetupWrite
{
public:
    // Before sending `request`.
    void begin(const QStringList& request);
    const WriteAction& action() const { return m_action; }
    // After the answer (`error` null on success); true when it was lost and the copy may be done.
    bool end(const QStringList& request, const std::exception_ptr& error);

private:
    WriteAction m_action;
    std::optional<QStringList> m_unconfirmed;
};

} // namespace oravela
