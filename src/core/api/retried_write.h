#pragma once

#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"

#include <exception>
#include <optional>

namespace oravela {

// A screen's write that the user may start again after its answer was lost. `Attempt` is what the user
// asked for (a plan and a name, a text and a time): the same ask again after a lost answer is the retry and
// resends the first keys, so the service does the work once; another ask, or any ask after a definite
// answer, is a new action with keys of its own.
template <typename Attempt> class RetriedWrite
{
public:
    // The action the writes of `attempt` are sent in (under a WriteActionGuard).
    const WriteAction& begin(const Attempt& attempt)
    {
        if (m_unconfirmed != attempt)
            m_writes.renew();
        m_unconfirmed.reset();
        return m_writes;
    }

    // After a failure of `attempt`: kept for its retry when its answer was lost.
    void failed(const Attempt& attempt, std::exception_ptr error)
    {
        if (isOutcomeUnknown(std::move(error)))
            m_unconfirmed = attempt;
    }

private:
    WriteAction m_writes;
    std::optional<Attempt> m_unconfirmed;
};

} // namespace oravela
