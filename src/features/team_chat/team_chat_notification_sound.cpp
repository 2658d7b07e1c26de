/*
 * Builds the tone from the clock and a factory that makes its player on request, with the message
 * asset and the chat's volume.
 */
#include "features/team_chat/team_chat_notification_sound.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

namespace oravela {

const Provider<NotificationTone> teamChatNotificationSoundProvider { "teamChatNotificationSoundProvider",
    [](ProviderScope& scope) {
        return std::make_unique<NotificationTone>(
            scope.read(appClockProvider), [] { return makeMediaTonePlayer(messageToneAsset(), teamChatToneVolume); });
    } };

} // namespace oravela
