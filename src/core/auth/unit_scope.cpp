/*
 * Derives the texts that identify and describe the session's unit scope. The all-units flag is
 * checked before the current unit, so key and label agree on which case applies.
 */
#include "core/auth/unit_scope.h"

#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

QString unitScopeKey(const AuthNotifier& auth)
{
    if (auth.isAllUnitsScope())
        return QStringLiteral("all");
    const std::optional<QJsonObject> unit = auth.currentUnit();
    // A unit whose id cannot be read gives the same "" as no unit.
    return unit ? jsonIdAsString(unit->value(u"id")).value_or(QString()) : QString();
}

QString unitScopeLabel(const AuthNotifier& auth)
{
    if (auth.isAllUnitsScope())
        return QStringLiteral("Todas as clínicas");
    const std::optional<QJsonObject> unit = auth.currentUnit();
    const QString name = unit ? unit->value(u"name").toString() : QString();
    // Covers both a missing unit and a unit with an empty name.
    return name.isEmpty() ? QStringLiteral("Clínica") : name;
}

QString unitScopePageSubtitle(const QString& prefix)
{
    const QString label = unitScopeLabel(readProvider(authProvider));
    return prefix.isEmpty() ? label : prefix + separator + label;
}

QString joinItemSubtitle(const QJsonObject& item, const QStringList& parts, bool allUnits)
{
    QStringList kept;
    const QJsonValue unitName = item.value(u"unit_name");
    // With allUnits, unit_name "Centro" and parts "Ana", "", "Sala 2" the result is "Centro · Ana
    // · Sala 2"; skipping empty parts avoids doubled separators.
    if (allUnits && unitName.isString() && !unitName.toString().isEmpty())
        kept.append(unitName.toString());
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

} // namespace oravela
