#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The stored file a message carries.
struct TeamChatAttachment
{
    QString kind;
    QString url;
    QString downloadUrl;
    QString originalName = QStringLiteral("arquivo");

    static TeamChatAttachment fromJson(const QJsonObject& json);
    bool isImage() const { return kind == u"image"; }
    bool isAudio() const { return kind == u"audio"; }
};

// One message of a conversation; its body may carry mentions (mention_markup.h).
struct TeamChatMessage
{
    QString id;
    std::optional<QString> conversationId;
    std::optional<QString> userId;
    QString userName = QStringLiteral("—");
    QString body;
    std::optional<QDateTime> createdAt;
    // The service's own time text, kept as sent (the cursor for older pages).
    QString createdAtText;
    std::optional<TeamChatAttachment> attachment;

    static TeamChatMessage fromJson(const QJsonObject& json);
};

} // namespace oravela
