#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The texts every plans screen shows for a plan's status and duration.

// "Rascunho", "Ativo", …; an unknown status is its own label and an absent one "—".
QString planStatusLabel(const std::optional<QString>& status);
// "weeks" or "days" when the protocol says so; "months" for anything else, no protocol included.
QString treatmentPlanDurationUnit(const QJsonObject& protocol);
// "1 semana", "12 meses": the duration of a plan or template by its protocol's unit (months read
// `validity_months` before the protocol's `duration_months`); none when the number is absent or below 1.
std::optional<QString> treatmentPlanDurationLabel(const QJsonObject& plan);

} // namespace oravela
