/*
 * Finds the confirmation reminder among a procedure's flows and words it as one line.
 */
#include "features/appointment_form/models/confirmation_line.h"

namespace oravela {

std::optional<QJsonObject> confirmationFlowOf(const JsonList& flows)
{
    for (const QJsonObject& flow : flows) {
        if (readText(flow, u"flow") == u"confirmacao")
            return flow.isEmpty() ? std::nullopt : std::optional<QJsonObject>(flow);
    }
    return std::nullopt;
}

QString confirmationFlowLabel(const QJsonObject& flow)
{
    // The values under "resolved" are used when that object is there, otherwise the flow's own
    // fields.
    const QJsonObject settings = flow.value(u"resolved").isObject() ? flow.value(u"resolved").toObject() : flow;
    // A missing "enabled" counts as on, but one that is present and not exactly true, such as
    // null, counts as off.
    if (settings.contains(u"enabled") && settings.value(u"enabled") != QJsonValue(true))
        return QStringLiteral("Confirmação automática desabilitada para este procedimento");
    const int hours = jsonIdAsInt(settings.value(u"hours_before")).value_or(24);
    QString label = QStringLiteral("Confirmação automática: %1 h antes").arg(hours);
    if (readText(settings, u"source", QStringLiteral("default")) != u"procedure")
        label += QStringLiteral(" (padrão da clínica)");
    return label;
}

} // namespace oravela
