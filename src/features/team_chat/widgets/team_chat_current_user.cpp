/*
 * Reads the signed-in user's record from the auth provider at each call, so callers get the
 * present user and need not watch for changes.
 */
#include "features/team_chat/widgets/team_chat_current_user.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

namespace oravela {

std::optional<QString> teamChatCurrentUserId()
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    return user ? jsonIdAsString(user->value(u"id")) : std::nullopt;
}

} // namespace oravela
