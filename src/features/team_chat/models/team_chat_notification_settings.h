#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// The ways the dock may tell of a new message, kept under their names "icon", "expanded" and "popup".
enum class TeamChatNotificationMode { icon, expanded, popup };

QString teamChatModeName(TeamChatNotificationMode mode);

// One user's way of being told of new messages, in one clinic on this computer.
struct TeamChatNotificationSettings
{
    TeamChatNotificationMode mode = TeamChatNotificationMode::icon;
    bool soundEnabled = false;

    static TeamChatNotificationSettings fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const TeamChatNotificationSettings&) const = default;
};

} // namespace oravela
