#pragma once

#include "core/diagnostics/unexpected_error.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

namespace oravela {

// The one way a widget (or any QObject) continues after an asynchronous call:
//
//     whileAlive(this, api.getPatients(filters),
//                [this](JsonList patients) { showPatients(patients); },
//                [this](std::exception_ptr error) { showError(error); });
//
// The callbacks run on the UI thread only if `owner` still exists when the task ends; if the owner was
// destroyed meanwhile the result is dropped. Without `onError`, a failure is unexpected and is reported
// (log and crash reporter) instead of being swallowed. Inside a member coroutine, hold `QPointer self(this)` and
// return right after a `co_await` when `self` is null.
namespace detail {

template <typename T, typename OnValue, typename OnError>
QCoro::Task<> continueWhileAlive(QPointer<QObject> owner, QCoro::Task<T> task, OnValue onValue, OnError onError)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!owner)
            co_return;
        if (failure)
            onError(failure);
        else
            onValue();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!owner)
            co_return;
        if (failure)
            onError(failure);
        else
            onValue(std::move(*value));
    }
}

} // namespace detail

template <typename T, typename OnValue, typename OnError>
void whileAlive(QObject* owner, QCoro::Task<T> task, OnValue onValue, OnError onError)
{
    // The returned task is dropped on purpose: its frame lives until the awaited task ends.
    detail::continueWhileAlive<T>(QPointer<QObject>(owner), std::move(task), std::move(onValue), std::move(onError));
}

template <typename T, typename OnValue> void whileAlive(QObject* owner, QCoro::Task<T> task, OnValue onValue)
{
    whileAlive(
        owner, std::move(task), std::move(onValue), [](std::exception_ptr error) { reportUnexpectedError(error); });
}

} // namespace oravela
