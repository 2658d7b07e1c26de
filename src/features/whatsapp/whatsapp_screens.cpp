#include "features/whatsapp/whatsapp_screens.h"

#include "core/screens/screen_registry.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"

namespace oravela {

void registerWhatsAppScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("WhatsAppChatScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new WhatsAppChatScreen(WhatsAppChatScreen::routeOf(r.state), parent), r.go);
    });
}

} // namespace oravela
