/*
 * Carries one budget item between the service's map and the texts an editor holds. fromStored
 * fills the texts, the value methods read them anew on each call so nothing goes stale while the
 * user types, and toPayload builds the outgoing map from those same readings. Text that does not
 * read counts as 0 there, so isValid has to hold before toPayload is used.
 */
#include "features/budgets/models/budget_item_draft.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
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
    // Parses the value text itself because unitCents gives 0 both for "0,00" and for text that
    // does not read.
    return !itemName().isEmpty() && quantityValue() > 0 && AppMasks::parseCurrencyCents(unitValue).has_value();
}

bool BudgetItemDraft::hasContent() const
{
    return storedId.has_value() || procedureId.has_value() || !name.trimmed().isEmpty()
        || !unitValue.trimmed().isEmpty();
}

QJsonObject BudgetItemDraft::toPayload() const
{
    QJsonObject item { { "item_name", itemName() }, { "quantity", quantityValue() },
        { "unit_value_cents", unitCents() } };
    // Ids go back as the service keys them: a stored item's 11 stays 11, never "11".
    if (storedId) {
        item.insert("id", jsonIdValue(*storedId));
        // A stored item without a procedure sends an explicit null, while a new one leaves the key
        // out.
        item.insert("procedure_id", procedureId ? jsonIdValue(*procedureId) : QJsonValue(QJsonValue::Null));
        return item;
    }
    item.insert("item_type", procedureId ? QStringLiteral("procedure") : QStringLiteral("other"));
    if (procedureId)
        item.insert("procedure_id", jsonIdValue(*procedureId));
    return item;
}

BudgetItemDraft BudgetItemDraft::fromStored(const QJsonObject& item)
{
    BudgetItemDraft draft;
    draft.storedId = jsonIdAsString(item.value(u"id"));
    draft.sessionsDone = qMax<qint64>(0, readInt(item, u"sessions_completed"));
    draft.storedName = readText(item, u"item_name");
    draft.name = draft.storedName;
    // A stored item without a quantity loads as 1, the same default a new draft starts with.
    draft.quantity = QString::number(readInt(item, u"quantity", 1));
    draft.unitValue = formatCents(readInt(item, u"unit_value_cents"));
    draft.procedureId = jsonIdAsString(item.value(u"procedure_id"));
    return draft;
}

} // namespace oravela
