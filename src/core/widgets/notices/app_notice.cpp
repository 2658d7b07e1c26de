#include "core/widgets/notices/app_notice.h"

#include "core/api/error_texts.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"

namespace oravela {

namespace {

// The dialog (or other window over the main one) a notice was raised from, while it is on screen.
QWidget* noticeWindowOver(QWidget* context, const AppOverlay* overlay)
{
    QWidget* window = context ? context->window() : nullptr;
    return window && window != overlay->window() && window->isVisible() ? window : nullptr;
}

// Every notice passes here: a raw transport dump never reaches the user, and an answer that was lost is
// told as what it is, a result not yet known, in one tone: never as an error, nor as done.
void showOn(
    AppOverlay* overlay, const QString& message, AppNoticeType type, const AppNoticeOptions& options, QWidget* over)
{
    const QString text = friendlyNoticeText(message);
    const AppNoticeType shown = tellsOfLostAnswer(text) ? AppNoticeType::warning : type;
    AppNoticeHost::of(*overlay).add(text, shown, options, over);
}

} // namespace

void AppNotice::show(QWidget* context, const QString& message, AppNoticeType type, const AppNoticeOptions& options)
{
    AppOverlay* overlay = AppOverlay::rootOf(context);
    if (!overlay)
        return;
    showOn(overlay, message, type, options, noticeWindowOver(context, overlay));
}

void AppNotice::withdraw(QWidget* context, const QString& topic)
{
    if (AppOverlay* overlay = AppOverlay::rootOf(context); overlay && !topic.isEmpty())
        AppNoticeHost::of(*overlay).withdraw(topic);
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
    if (overlay)
        showOn(overlay, message, type, options, nullptr);
}

void AppNotice::errorOnOverlay(AppOverlay* overlay, const QString& message)
{
    showOnOverlay(overlay, message, AppNoticeType::error);
}

void AppNotice::errorOrOnMainWindow(QWidget* context, const QString& message)
{
    if (context)
        error(context, message);
    else
        errorOnOverlay(AppOverlay::ofMainWindow(), message);
}

} // namespace oravela
