#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

class AuthNotifier;

// Identifies where the session works: "all" across every unit, a unit's id, or "" when no unit is set.
// Pages reload when it changes (UnitScopeListener).
QString unitScopeKey(const AuthNotifier& auth);
// The scope as a person reads it: "Todas as clínicas" across units, the unit's name, or "Clínica".
QString unitScopeLabel(const AuthNotifier& auth);
// A page header's subtitle naming the scope: "<prefix> · <label>", or the label alone without a prefix.
// Reads the session of the current provider scope once.
QString unitScopePageSubtitle(const QString& prefix = {});
// The non-empty `parts` joined with " · "; in the all-units scope the item's "unit_name" comes first,
// so rows of different units can be told apart.
QString joinItemSubtitle(const QJsonObject& item, const QStringList& parts, bool allUnits);

} // namespace oravela
