/*
 * Hands each delay to Qt's single-shot timer with the owner as context, so destroying the owner
 * first cancels the callback.
 */
#include "core/widgets/notices/app_notice_clock.h"

#include "core/state/provider_scope.h"

#include <QTimer>

namespace oravela {

const Provider<AppNoticeClock> appNoticeClockProvider { "appNoticeClockProvider",
    [](ProviderScope&) { return std::make_unique<AppNoticeClock>(); } };

void AppNoticeClock::singleShot(std::chrono::milliseconds delay, QObject* owner, std::function<void()> callback)
{
    QTimer::singleShot(delay, owner, std::move(callback));
}

} // namespace oravela
