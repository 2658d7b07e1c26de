#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/financial/financial_entry_dialogs.h"
#include "features/financial/models/entry_form_rules.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;
class EntryInstallmentPreview;
class PatientPickerField;
class SaveAction;

// What a successful save leaves behind, kept apart from the dialog so it outlives it.
struct FinancialEntryResult
{
    FinancialEntryOutcome outcome;
    QString notice;
    // A save's answer was lost: the entry may be stored even if the dialog is then left.
    bool answerLost = false;
};

// One receivable or payable, new ("Novo a receber" / "Novo a pagar": instalments, repetition, reminder)
// or edited ("Editar lançamento": status and payment day). The fields follow the chosen type; the dialog
// closes only once the service saved the entry.
class FinancialEntryDialog : public AppFormDialog
{
    Q_OBJECT

public:
    FinancialEntryDialog(QWidget* context, FinancialEntryInputs inputs);
    ~FinancialEntryDialog() override;

    bool isEditing() const { return m_inputs.entry.has_value(); }
    std::shared_ptr<FinancialEntryResult> result() const { return m_result; }
    NewEntryValues newValues() const;
    EditEntryValues editValues() const;
    EntryInstallmentPreview* preview() const { return m_preview; }

private:
    void buildFields();
    void addTypeAndCategory();
    void addIncomeFields();
    void addAmountAndDue();
    void addStatusFields();
    void addPlanFields();
    void addOtherFields();
    void addReminder();
    void addButtons();
    void fillInitialValues();
    void chooseType(const QString& type);
    void redraw();
    void showCategories();
    void manageCategories();
    void pickDueDate();
    void submit(bool payNow);
    JsonList categoriesOfType() const;

    FinancialEntryInputs m_inputs;
    std::shared_ptr<FinancialEntryResult> m_result;
    QString m_type;
    std::optional<QString> m_category;
    std::optional<QString> m_provider;
    QString m_status;
    QDate m_paidOn;
    std::optional<QDate> m_storedPaidOn;
    // The edited entry as the dialog opened.
    QJsonObject m_openedBody;

    AppSelectField* m_typeField = nullptr;
    QLabel* m_noCategory = nullptr;
    AppSelectField* m_categoryField = nullptr;
    AppSelectField* m_providerField = nullptr;
    AppSelectField* m_invoiceField = nullptr;
    PatientPickerField* m_patient = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_amount = nullptr;
    AppFieldFrame* m_amountFrame = nullptr;
    QLineEdit* m_due = nullptr;
    AppSelectField* m_statusField = nullptr;
    AppDateField* m_paidField = nullptr;
    AppSelectField* m_method = nullptr;
    QCheckBox* m_installments = nullptr;
    QLineEdit* m_count = nullptr;
    AppFieldFrame* m_countFrame = nullptr;
    EntryInstallmentPreview* m_preview = nullptr;
    AppSelectField* m_recurrence = nullptr;
    QLineEdit* m_occurrences = nullptr;
    AppFieldFrame* m_occurrencesFrame = nullptr;
    QLineEdit* m_supplier = nullptr;
    AppSelectField* m_classification = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QCheckBox* m_taxDeductible = nullptr;
    QCheckBox* m_reminder = nullptr;
    QLineEdit* m_reminderDays = nullptr;
    AppFieldFrame* m_reminderDaysFrame = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveAndPay = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
