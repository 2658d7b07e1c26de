#pragma once

#include "core/json/json_read.h"
#include "features/financial/financial_category_manage.h"

#include <QDate>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// A saved expense: the entry as the service answered it (empty when the answer held none: the expense was
// saved all the same) and whether the user asked to pay it at once ("Salvar e pagar").
struct ExpenseFormOutcome
{
    QJsonObject entry;
    bool payNow = false;
};

// What the expense form opens with. `entry` edits an expense; without it the initial values prefill a new
// one (a scanned document gives them).
struct ExpenseFormInputs
{
    // Expense categories, top-level and subcategories together.
    JsonList categories;
    // The category select's entry that opens category management.
    std::optional<FinancialCategoryManage> manage = std::nullopt;
    std::optional<QJsonObject> entry = std::nullopt;
    std::optional<qint64> initialAmountCents = std::nullopt;
    QString initialDescription = {};
    std::optional<QDate> initialDueDate = std::nullopt;
    QString initialSupplier = {};
};

// ModalAnswers keys. The form's answer is an ExpenseFormOutcome; the payment dialogs' a bool.
inline const QString expenseFormDialogKey = QStringLiteral("expense_form");
inline const QString payExpenseDialogKey = QStringLiteral("pay_expense");
inline const QString bulkPayExpensesDialogKey = QStringLiteral("bulk_pay_expenses");

// Enters a new expense or edits one ("Lançar despesa" / "Editar despesa"): instalments, recurrence,
// reminder and receipts. The outcome once the service saved it; none when closed without saving. Left after a
// save whose answer was lost, an outcome without an entry: it may be stored, so the page reads itself again.
QCoro::Task<std::optional<ExpenseFormOutcome>> showExpenseFormDialog(QWidget* context, ExpenseFormInputs inputs);

// Registers the payment of one expense (part of it, all, or more), or attaches receipts to a paid one.
// False at once for an entry without an id; true when something was registered, or may have been (a payment's
// answer was lost): the page reads itself again.
QCoro::Task<bool> showPayExpenseDialog(QWidget* context, QJsonObject entry);

// Pays several expenses with one payment date, each with its own method, account, fine and interest.
// False at once for no entries; true when at least one payment was registered.
QCoro::Task<bool> showBulkPayExpensesDialog(QWidget* context, JsonList entries);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::ExpenseFormOutcome)
