#pragma once

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/load_state.h"

#include <exception>

namespace oravela {

// Runs `task` as the newest load of `state`, a member of `owner`. When the owner still exists and no newer
// load started meanwhile, the value (or the failure's reason) is stored and `done` runs with the failure
// (null on success) so the screen can redraw and, if it wants, show a notice.
template <typename T, typename Done> void loadInto(QObject* owner, LoadState<T>& state, QCoro::Task<T> task, Done done)
{
    const auto ticket = state.begin();
    whileAlive(
        owner, std::move(task),
        [&state, ticket, done](T value) mutable {
            if (state.succeed(ticket, std::move(value)))
                done(std::exception_ptr {});
        },
        [&state, ticket, done](std::exception_ptr error) mutable {
            if (state.fail(ticket, messageFromError(error)))
                done(error);
        });
}

} // namespace oravela
