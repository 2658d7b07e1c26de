#include "core/widgets/notices/app_notice.h"

#include "core/api/error_texts.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"

namespace oravela {

void AppNotice::show(QWidget* context, const QString& message, AppNoticeType type, const AppNoticeOptions& options)
{
    if (AppOverlay* overlay = AppOverlay::rootOf(context))
        showOnOverlay(overlay, message, type, options);
}

void AppNotice::error(
    QWidget* context, const QString& message, const QString& actionLabel, std::function<void()> onAction)
{
    show(context, message, AppNoticeType::error, { .actionLabel = actionLabel, .onAction = std::move(onAction) });
}

void AppNotice::success(QWidget* context, const QString& message, const AppNoticeOptions& options)
{
    show(context, message, AppNoticeType::success, options);
}

void AppNotice::warning(QWidget* context, const QString& message, const AppNoticeOptions& options)
{
    show(context, message, AppNoticeType::warning, options);
}

void AppNotice::info(QWidget* context, const QString& message) { show(context, message, AppNoticeType::info); }

void AppNotice::showOnOverlay(
    AppOverlay* overlay, const QString& message, AppNoticeType type, const AppNoticeOptions& options)
{
    if (!overlay)
        return;
    // Every notice passes here: a raw transport dump never reaches the user.
    AppNoticeHost::of(*overlay).add(friendlyNoticeText(message), type, options);
}

void AppNotice::errorOnOverlay(AppOverlay* overlay, const QString& message)
{
    showOnOverlay(overlay, message, AppNoticeType::error);
}

} // namespace oravela
