#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A place support suggests: a web address or a path of the program's router.
struct SupportChatLink
{
    QString label;
    QString route;

    // None when a key holds something other than a text or null.
    static std::optional<SupportChatLink> fromJson(const QJsonObject& json);
    bool operator==(const SupportChatLink&) const = default;
};

// Something the assistant reports having done.
struct SupportChatAction
{
    QString label;

    static std::optional<SupportChatAction> fromJson(const QJsonObject& json);
    bool operator==(const SupportChatAction&) const = default;
};

// The user's conversation with support; any status other than the three named is the assistant's.
struct SupportChatSession
{
    QString id;
    QString status;

    bool isClosed() const { return status == u"closed"; }
    // None when "id" or "status" is not a text or a side field has the wrong type.
    static std::optional<SupportChatSession> fromJson(const QJsonObject& json);
    bool operator==(const SupportChatSession&) const = default;
};

struct SupportChatMessage
{
    QString id;
    // "in" is the clinic user's; anything else is support's (Markdown).
    QString direction;
    QString body;
    std::optional<QDateTime> sentAt;
    // Shown before the service confirmed it; never set by parsing.
    bool isOptimistic = false;
    QList<SupportChatLink> links;
    QList<SupportChatAction> actions;

    bool isFromUser() const { return direction == u"in"; }
    static std::optional<SupportChatMessage> fromJson(const QJsonObject& json);
    bool operator==(const SupportChatMessage&) const = default;
};

} // namespace oravela
