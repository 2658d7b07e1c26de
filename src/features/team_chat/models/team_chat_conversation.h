#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One member of a conversation.
struct TeamChatParticipant
{
    qint64 id = 0;
    QString name = QStringLiteral("—");
    std::optional<QString> email;
    std::optional<QString> avatarUrl;

    static TeamChatParticipant fromJson(const QJsonObject& json);
    bool operator==(const TeamChatParticipant&) const = default;
};

// One conversation as the service lists it: the general room, a group or a direct conversation. Built
// only by fromJson, which refuses (ResponseTypeError) a value of the wrong JSON type.
struct TeamChatConversation
{
    QString id;
    QString type = QStringLiteral("group");
    QString name = QStringLiteral("Conversa");
    qint64 unreadCount = 0;
    QList<TeamChatParticipant> participants;
    std::optional<QString> lastMessageBody;
    std::optional<QDateTime> lastMessageAt;
    std::optional<QString> lastMessageId;
    std::optional<QString> lastMessageUserId;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> avatarUrl;
    std::optional<QString> avatarIcon;
    std::optional<QString> avatarColor;

    static TeamChatConversation fromJson(const QJsonObject& json);
    bool operator==(const TeamChatConversation&) const = default;

    bool isGroup() const { return type == u"group"; }
    bool isGeneral() const { return type == u"general"; }
    bool isDirect() const { return type == u"direct"; }
    // The last message's time, else the last change, else the epoch.
    QDateTime sortKey() const;
    TeamChatConversation copyWith(qint64 unread) const;
};

} // namespace oravela
