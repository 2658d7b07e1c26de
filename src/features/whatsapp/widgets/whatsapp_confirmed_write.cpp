/*
 * Runs a write as a chain of awaits: question, write, reload, notice. A QPointer to the view is
 * tested after each await, because the view may be destroyed meanwhile.
 */
#include "features/whatsapp/widgets/whatsapp_confirmed_write.h"

#include "core/api/request_owner.h"
#include "core/widgets/notices/app_notice.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace oravela {

QCoro::Task<> runConfirmedWrite(QWidget* view, WhatsAppConfirmedWrite steps)
{
    QPointer<QWidget> alive(view);
    QCoro::Task<bool> asking = confirmAction(view, steps.question);
    const bool confirmed = co_await std::move(asking);
    if (!alive || !confirmed)
        co_return;
    try {
        std::optional<QCoro::Task<>> writing;
        {
            // The guard lives only while write() is called and is gone before the co_await, so it
            // does not span a suspension.
            const RequestOwnerGuard owner(view);
            writing.emplace(steps.write());
        }
        co_await std::move(*writing);
        if (!alive)
            co_return;
        QCoro::Task<> reloading = steps.reload();
        co_await std::move(reloading);
        if (alive && !steps.doneNotice.isEmpty())
            AppNotice::show(alive, steps.doneNotice);
    } catch (...) {
        if (alive)
            AppNotice::show(alive, steps.failureText(std::current_exception()));
    }
}

} // namespace oravela
