#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace oravela {

// A task's value, or the failure in its place: for a coroutine that goes on either way once the task ended.
template <typename T> struct Captured
{
    std::optional<T> value;
    std::exception_ptr failure;
};

template <> struct Captured<void>
{
    std::exception_ptr failure;
};

// Awaits `task` and answers what it ended with; it never throws.
template <typename T> QCoro::Task<Captured<T>> captured(QCoro::Task<T> task)
{
    Captured<T> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            T value = co_await std::move(task);
            result.value = std::move(value);
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
    co_return result;
}

} // namespace oravela
