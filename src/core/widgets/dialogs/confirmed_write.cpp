/*
 * Asks a question and then runs a write, with one request at a time per record id.
 * confirmThenWriteOnce enters the id in the owner's set, and askThenSend removes it after a "no"
 * or once the write has ended. The set belongs to the owner, so the owner is tested after each
 * suspension, before the set or a callback is touched.
 */
#include "core/widgets/dialogs/confirmed_write.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace oravela {

namespace {

QCoro::Task<> askThenSend(QPointer<QWidget> owner, QSet<QString>* inFlight, QString id, ConfirmedWrite write)
{
    auto asking = confirmAction(owner.data(), write.question);
    const bool confirmed = co_await std::move(asking);
    if (!owner)
        co_return;
    if (!confirmed) {
        inFlight->remove(id);
        co_return;
    }
    if (write.busy)
        write.busy(true);
    std::exception_ptr failure;
    try {
        auto sending = write.write();
        co_await std::move(sending);
    } catch (...) {
        // Kept for later, so success and failure share the cleanup below.
        failure = std::current_exception();
    }
    if (!owner)
        co_return;
    // Released before `done` or `failed`, so either may start another write for this id.
    inFlight->remove(id);
    if (write.busy)
        write.busy(false);
    if (!failure) {
        write.done();
        co_return;
    }
    write.failed(failure);
    // `failed` may have destroyed the owner, hence the new test.
    if (owner && write.reload && isOutcomeUnknown(failure))
        write.reload();
}

} // namespace

std::function<void(bool)> buttonBusy(QAbstractButton* button)
{
    return [button = QPointer<QAbstractButton>(button)](bool busy) {
        if (!button)
            return;
        button->setEnabled(!busy);
        if (auto* icon = qobject_cast<AppIconButton*>(button.data()))
            icon->setBusy(busy);
    };
}

void confirmThenWriteOnce(QWidget* owner, QSet<QString>& inFlight, const QString& id, ConfirmedWrite write)
{
    if (inFlight.contains(id))
        return;
    inFlight.insert(id);
    // The task is dropped on purpose: its frame lives until the answer.
    askThenSend(QPointer<QWidget>(owner), &inFlight, id, std::move(write));
}

} // namespace oravela
