#pragma once

#include "core/widgets/conversation/conversation_list_view.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <gtest/gtest.h>

namespace oravela::tests {

// The WhatsApp page just shown, once loaded, with the conversation of this title clicked open.
inline WhatsAppChatScreen* openWhatsAppConversation(WhatsAppChatScreen* screen, const QString& title)
{
    EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    EXPECT_TRUE(clickListed(screen->conversationPane()->list(), title));
    EXPECT_TRUE(waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); }));
    return screen;
}

} // namespace oravela::tests
