#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/models/expense_payload.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QCompleter;
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class ExpensePlanSection;
class ExpenseRecurrenceSection;
class ReceiptAttachmentsField;
class SaveAction;

// What a successful save leaves behind: the outcome and the notice that says so.
struct ExpenseFormResult
{
    ExpenseFormOutcome outcome;
    QString notice;
    // A save's answer was lost: the expense may be stored even if the dialog is then left.
    bool answerLost = false;
    // Creditors a save of this dialog already made suppliers (or may have): a save again adds none twice.
    QStringList joinedSuppliers;
};

// The expense form: name, category and subcategory, class, amount, due date, method, source account,
// creditor, notes, and for a new expense its receipts, instalments or recurrence; the reminder and the
// tax flag for both. Closes once the service saved the expense; the outcome is read from `result()`.
class ExpenseFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ExpenseFormDialog(QWidget* context, ExpenseFormInputs inputs);
    ~ExpenseFormDialog() override;

    bool isEditing() const { return m_entry.has_value(); }
    bool isAmountHidden() const;
    // Filled by the save that succeeded; kept apart from the dialog so it outlives it.
    std::shared_ptr<ExpenseFormResult> result() const { return m_result; }
    // What the fields hold now, in the shape a save sends.
    ExpenseFormValues values() const;
    qint64 totalCents() const;
    std::optional<QDate> parsedDueDate() const;
    // The active suppliers' names, once loaded.
    const QStringList& supplierNames() const { return m_supplierNames; }

private:
    void buildFields();
    void addNameField();
    void addCategoryFields();
    void addAmountAndDueFields();
    void addChoiceFields();
    void addCreditorField();
    void addNotesField();
    void addCreationSections();
    void addReminderAndTaxFields();
    void addButtons();
    void fillFromEntry();
    void loadReferences();
    void manageCategories();
    void showCategories();
    void showSubcategories();
    void showModes();
    void pickDueDate();
    void inputsChanged();
    void submit(bool payNow);
    std::optional<QString> chosenCategory() const;

    std::optional<QJsonObject> m_entry;
    ExpenseFormInputs m_inputs;
    std::shared_ptr<ExpenseFormResult> m_result;
    std::optional<QString> m_topCategory;
    std::optional<QString> m_subcategory;
    QString m_classification;
    QString m_paymentMethod;
    std::optional<QString> m_bankAccountId;
    QStringList m_supplierNames;
    bool m_suppliersLoaded = false;
    // What the fields held as the dialog opened.
    ExpenseFormValues m_opened;

    QLineEdit* m_name = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_subcategoryField = nullptr;
    AppSelectField* m_class = nullptr;
    QLineEdit* m_amount = nullptr;
    AppFieldFrame* m_amountFrame = nullptr;
    QLineEdit* m_dueDate = nullptr;
    AppFieldFrame* m_dueFrame = nullptr;
    AppSelectField* m_method = nullptr;
    AppSelectField* m_account = nullptr;
    QLineEdit* m_creditor = nullptr;
    QCompleter* m_creditorCompleter = nullptr;
    QStringListModel* m_creditorSuggestions = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    ReceiptAttachmentsField* m_attachments = nullptr;
    ExpensePlanSection* m_plan = nullptr;
    ExpenseRecurrenceSection* m_recurrence = nullptr;
    QCheckBox* m_reminder = nullptr;
    QLineEdit* m_reminderDays = nullptr;
    QWidget* m_reminderDaysFrame = nullptr;
    QCheckBox* m_taxDeductible = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveAndPay = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
