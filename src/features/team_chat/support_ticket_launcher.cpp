#include "features/team_chat/support_ticket_launcher.h"

namespace oravela {

const Provider<SupportTicketLauncher> supportTicketLauncherProvider { "supportTicketLauncherProvider",
    [](ProviderScope&) { return std::make_unique<SupportTicketLauncher>(); } };

} // namespace oravela
