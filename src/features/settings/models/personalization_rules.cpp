/*
 * Reads the time zone and welcome message from a clinic record, and builds the settings sections
 * to write back from what changed since they were read.
 */
#include "features/settings/models/personalization_rules.h"

#include "core/json/json_read.h"

namespace oravela {

const QStringList& clinicTimezoneChoices()
{
    static const QStringList zones { QStringLiteral("America/Sao_Paulo"), QStringLiteral("America/Manaus"),
        QStringLiteral("America/Fortaleza"), QStringLiteral("America/Recife"), QStringLiteral("America/Cuiaba"),
        QStringLiteral("America/Belem") };
    return zones;
}

PersonalizationValues personalizationValuesOf(const QJsonObject& record)
{
    PersonalizationValues values;
    const QJsonValue settings = record.value(u"settings");
    // Without a settings object the defaults stand: the default zone and an empty message.
    if (!settings.isObject())
        return values;
    const QJsonObject map = settings.toObject();
    values.timezone = readOptionalText(map, u"timezone").value_or(defaultClinicTimezone);
    values.welcomeMessage = readOptionalText(readMap(map, u"branding"), u"welcome_message").value_or(QString());
    return values;
}

QJsonObject personalizationSections(const QJsonObject& freshRecord, const PersonalizationValues& opened,
    const QString& welcome, const QString& timezone)
{
    QJsonObject sections;
    if (timezone != opened.timezone)
        sections.insert(QStringLiteral("timezone"), timezone);
    if (welcome != opened.welcomeMessage) {
        const QJsonValue settings = freshRecord.value(u"settings");
        // The branding comes from the fresh record, not from the opened values, so keys changed
        // elsewhere in the meantime are not overwritten with old ones.
        QJsonObject branding = settings.isObject() ? readMap(settings.toObject(), u"branding") : QJsonObject();
        branding.insert(QStringLiteral("welcome_message"), welcome.trimmed());
        sections.insert(QStringLiteral("branding"), branding);
    }
    // An empty object means that neither value changed.
    return sections;
}

} // namespace oravela
