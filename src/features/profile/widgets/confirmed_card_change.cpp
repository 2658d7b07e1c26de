/*
 * Runs one confirmed change from question to notice, taking the card from busy back to idle. After
 * each wait the card may have been destroyed, so it is checked before any callback,
 * `change.retried` or notice touches it.
 */
#include "features/profile/widgets/confirmed_card_change.h"

#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace oravela {

QCoro::Task<> runConfirmedCardChange(
    QWidget* card, ConfirmedCardChange change, std::function<void(bool)> busy, std::function<QCoro::Task<bool>()> send)
{
    const QPointer<QWidget> self(card);
    auto asked = confirmAction(card, change.question);
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    busy(true);
    try {
        std::optional<QCoro::Task<bool>> sent;
        {
            // The guard spans only the start of `send()`, which runs up to its first suspension
            // here; it is gone before the wait below, and `sent` carries the task out of the
            // block.
            std::optional<WriteActionGuard> keys;
            if (change.retried)
                keys.emplace(change.retried->begin(true));
            sent.emplace(send());
        }
        const bool stillShown = co_await std::move(*sent);
        if (!stillShown || !self)
            co_return;
        AppNotice::success(card, change.doneText);
    } catch (...) {
        // `change.retried` points into the card, so this check has to come before `failed()`.
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        if (change.retried)
            change.retried->failed(true, error);
        const QString refusal = change.serviceReason ? messageFromError(error, change.failedText) : change.failedText;
        AppNotice::error(card, refusedOrUnconfirmed(error, refusal));
        if (isOutcomeUnknown(error) && change.afterLostAnswer)
            change.afterLostAnswer();
    }
    busy(false);
}

} // namespace oravela
