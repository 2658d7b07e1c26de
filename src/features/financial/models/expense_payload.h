#pragma once

#include "core/json/json_read.h"
#include "features/financial/models/expense_installment_plan.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the expense form holds when it saves, read from its fields.
struct ExpenseFormValues
{
    QString categoryId;
    QString description;
    // None when the user may not see the entry's value: the amount is then not sent at all.
    std::optional<qint64> amountCents;
    QDate dueDate;
    QString paymentMethod; // "" when not given
    std::optional<QString> bankAccountId;
    QString supplier;
    QString classification; // "" when not classified
    QString notes;
    bool taxDeductible = false;
    bool reminder = false;
    QString reminderDaysText;
};

// How a new expense repeats.
struct ExpenseRecurrence
{
    QString period; // "weekly", …, "annual"
    bool untilStopped = true;
    QString countText;
};

// What only a new expense sends besides the form's values.
struct ExpenseCreation
{
    std::optional<QList<ExpenseInstallment>> installments;
    std::optional<ExpenseRecurrence> recurrence;
    QStringList receiptStoredFileIds;
};

// The entry's keys as both a new and an edited expense send them.
QJsonObject expenseEntryBody(const ExpenseFormValues& values);
// A new expense: the entry's keys, then its instalments or recurrence and the receipts.
QJsonObject expenseCreationBody(const ExpenseFormValues& values, const ExpenseCreation& creation);
// The notice after a save.
QString expenseSavedNotice(bool editing, const ExpenseCreation& creation);

// The repeat periods in the order offered: code and label.
QList<std::pair<QString, QString>> expenseRecurrencePeriods();
// The classes of an expense in the order offered ("" is "Não classificada").
QList<std::pair<QString, QString>> expenseClassifications();

// The category and subcategory the form opens with for an entry's `category_id`: a known subcategory
// opens under its parent; any other id (unknown ones too) is the top-level choice.
struct ExpenseCategoryChoice
{
    std::optional<QString> topLevel;
    std::optional<QString> subcategory;
};
ExpenseCategoryChoice expenseCategoryChoice(const JsonList& categories, const std::optional<QString>& categoryId);
// Top-level categories (no `parent_id`), in the given order.
JsonList expenseTopCategories(const JsonList& categories);
JsonList expenseSubcategories(const JsonList& categories, const QString& parentId);

// Whether the creditor must be added to the suppliers: a non-empty name that no known supplier has, letter
// case aside (accents count).
bool isNewSupplierName(const QString& name, const QStringList& supplierNames);
// Whether saving adds the creditor to the suppliers: a new name (isNewSupplierName) that the user put in the
// dialog, never the one an edited entry already had (`openedWith`; empty for a new expense), checked against a
// supplier list that did load (none: nothing added).
bool creditorJoinsSuppliers(
    const QString& creditor, const QString& openedWith, const std::optional<QStringList>& supplierNames);
// Known supplier names containing the typed text, case and accents aside; none for a blank text.
QStringList supplierSuggestions(const QString& typed, const QStringList& supplierNames);

} // namespace oravela
