#pragma once

#include "core/audio/notification_tone.h"
#include "core/state/provider.h"

namespace oravela {

// The team chat's tone at half the device volume, for new messages and the settings' test; tests put a
// stand-in player behind it.
extern const Provider<NotificationTone> teamChatNotificationSoundProvider;

inline constexpr double teamChatToneVolume = messageToneVolume;

} // namespace oravela
