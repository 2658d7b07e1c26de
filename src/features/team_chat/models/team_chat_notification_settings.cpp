/*
 * Converts the notification settings to and from JSON, with teamChatModeName giving the names for
 * both directions so that what toJson writes fromJson reads back.
 */
#include "features/team_chat/models/team_chat_notification_settings.h"

namespace oravela {

QString teamChatModeName(TeamChatNotificationMode mode)
{
    switch (mode) {
    case TeamChatNotificationMode::expanded:
        return QStringLiteral("expanded");
    case TeamChatNotificationMode::popup:
        return QStringLiteral("popup");
    case TeamChatNotificationMode::icon:
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("icon");
}

TeamChatNotificationSettings TeamChatNotificationSettings::fromJson(const QJsonObject& json)
{
    TeamChatNotificationSettings settings;
    const QString name = json.value(u"mode").toString();
    // The icon mode is not tried because it is already the default. A missing, unknown or non-text
    // name matches nothing and leaves it in place.
    for (const TeamChatNotificationMode mode :
        { TeamChatNotificationMode::expanded, TeamChatNotificationMode::popup }) {
        if (name == teamChatModeName(mode))
            settings.mode = mode;
    }
    const QJsonValue sound = json.value(u"sound_enabled");
    // Sound needs a real JSON true: 1 or "true" leaves it off.
    settings.soundEnabled = sound.isBool() && sound.toBool();
    return settings;
}

QJsonObject TeamChatNotificationSettings::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("mode"), teamChatModeName(mode));
    json.insert(QStringLiteral("sound_enabled"), soundEnabled);
    return json;
}

} // namespace oravela
