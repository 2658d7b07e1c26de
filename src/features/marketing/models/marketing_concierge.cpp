/*
 * Reads a form's follow-up settings from loosely typed JSON and describes them in one Portuguese
 * sentence. marketingFormConcierge extracts the settings object, and marketingConciergeSummary
 * turns it into text through helpers that each supply a default for missing or unusable values.
 */
#include "features/marketing/models/marketing_concierge.h"

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

// A whole number as the settings store them: a number cut to its whole part, or a text of digits.
std::optional<qint64> conciergeWholeNumber(const QJsonValue& value)
{
    if (value.isString()) {
        // Text must be a whole number once trimmed: " 3 " gives 3, while "3.5" gives nothing and
        // lets the caller fall back.
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional(parsed) : std::nullopt;
    }
    return jsonWholePart(value);
}

qint64 conciergeAttempts(const QJsonObject& concierge)
{
    const qint64 messages = readArray(concierge, u"followup_messages").size();
    // Without a usable stored number, the messages are counted, with at least one attempt. The
    // clamp applies to both sources: 7 messages give 5, and a stored 0 gives 1.
    const qint64 attempts
        = conciergeWholeNumber(concierge.value(u"followup_attempts")).value_or(std::max<qint64>(1, messages));
    return std::clamp<qint64>(attempts, 1, 5);
}

qint64 conciergeIntervalValue(const QJsonObject& concierge)
{
    // The general value wins over the hours field, and 24 is the last resort.
    if (const std::optional<qint64> value = conciergeWholeNumber(concierge.value(u"followup_interval_value")))
        return *value;
    return conciergeWholeNumber(concierge.value(u"followup_interval_hours")).value_or(24);
}

QString conciergeChannels(const QJsonObject& concierge)
{
    const QJsonValue stored = concierge.value(u"followup_channels");
    QStringList channels;
    // A missing or non-array setting counts as WhatsApp alone.
    for (const QJsonValue& channel : stored.isArray() ? stored.toArray() : QJsonArray { QStringLiteral("whatsapp") }) {
        const QString key = channel.toString();
        const QString shown = key == u"email" ? QStringLiteral("e-mail") : QStringLiteral("WhatsApp");
        // The key is checked as well because `shown` reads "WhatsApp" for unknown keys too.
        // Repeated channels are listed once.
        if ((key == u"email" || key == u"whatsapp") && !channels.contains(shown))
            channels.append(shown);
    }
    // Reached for an empty array or one with unknown channels only.
    if (channels.isEmpty())
        channels.append(QStringLiteral("WhatsApp"));
    return channels.join(QStringLiteral(" e "));
}

} // namespace

QJsonObject marketingFormConcierge(const QJsonValue& form)
{
    // A form that is not an object, or has no settings object, gives an empty result, which the
    // summary reports as switched off.
    const QJsonValue concierge = form.toObject().value(u"concierge");
    return concierge.isObject() ? concierge.toObject() : QJsonObject();
}

QString marketingConciergeSummary(const QJsonObject& concierge)
{
    // Only a JSON true counts as on; a missing value, 1 or the text "true" reads as off.
    if (concierge.value(u"enabled") != QJsonValue(true))
        return QStringLiteral("Desligada — nenhum envio automático.");
    if (concierge.value(u"followup_enabled") != QJsonValue(true))
        return QStringLiteral("Envia o texto configurado, sem cobrança automática.");
    const qint64 attempts = conciergeAttempts(concierge);
    const qint64 interval = conciergeIntervalValue(concierge);
    const bool days = concierge.value(u"followup_interval_unit").toString() == u"days";
    const QString unit = days ? (interval == 1 ? QStringLiteral("dia") : QStringLiteral("dias"))
                              : (interval == 1 ? QStringLiteral("hora") : QStringLiteral("horas"));
    const QString times
        = attempts == 1 ? QStringLiteral("1 vez") : QString::number(attempts) + QStringLiteral(" vezes");
    // For two attempts, both channels with WhatsApp first and an interval of 3 days: "Cobra 2
    // vezes por WhatsApp e e-mail, a cada 3 dias."
    return QStringLiteral("Cobra ") + times + QStringLiteral(" por ") + conciergeChannels(concierge)
        + QStringLiteral(", a cada ") + QString::number(interval) + u' ' + unit + u'.';
}

} // namespace oravela
