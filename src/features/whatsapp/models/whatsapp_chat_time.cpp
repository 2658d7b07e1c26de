/*
 * Turns the timestamps of conversation and message records into the short day and hour texts of
 * the chat. Each record value passes through serviceClinicTime before its date or hour is taken,
 * so days are split at the clinic's midnight. dividerDay builds on dayOf, which shares the key
 * lookup of whatsAppFirstTime with the conversation label. Nothing is kept between calls: the
 * clock comes in as a parameter.
 */
#include "features/whatsapp/models/whatsapp_chat_time.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

std::optional<QDateTime> whatsAppFirstTime(
    const QJsonObject& record, std::initializer_list<QStringView> keys, const ClinicClock& clock)
{
    for (const QStringView key : keys) {
        const QJsonValue value = record.value(key);
        // A null counts as absent: `last_message_at` null beside a set `created_at` moves on to
        // `created_at`.
        if (value.isUndefined() || value.isNull())
            continue;
        // The first key present decides, even when its text does not read.
        return serviceClinicTime(value, clock);
    }
    return std::nullopt;
}

} // namespace

QString WhatsAppDayDivider::labelFor(const QDate& day, const QDate& today)
{
    // Positive for past days: from the 10th to the 11th gives 1, "Ontem". A day still to come
    // gives a negative count and falls through to the full date.
    const qint64 days = day.daysTo(today);
    if (days == 0)
        return QStringLiteral("Hoje");
    if (days == 1)
        return QStringLiteral("Ontem");
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString whatsAppConversationTimeLabel(const QJsonObject& conversation, const ClinicClock& clock)
{
    const std::optional<QDateTime> at
        = whatsAppFirstTime(conversation, { u"last_message_at", u"created_at", u"updated_at" }, clock);
    if (!at)
        return {};
    // Read once, so the comparison and the label agree even when midnight passes between them.
    const QDate today = clock.today();
    if (at->date() == today)
        return at->toString(QStringLiteral("HH:mm"));
    return WhatsAppDayDivider::labelFor(at->date(), today);
}

std::optional<QDate> WhatsAppDayDivider::dayOf(const std::optional<QJsonObject>& message, const ClinicClock& clock)
{
    if (!message)
        return std::nullopt;
    const std::optional<QDateTime> at = whatsAppFirstTime(*message, { u"sent_at", u"created_at" }, clock);
    return at ? std::optional<QDate>(at->date()) : std::nullopt;
}

std::optional<QDate> WhatsAppDayDivider::dividerDay(
    const QJsonObject& message, const std::optional<QJsonObject>& previous, const ClinicClock& clock)
{
    const std::optional<QDate> day = dayOf(message, clock);
    // An empty previous day differs from a real one, so the first message of a thread gets its
    // divider.
    if (!day || day == dayOf(previous, clock))
        return std::nullopt;
    return day;
}

QString whatsAppMessageTime(const QJsonObject& message, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(message.value(u"created_at"), clock);
    return at ? at->toString(QStringLiteral("HH:mm")) : QString();
}

WhatsAppMessageMoment whatsAppMessageMoment(const QJsonObject& message, const ClinicClock& clock)
{
    const QJsonValue sent = message.value(u"sent_at");
    const std::optional<QDateTime> created = serviceClinicTime(message.value(u"created_at"), clock);
    WhatsAppMessageMoment moment;
    if (created)
        moment.time = created->toString(QStringLiteral("HH:mm"));
    // Without `sent_at` the day comes from the `created_at` already parsed, the same answer dayOf
    // would give. A `sent_at` that is present but unreadable leaves the day empty while the time
    // may still be filled.
    if (sent.isUndefined() || sent.isNull())
        moment.day = created ? std::optional<QDate>(created->date()) : std::nullopt;
    else
        moment.day = WhatsAppDayDivider::dayOf(message, clock);
    return moment;
}

} // namespace oravela
