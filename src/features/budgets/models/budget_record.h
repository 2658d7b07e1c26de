#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// A code the service stores and the label users see for it.
struct BudgetCode
{
    QString code;
    QString label;
};

// Payment types in the order the payment select lists them.
const QList<BudgetCode>& budgetPaymentTypes();
// Types paid in monthly instalments: only they carry a count and a first due date.
bool isInstallmentPaymentType(const QString& code);
// "À vista" for no code or an unknown one.
QString budgetPaymentLabel(const QJsonValue& code);

// Statuses in the order of the status filter.
const QList<BudgetCode>& budgetStatuses();
// A budget without a status is pending.
QString budgetStatus(const QJsonObject& budget);
// "Pendente" for any code it does not know.
QString budgetStatusLabel(const QString& status);
BadgeTone budgetStatusTone(const QString& status);
// The badge text, which also tells what the patient did with the acceptance link.
QString budgetDisplayStatusLabel(const QJsonObject& budget);
bool budgetStatusAllowsDelete(const QString& status);

// The typed name, else the linked procedure's name; both trimmed.
QString budgetItemName(const QString& typedName, const QString& procedureName);
QString incompleteBudgetItemMessage(const QString& name);

} // namespace oravela
