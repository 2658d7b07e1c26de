/*
 * Converts the stored follow-up configuration between its JSON map and LegalConciergeConfig, and
 * words it for display in Portuguese. Reading is lenient: small helpers turn a missing or odd
 * value into a default, so fromApi has no failure path. Writing goes back through toConfig, which
 * trims the texts and stores both waiting times twice, as a value with its unit and as hours. The
 * enabled flag arrives as a separate argument and is left out of the map, so the caller has to
 * carry it back itself.
 */
#include "features/terms_settings/models/legal_concierge_config.h"

#include "core/json/json_read.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace oravela {

namespace {

// Integers as they are, other numbers cut toward zero, anything else parsed as trimmed decimal text.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return jsonWholePart(value);
    if (value.isString()) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 36 " gives 36, while "1.5" and "24h" give
        // nullopt and leave the default to the caller.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional(parsed) : std::nullopt;
    }
    return std::nullopt;
}

int toInt(qint64 value)
{
    // Holds the number at the int limits, because a plain cast would wrap: 4294967297 would come
    // out as 1.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

FollowUpUnit unitOf(const QJsonValue& value)
{
    return value.isString() && value.toString() == u"days" ? FollowUpUnit::days : FollowUpUnit::hours;
}

int durationValue(const QJsonObject& config, QStringView valueKey, QStringView hoursKey)
{
    // The presence of the value key decides, not its content. With a null value and 48 under the
    // hours key the result is 24, since the hours key is read only when the value key is missing.
    const QJsonValue value = config.contains(valueKey) ? config.value(valueKey) : config.value(hoursKey);
    return toInt(wholeNumber(value).value_or(24));
}

QString textForm(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

QStringList channelsOf(const QJsonObject& config)
{
    // A missing key and a list with no known channel end the same way: ["sms"] reads as WhatsApp
    // alone, and ["email", "email"] as one "email".
    if (!config.contains(u"followup_channels"))
        return { QStringLiteral("whatsapp") };
    QStringList channels;
    for (const QJsonValue& item : config.value(u"followup_channels").toArray()) {
        const QString channel = textForm(item);
        if ((channel == u"whatsapp" || channel == u"email") && !channels.contains(channel))
            channels.append(channel);
    }
    return channels.isEmpty() ? QStringList { QStringLiteral("whatsapp") } : channels;
}

} // namespace

LegalConciergeConfig LegalConciergeConfig::fromApi(const QJsonObject& config, bool enabled)
{
    LegalConciergeConfig read;
    read.enabled = enabled;
    read.message = textForm(config.value(u"message"));
    // Only a JSON true switches this on; 1 or the text "true" compares unequal and reads as off.
    read.followUpEnabled = config.value(u"followup_enabled") == QJsonValue(true);
    read.initialWaitValue = durationValue(config, u"followup_initial_wait_value", u"followup_initial_wait_hours");
    read.initialWaitUnit = unitOf(config.value(u"followup_initial_wait_unit"));
    for (const QJsonValue& item : config.value(u"followup_messages").toArray())
        read.followUpMessages.append(textForm(item));
    // Without the attempts key the number of stored messages stands in, blank ones included: three
    // messages give 3, none gives 1. A stored 9 is cut to maxAttempts, and the clamp runs on the
    // 64-bit number before it is narrowed to int.
    const qint64 attempts = config.contains(u"followup_attempts")
        ? wholeNumber(config.value(u"followup_attempts")).value_or(1)
        : std::max<qint64>(1, read.followUpMessages.size());
    read.attempts = int(std::clamp<qint64>(attempts, 1, maxAttempts));
    read.intervalValue = durationValue(config, u"followup_interval_value", u"followup_interval_hours");
    read.intervalUnit = unitOf(config.value(u"followup_interval_unit"));
    read.followUpChannels = channelsOf(config);
    read.createTask = config.value(u"followup_create_task") == QJsonValue(true);
    read.taskTitle = textForm(config.value(u"followup_task_title"));
    read.taskAssigneeId = jsonIdAsString(config.value(u"followup_task_assignee_id"));
    return read;
}

QJsonObject LegalConciergeConfig::toConfig() const
{
    // Blank messages are dropped here, so the written list can be shorter than the attempts number
    // next to it.
    QJsonArray messages;
    for (const QString& text : followUpMessages) {
        if (!text.trimmed().isEmpty())
            messages.append(text.trimmed());
    }
    // With the task switched off, the assignee goes out as null and the title as empty text, so
    // saving in that state clears both from the stored map.
    const QJsonValue assignee
        = createTask && taskAssigneeId ? QJsonValue(*taskAssigneeId) : QJsonValue(QJsonValue::Null);
    return QJsonObject {
        { QStringLiteral("message"), message.trimmed() },
        { QStringLiteral("followup_enabled"), followUpEnabled },
        { QStringLiteral("followup_initial_wait_value"), initialWaitValue },
        { QStringLiteral("followup_initial_wait_unit"), followUpUnitKey(initialWaitUnit) },
        { QStringLiteral("followup_initial_wait_hours"), reminderIntervalToHours(initialWaitValue, initialWaitUnit) },
        { QStringLiteral("followup_attempts"), attempts },
        { QStringLiteral("followup_interval_value"), intervalValue },
        { QStringLiteral("followup_interval_unit"), followUpUnitKey(intervalUnit) },
        { QStringLiteral("followup_interval_hours"), reminderIntervalToHours(intervalValue, intervalUnit) },
        { QStringLiteral("followup_messages"), messages },
        { QStringLiteral("followup_channels"), QJsonArray::fromStringList(followUpChannels) },
        { QStringLiteral("followup_create_task"), createTask },
        { QStringLiteral("followup_task_title"), createTask ? taskTitle.trimmed() : QString() },
        { QStringLiteral("followup_task_assignee_id"), assignee },
    };
}

QString LegalConciergeConfig::summary() const
{
    if (!enabled)
        return QStringLiteral("Desligada — nenhum envio automático.");
    if (!followUpEnabled)
        return QStringLiteral("Envia o texto configurado, sem cobrança automática.");
    QStringList channels;
    for (const QString& channel : followUpChannels)
        channels.append(conciergeChannelLabel(channel));
    // Three attempts over WhatsApp and e-mail with an interval of 2 days read "Cobra 3 vezes por
    // WhatsApp e e-mail, a cada 2 dias."
    const QString times
        = attempts == 1 ? QStringLiteral("1 vez") : QString::number(attempts) + QStringLiteral(" vezes");
    return QStringLiteral("Cobra ") + times + QStringLiteral(" por ") + channels.join(QStringLiteral(" e "))
        + QStringLiteral(", a cada ") + QString::number(intervalValue) + u' '
        + conciergeUnitLabel(intervalUnit, intervalValue) + u'.';
}

QString conciergeUnitLabel(FollowUpUnit unit, qint64 count)
{
    if (unit == FollowUpUnit::days)
        return count == 1 ? QStringLiteral("dia") : QStringLiteral("dias");
    return count == 1 ? QStringLiteral("hora") : QStringLiteral("horas");
}

QString conciergeChannelLabel(const QString& channel)
{
    return channel == u"email" ? QStringLiteral("e-mail") : QStringLiteral("WhatsApp");
}

} // namespace oravela
