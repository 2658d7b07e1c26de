#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela::temporary_assignments {

// "10/03/2025 → 14/03/2025 · Férias": the dates present and the reason, when there is one.
QString subtitle(const QJsonObject& assignment);
// Why the form cannot be sent as it is, or nothing.
std::optional<QString> refusal(const QString& original, const QString& substitute, QDate start, QDate end);
QJsonObject body(const QString& original, const QString& substitute, QDate start, QDate end, const QString& reason);

} // namespace oravela::temporary_assignments
