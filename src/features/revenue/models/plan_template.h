#pragma once

#include "features/revenue/models/plan_revenue_form.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

namespace oravela {

// The payment method code of a template payment ("cartao_credito" is "credit_card"); none when the template
// names none, so the user picks one instead of a method nobody chose.
std::optional<QString> planTemplateMethod(const QJsonValue& code);

// Fills the wizard from a treatment-plan template: its title, a composition made of its items (matched to
// the catalogue where possible) and its payment terms replace the wizard's; the final value follows the new
// composition with the discount already typed. Origin, seller, notes, fees and discount type stay.
void applyPlanTemplate(PlanRevenueForm& form, const QJsonObject& record, QDate today);

} // namespace oravela
