#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// How a new message is announced in the chat dock; the stored names are "icon", "expanded" and "popup".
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
