/*
 * Turns the expense form's values into the JSON objects that are sent on save, and answers the
 * form's questions about categories and suppliers. A new expense starts from the same entry keys
 * as an edited one and then gains its plan or recurrence and its receipts, so a key added to the
 * entry body reaches both kinds of save. The functions hold no state: category and supplier lists
 * come in as arguments, and the category helpers work on one flat list in which `parent_id` tells
 * a subcategory from a top-level one.
 */
#include "features/financial/models/expense_payload.h"

#include "core/utils/search_fold.h"

#include <QJsonArray>

namespace oravela {

namespace {

// The key stays in the body with a null for an empty text, so a field the user cleared is still
// sent as cleared.
QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }

// The days go along only with an enabled reminder, and a text that is not a whole number counts as
// 0 days.
void addExpenseReminder(QJsonObject& body, const ExpenseFormValues& values)
{
    body.insert("reminder_enabled", values.reminder);
    if (values.reminder)
        body.insert("reminder_days_before", wholeNumberOr(values.reminderDaysText, 0));
}

QJsonArray expensePlanJson(const QList<ExpenseInstallment>& plan)
{
    QJsonArray rows;
    for (const ExpenseInstallment& row : plan)
        rows.append(QJsonObject { { "amount_cents", row.cents }, { "due_date", row.dueDate.toString(Qt::ISODate) } });
    return rows;
}

} // namespace

// Texts are trimmed before textOrNull sees them, so a supplier or note of spaces alone is sent as
// null and not as blanks.
QJsonObject expenseEntryBody(const ExpenseFormValues& values)
{
    QJsonObject body { { "category_id", values.categoryId }, { "description", values.description.trimmed() } };
    if (values.amountCents)
        body.insert("amount_cents", *values.amountCents);
    body.insert("due_date", values.dueDate.toString(Qt::ISODate));
    body.insert("payment_method", textOrNull(values.paymentMethod));
    body.insert("bank_account_id", values.bankAccountId ? QJsonValue(*values.bankAccountId) : QJsonValue::Null);
    body.insert("supplier", textOrNull(values.supplier.trimmed()));
    body.insert("classification", textOrNull(values.classification));
    body.insert("notes", textOrNull(values.notes.trimmed()));
    body.insert("is_tax_deductible", values.taxDeductible);
    addExpenseReminder(body, values);
    return body;
}

QJsonObject expenseCreationBody(const ExpenseFormValues& values, const ExpenseCreation& creation)
{
    QJsonObject body = expenseEntryBody(values);
    // Instalments win over a recurrence: when both are set, the recurrence is left out of the
    // body.
    if (creation.installments) {
        body.insert("installment_plan", expensePlanJson(*creation.installments));
    } else if (creation.recurrence) {
        body.insert("recurrence", creation.recurrence->period);
        // The count goes only with a recurrence that ends. Its text falls back to 1 when it is not
        // a whole number.
        if (creation.recurrence->untilStopped)
            body.insert("recurrence_until_stopped", true);
        else
            body.insert("recurrence_count", wholeNumberOr(creation.recurrence->countText, 1));
    }
    if (!creation.receiptStoredFileIds.isEmpty())
        body.insert("receipt_stored_file_ids", QJsonArray::fromStringList(creation.receiptStoredFileIds));
    return body;
}

QString expenseSavedNotice(bool editing, const ExpenseCreation& creation)
{
    if (editing)
        return QStringLiteral("Despesa atualizada.");
    // Checks instalments before the recurrence, in the same order as expenseCreationBody, so the
    // notice names what was sent: a plan of 3 rows gives "3x". A recurrence with a fixed count
    // gets the plain notice at the end.
    if (creation.installments)
        return QStringLiteral("Despesa parcelada em %1x.").arg(creation.installments->size());
    if (creation.recurrence && creation.recurrence->untilStopped)
        return QStringLiteral("Despesa recorrente criada — repete até você encerrar.");
    return QStringLiteral("Despesa lançada.");
}

QList<std::pair<QString, QString>> expenseRecurrencePeriods()
{
    return { { "weekly", "Semanal" }, { "biweekly", "Quinzenal" }, { "monthly", "Mensal" },
        { "quarterly", "Trimestral" }, { "semiannual", "Semestral" }, { "annual", "Anual" } };
}

QList<std::pair<QString, QString>> expenseClassifications()
{
    return { { "", "Não classificada" }, { "fixed", "Fixa" }, { "variable", "Variável" },
        { "investment", "Investimento" } };
}

// With no id to open, the first top-level category is preselected, or nothing when the list has
// none. With "7" whose parent is "2" the result is top-level "2" and subcategory "7"; if "7" has
// no parent it is itself the top level.
ExpenseCategoryChoice expenseCategoryChoice(const JsonList& categories, const std::optional<QString>& categoryId)
{
    if (!categoryId || categoryId->isEmpty()) {
        const JsonList top = expenseTopCategories(categories);
        if (top.isEmpty())
            return {};
        return { jsonIdAsString(top.first().value(u"id")), std::nullopt };
    }
    for (const QJsonObject& category : categories) {
        if (jsonIdAsString(category.value(u"id")) != categoryId)
            continue;
        const std::optional<QString> parent = jsonIdAsString(category.value(u"parent_id"));
        if (parent && !parent->isEmpty())
            return { parent, categoryId };
        // The id was found and is top-level, so it ends the same way as an id missing from the
        // list.
        break;
    }
    return { categoryId, std::nullopt };
}

JsonList expenseTopCategories(const JsonList& categories)
{
    JsonList top;
    for (const QJsonObject& category : categories) {
        const std::optional<QString> parent = jsonIdAsString(category.value(u"parent_id"));
        if (!parent || parent->isEmpty())
            top.append(category);
    }
    return top;
}

JsonList expenseSubcategories(const JsonList& categories, const QString& parentId)
{
    JsonList children;
    for (const QJsonObject& category : categories) {
        // An absent parent never equals a text, so a category without a readable `parent_id` is
        // not taken as a child even if `parentId` is empty.
        if (jsonIdAsString(category.value(u"parent_id")) == parentId)
            children.append(category);
    }
    return children;
}

bool isNewSupplierName(const QString& name, const QStringList& supplierNames)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !supplierNames.contains(trimmed, Qt::CaseInsensitive);
}

bool creditorJoinsSuppliers(
    const QString& creditor, const QString& openedWith, const std::optional<QStringList>& supplierNames)
{
    // The list is tested first because it is dereferenced last. The comparison with the opening
    // name respects letter case, but a change of case alone still adds nothing when the list
    // already has that name.
    return supplierNames && creditor.trimmed() != openedWith.trimmed() && isNewSupplierName(creditor, *supplierNames);
}

QStringList supplierSuggestions(const QString& typed, const QStringList& supplierNames)
{
    const QString wanted = foldSearchText(typed.trimmed());
    // Every text contains the empty one, so without this return a blank field would suggest the
    // whole list.
    if (wanted.isEmpty())
        return {};
    QStringList found;
    for (const QString& name : supplierNames) {
        if (foldSearchText(name).contains(wanted))
            found.append(name);
    }
    return found;
}

} // namespace oravela
