#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The day labels of the WhatsApp page, on the clinic's clock like every other time of the program (a
// receptionist's computer may sit in another zone).

// Beside a conversation's title: "HH:mm" for today, else the day's label; the last message's time, else
// the creation's, else the last change's; empty without any of them or with one that does not read.
QString whatsAppConversationTimeLabel(const QJsonObject& conversation, const ClinicClock& clock);

// The divider above the first message of each day of a thread.
struct WhatsAppDayDivider
{
    // "Hoje", "Ontem" (one calendar day back, whatever its length) or "dd/MM/yyyy" (older days and days
    // still to come).
    static QString labelFor(const QDate& day, const QDate& today);
    // The day a message was sent (its `sent_at`, else `created_at`); none when neither reads.
    static std::optional<QDate> dayOf(const std::optional<QJsonObject>& message, const ClinicClock& clock);
    // The day to put above `message`: its own day when it differs from the message before it (also when
    // that one has none or there is none); none otherwise.
    static std::optional<QDate> dividerDay(
        const QJsonObject& message, const std::optional<QJsonObject>& previous, const ClinicClock& clock);
};

// "HH:mm" of a message's `created_at`; empty when it does not read.
QString whatsAppMessageTime(const QJsonObject& message, const ClinicClock& clock);

// A message's day for the dividers and its "HH:mm", each time read once (`created_at` serves both when
// there is no `sent_at`).
struct WhatsAppMessageMoment
{
    std::optional<QDate> day;
    QString time;
};
WhatsAppMessageMoment whatsAppMessageMoment(const QJsonObject& message, const ClinicClock& clock);

} // namespace oravela
