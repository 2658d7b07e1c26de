#pragma once

#include "core/api/write_action.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <exception>
#include <optional>

namespace oravela {

// The page's writes by what the user asked (the action and its targets): a press while the same ask travels
// is ignored, and the ask again after a lost answer goes under the first keys, so the service does it once.
// A definite answer ends the ask; the next one is a new action.
class FiscalActionWrites
{
public:
    // The action to send `ask` in, or none while that very ask travels.
    std::optional<WriteAction> begin(const QStringList& ask);
    // After the answer (`error` empty on success): kept for its retry when the answer was lost.
    void finish(const QStringList& ask, const WriteAction& action, std::exception_ptr error);

private:
    QSet<QStringList> m_travelling;
    QHash<QStringList, WriteAction> m_unconfirmed;
};

} // namespace oravela
