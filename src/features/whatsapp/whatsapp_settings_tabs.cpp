#include "features/whatsapp/whatsapp_settings_tabs.h"

#include "core/widgets/select/app_manage_dialog.h"
#include "features/settings/settings_tab_registry.h"
#include "features/whatsapp/whatsapp_config_screen.h"

#include <QPointer>

namespace oravela {

void registerWhatsAppSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("whatsapp"), [](const SettingsRouteInputs& inputs, QWidget* parent) {
        return new WhatsAppConfigScreen(inputs.whatsappSubTab(), parent);
    });
}

QCoro::Task<> showWhatsAppSettingsDialog(QWidget* context)
{
    // Inside the dialog the sub-tabs move in place: the page under it stays where it is.
    auto* screen = new WhatsAppConfigScreen(std::nullopt, nullptr, [](const QString&) {});
    QCoro::Task<> managing = showAppManageDialog(context, screen, 1100, 760);
    co_await std::move(managing);
}

} // namespace oravela
