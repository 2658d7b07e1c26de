/*
 * Creates the provider's opener empty, so isAvailable is false until install runs.
 */
#include "features/team_chat/support_chat_opener.h"

namespace oravela {

const Provider<SupportChatOpener> supportChatOpenerProvider { "supportChatOpenerProvider",
    [](ProviderScope&) { return std::make_unique<SupportChatOpener>(); } };

} // namespace oravela
