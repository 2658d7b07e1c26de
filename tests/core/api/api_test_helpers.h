#pragma once

#include "core/api/request_failure.h"

#include "wait_for.h"

#include <exception>
#include <gtest/gtest.h>
#include <optional>

namespace oravela::tests {

// Runs the task and answers the error it ended with (nullptr when it succeeded).
template <typename T> std::exception_ptr errorOf(QCoro::Task<T> task)
{
    try {
        waitForTask(std::move(task));
    } catch (const WaitTimeout&) {
        throw;
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Runs the task and answers its RequestFailure; fails the test when it ends otherwise.
template <typename T> std::optional<RequestFailure> requestFailureOf(QCoro::Task<T> task)
{
    const std::exception_ptr error = errorOf(std::move(task));
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure;
    } catch (...) {
        ADD_FAILURE() << "the task failed with another error";
        return std::nullopt;
    }
    ADD_FAILURE() << "the task did not fail";
    return std::nullopt;
}

} // namespace oravela::tests
