#include "features/whatsapp/whatsapp_settings_dialog.h"

#include "core/widgets/select/app_manage_dialog.h"
#include "features/whatsapp/whatsapp_config_screen.h"

#include <QPointer>

namespace oravela {

QCoro::Task<> showWhatsAppSettingsDialog(QWidget* context)
{
    // Inside the dialog the sub-tabs move in place: the page under it stays where it is.
    auto* screen = new WhatsAppConfigScreen(std::nullopt, nullptr, [](const QString&) {});
    QCoro::Task<> managing = showAppManageDialog(context, screen, 1100, 760);
    co_await std::move(managing);
}

} // namespace oravela
