/*
 * Reads the guide settings out of a flow's stored config, writes them back into that config and
 * words the follow-up plan. read() prefers the guide's own keys, then older ones, then defaults;
 * config() writes just the guide's own keys, so after a save these win on the next read. Waits are
 * stored in hours but edited as a number text with a unit, converted on the way in and out.
 */
#include "features/agenda_settings/models/procedure_guide.h"

#include "core/json/json_read.h"
#include "core/utils/plural_text.h"

#include <QJsonArray>

namespace oravela::procedure_guide {

namespace {

// Stands in when the stored message is blank. The names in braces stay as they are; nothing in
// these functions fills them.
const QString defaultMessage
    = QStringLiteral("Olá {primeiro_nome}! Segue a guia do seu atendimento para assinatura: {link}");
const QString defaultFollowUp = QStringLiteral(
    "Olá {primeiro_nome}! Passando para lembrar da assinatura da guia do seu atendimento. É rapidinho: {link}");

// The guide's own key, else the older one; absent when neither is there.
QJsonValue stored(const QJsonObject& config, const char* key, const char* older)
{
    // A stored null counts as missing and falls through to the older key. The result may be null
    // or undefined, and the callers treat both alike.
    const QJsonValue own = config.value(QLatin1String(key));
    if (!own.isUndefined() && !own.isNull())
        return own;
    return older ? config.value(QLatin1String(older)) : QJsonValue();
}

// Three outcomes: the fallback when nothing is stored, the stored bool, or nothing for another
// type, which makes read() refuse the whole flow.
std::optional<bool> flag(const QJsonValue& value, bool fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<int> hours(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 24;
    const std::optional<qint64> whole = jsonWholePart(value);
    if (!whole || double(*whole) != value.toDouble() || *whole < 1 || *whole > 24 * 3650)
        return std::nullopt;
    return int(*whole);
}

int fieldHours(const QString& text, FollowUpUnit unit) { return followUpHoursOf(text, unit, 24); }

} // namespace

std::optional<ProcedureGuideSettings> read(const QJsonObject& flow)
{
    const QJsonObject config = flow.value(u"config").toObject();
    ProcedureGuideSettings settings;
    // With no key of its own stored, sending follows the flow's `enabled`; this setting has no
    // older key.
    const auto send = flag(stored(config, "execution_enabled", nullptr), flow.value(u"enabled") == QJsonValue(true));
    const auto followUp = flag(stored(config, "execution_followup_enabled", "followup_enabled"), false);
    const auto task = flag(stored(config, "execution_followup_create_task", "followup_create_task"), false);
    const auto wait = hours(stored(config, "execution_followup_initial_wait_hours", "followup_initial_wait_hours"));
    const auto interval = hours(stored(config, "execution_followup_interval_hours", "followup_interval_hours"));
    const QJsonValue messages = stored(config, "execution_followup_messages", "followup_messages");
    // One unreadable value refuses everything: showing a default in its place would let the next
    // save overwrite what is stored.
    if (!send || !followUp || !task || !wait || !interval
        || !(messages.isUndefined() || messages.isNull() || messages.isArray()))
        return std::nullopt;
    settings.sendOnExecution = *send;
    settings.followUp = *followUp;
    settings.createTask = *task;
    const QString message = config.value(u"execution_message").toString();
    settings.message = message.trimmed().isEmpty() ? defaultMessage : message;
    // A stored null is the default number chosen here: only a key never written falls back to the flow's own.
    const QJsonValue instance = config.value(u"execution_whatsapp_instance_id");
    settings.instanceId = jsonIdAsString(instance.isUndefined() ? flow.value(u"whatsapp_instance_id") : instance);
    const FollowUpDuration waitShown = followUpDurationFromHours(*wait);
    const FollowUpDuration intervalShown = followUpDurationFromHours(*interval);
    settings.attempts = { QString::number(waitShown.value), waitShown.unit, QString::number(intervalShown.value),
        intervalShown.unit, {} };
    // Blank and non-text entries are dropped, then one default is added if none is left, so a
    // state that was read has at least one message.
    for (const QJsonValue& text : messages.toArray()) {
        if (!text.toString().trimmed().isEmpty())
            settings.attempts.messages.append(text.toString());
    }
    if (settings.attempts.messages.isEmpty())
        settings.attempts.messages.append(defaultFollowUp);
    return settings;
}

QJsonObject config(QJsonObject config, const ProcedureGuideSettings& settings)
{
    QJsonArray messages;
    for (const QString& text : settings.attempts.messages)
        messages.append(text.trimmed());
    config.insert(QStringLiteral("execution_enabled"), settings.sendOnExecution);
    config.insert(QStringLiteral("execution_message"), settings.message.trimmed());
    // Null is written out instead of leaving the key away, because read() takes a missing key as
    // the flow's own number.
    config.insert(QStringLiteral("execution_whatsapp_instance_id"),
        settings.instanceId ? QJsonValue(*settings.instanceId) : QJsonValue(QJsonValue::Null));
    config.insert(QStringLiteral("execution_followup_enabled"), settings.followUp);
    config.insert(QStringLiteral("execution_followup_initial_wait_hours"),
        fieldHours(settings.attempts.waitText, settings.attempts.waitUnit));
    config.insert(QStringLiteral("execution_followup_interval_hours"),
        fieldHours(settings.attempts.intervalText, settings.attempts.intervalUnit));
    config.insert(QStringLiteral("execution_followup_messages"), messages);
    config.insert(QStringLiteral("execution_followup_create_task"), settings.createTask);
    return config;
}

QString planText(const FollowUpAttemptsState& attempts)
{
    const QString wait = humanFollowUpDuration(followUpWholeNumber(attempts.waitText).value_or(0), attempts.waitUnit);
    // The total includes the first reminder: with a count of 3, one goes after the wait and two
    // follow at the interval. With 1 the interval has no use and is not mentioned.
    if (attempts.count() <= 1)
        return QStringLiteral("Uma cobrança só: sai ") + wait
            + QStringLiteral(" depois do envio da guia, e não repete.");
    const QString interval
        = humanFollowUpDuration(followUpWholeNumber(attempts.intervalText).value_or(0), attempts.intervalUnit);
    return QStringLiteral("1ª cobrança ") + wait + QStringLiteral(" depois do envio da guia; as seguintes a cada ")
        + interval + QStringLiteral(". ")
        + countedText(attempts.count(), QStringLiteral("cobrança"), QStringLiteral("cobranças"))
        + QStringLiteral(" no total.");
}

} // namespace oravela::procedure_guide
