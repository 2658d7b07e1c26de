#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

// One request of several asked together, waited for without cutting the others short: its value, or none
// with the first failure of the group kept in `first` (the first to end, as they all run at once).
template <typename T> QCoro::Task<std::optional<T>> settledRequest(QCoro::Task<T> task, std::exception_ptr* first)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
        co_return std::nullopt;
    }
}

} // namespace oravela
