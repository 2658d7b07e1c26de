/*
 * Wraps a write so that an unknown outcome raises a shared flag, while the failure itself still
 * reaches whoever awaits the task.
 */
#include "core/api/lost_answer_note.h"

#include "core/diagnostics/error_message.h"

#include <exception>

namespace oravela {

QCoro::Task<> notingLostAnswer(QCoro::Task<> write, std::shared_ptr<bool> lost)
{
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The flag is only raised here, never cleared, so one shared by several attempts keeps an
    // earlier loss.
    if (isOutcomeUnknown(failure))
        *lost = true;
    std::rethrow_exception(failure);
}

QCoro::Task<QJsonObject> notingLostAnswer(QCoro::Task<QJsonObject> write, std::shared_ptr<bool> lost)
{
    try {
        auto answer = co_await std::move(write);
        co_return answer;
    } catch (...) {
        if (isOutcomeUnknown(std::current_exception()))
            *lost = true;
        throw;
    }
}

} // namespace oravela
