#pragma once

namespace oravela {

class ScreenRegistry;

// The WhatsApp page ("WhatsAppChatScreen").
void registerWhatsAppScreens(ScreenRegistry& registry);

} // namespace oravela
