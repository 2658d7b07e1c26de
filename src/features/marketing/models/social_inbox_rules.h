#pragma once

#include "core/api/inbox/conversation_filter.h"
#include "core/api/inbox/inbox_api.h"
#include "core/theme/badge_tone.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// How the social inbox names and marks a channel.
struct SocialChannelMeta
{
    QString label;
    QString icon;
    BadgeTone tone = BadgeTone::neutral;
};

// "whatsapp", "email", "phone", "in_person" (the channel chips, in this order).
const QStringList& socialChannelKeys();
SocialChannelMeta socialChannelMeta(const QString& channel);

// A tag's tone from its colour name; any other value (none included) is "sage".
BadgeTone socialTagTone(const QJsonValue& color);
// The colour names the tag manager offers, in its order.
const QStringList& socialTagColorNames();
// The solid colour of a tone (circles, swatches, dots).
QColor socialToneColor(BadgeTone tone);

struct SocialSlaLook
{
    QColor color;
    QString label;
};
SocialSlaLook socialSlaLook(const QString& state);

// The patient's name, else the subject, else the contact's address, else "Conversa".
QString socialConversationTitle(const QJsonObject& conversation);

// The tile's time on the clinic's clock: "HH:mm" for today, "dd/MM" before; empty when unreadable.
QString socialShortTime(const QJsonValue& moment, const ClinicClock& clock);
// A bubble's time ("dd/MM HH:mm"); empty when unreadable.
QString socialMessageTime(const QJsonValue& moment, const ClinicClock& clock);
// Now as the service writes its instants, for what the inbox shows before the service answers.
QString socialNowText(const ClinicClock& clock);

// "1023 B", "1 KB", "1.0 MB".
QString socialFormatSize(qint64 bytes);
QString socialMimeFor(const QString& fileName);
// The reason cut to 160 characters and an ellipsis.
QString socialFriendlyError(const QString& reason);

// The list's filters as the user set them.
struct SocialInboxFilters
{
    std::optional<QString> channel;
    std::optional<QString> status;
    std::optional<QString> tag;
    bool mine = false;
    bool unanswered = false;
    QString search;

    // The filters "Limpar filtros" clears (the search is not one of them).
    bool active() const { return channel || status || tag || mine || unanswered; }
};

ConversationFilter socialConversationFilter(const SocialInboxFilters& filters, std::optional<qint64> userId);
// The signed-in user's id, read as a number.
std::optional<qint64> socialUserId(const std::optional<QJsonObject>& user);

// From this width the list and the conversation sit side by side.
constexpr int socialTwoPaneWidth = 900;
int socialListWidth(int width);

// The body of a send on a channel (kept on the message for a retry).
struct SocialComposedText
{
    QString plain;
    QString html;
    QString whatsapp;
};
QJsonObject socialMessagePayload(
    const QString& channel, const SocialComposedText& text, const QStringList& attachmentIds, bool signature);
OutgoingInboxMessage socialOutgoingOf(const QJsonObject& payload);

} // namespace oravela
