#include "features/budgets/models/budget_item_draft.h"

#include "core/utils/app_masks.h"
#include "features/budgets/models/budget_money.h"
#include "features/budgets/models/budget_record.h"

namespace oravela {

QString BudgetItemDraft::itemName() const { return budgetItemName(name, procedureName.value_or(QString())); }

int BudgetItemDraft::quantityValue() const
{
    bool ok = false;
    const int value = quantity.trimmed().toInt(&ok);
    return ok ? value : 0;
}

qint64 BudgetItemDraft::unitCents() const { return budgetTextCents(unitValue); }

qint64 BudgetItemDraft::totalCents() const { return qint64(quantityValue()) * unitCents(); }

bool BudgetItemDraft::isValid() const
{
    return !itemName().isEmpty() && quantityValue() > 0 && AppMasks::parseCurrencyCents(unitValue).has_value();
}

bool BudgetItemDraft::hasContent() const
{
    return procedureId.has_value() || !name.trimmed().isEmpty() || !unitValue.trimmed().isEmpty();
}

QJsonObject BudgetItemDraft::toPayload() const
{
    QJsonObject item { { "item_name", itemName() },
        { "item_type", procedureId ? QStringLiteral("procedure") : QStringLiteral("other") },
        { "quantity", quantityValue() }, { "unit_value_cents", unitCents() } };
    if (procedureId)
        item.insert("procedure_id", *procedureId);
    return item;
}

} // namespace oravela
