/*
 * Maps the codes stored on a budget to the Portuguese labels and badge tones users see, and holds
 * small rules that depend on those codes. The two code lists are built once and serve as the
 * source for both label lookups, which fall back to the first entry, so the order of a list
 * decides more than how it is displayed. Status lookups expect a code already passed through
 * budgetStatus, which turns a missing status into "pending".
 */
#include "features/budgets/models/budget_record.h"

#include <QJsonValue>

namespace oravela {

const QList<BudgetCode>& budgetPaymentTypes()
{
    // "cash" has to stay first: budgetPaymentLabel uses the first entry for codes it does not
    // find.
    static const QList<BudgetCode> types { { QStringLiteral("cash"), QStringLiteral("À vista") },
        { QStringLiteral("card_installments"), QStringLiteral("Cartão parcelado") },
        { QStringLiteral("recurring_pix"), QStringLiteral("PIX recorrente") },
        { QStringLiteral("boleto"), QStringLiteral("Boleto") }, { QStringLiteral("mixed"), QStringLiteral("Misto") } };
    return types;
}

bool isInstallmentPaymentType(const QString& code)
{
    // Every listed type but "cash" qualifies, "mixed" included; an unknown code does not.
    return code != u"cash"
        && std::ranges::any_of(budgetPaymentTypes(), [&code](const BudgetCode& type) { return type.code == code; });
}

QString budgetPaymentLabel(const QJsonValue& code)
{
    const QString text = code.toString();
    for (const BudgetCode& type : budgetPaymentTypes()) {
        if (type.code == text)
            return type.label;
    }
    return budgetPaymentTypes().first().label;
}

const QList<BudgetCode>& budgetStatuses()
{
    // "pending" has to stay first, as budgetStatusLabel falls back to this entry.
    static const QList<BudgetCode> statuses { { QStringLiteral("pending"), QStringLiteral("Pendente") },
        { QStringLiteral("approved"), QStringLiteral("Aprovado") },
        { QStringLiteral("in_progress"), QStringLiteral("Em andamento") },
        { QStringLiteral("paid"), QStringLiteral("Quitado") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") } };
    return statuses;
}

QString budgetStatus(const QJsonObject& budget)
{
    const QString status = budget.value(u"status").toString();
    return status.isEmpty() ? QStringLiteral("pending") : status;
}

QString budgetStatusLabel(const QString& status)
{
    for (const BudgetCode& known : budgetStatuses()) {
        if (known.code == status)
            return known.label;
    }
    return budgetStatuses().first().label;
}

BadgeTone budgetStatusTone(const QString& status)
{
    if (status == u"approved")
        return BadgeTone::success;
    if (status == u"in_progress")
        return BadgeTone::info;
    if (status == u"paid")
        return BadgeTone::sage;
    if (status == u"cancelled")
        return BadgeTone::danger;
    // "pending" and unknown codes share this tone, in step with the label's fallback.
    return BadgeTone::gold;
}

namespace {

bool isSet(const QJsonObject& budget, QStringView key)
{
    // The service may send a key with null, which counts here the same as no key at all.
    const QJsonValue value = budget.value(key);
    return !value.isUndefined() && !value.isNull();
}

} // namespace

QString budgetDisplayStatusLabel(const QJsonObject& budget)
{
    const QString status = budgetStatus(budget);
    // The order matters: a refusal wins over any status, acceptance shows only while the budget is
    // approved, and a sent link only while it is pending. An accepted budget that has moved on to
    // "in_progress" therefore shows "Em andamento".
    if (isSet(budget, u"refused_at"))
        return QStringLiteral("Recusado pelo paciente");
    if (isSet(budget, u"accepted_at") && status == u"approved")
        return QStringLiteral("Aceito pelo paciente");
    if (status == u"pending" && isSet(budget, u"acceptance_sent_at"))
        return QStringLiteral("Aguardando aceite");
    return budgetStatusLabel(status);
}

// An empty or unknown code does not allow deleting, so pass the result of budgetStatus and not the
// raw field.
bool budgetStatusAllowsDelete(const QString& status) { return status == u"pending" || status == u"cancelled"; }

QString budgetItemName(const QString& typedName, const QString& procedureName)
{
    const QString typed = typedName.trimmed();
    return typed.isEmpty() ? procedureName.trimmed() : typed;
}

QString incompleteBudgetItemMessage(const QString& name)
{
    return QStringLiteral("Complete o item ") + (name.isEmpty() ? QStringLiteral("sem nome") : u'"' + name + u'"')
        + QStringLiteral(": procedimento ou nome, quantidade e valor (use 0,00 se não for cobrado)");
}

} // namespace oravela
