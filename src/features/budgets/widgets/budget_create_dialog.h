#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/budgets/models/budget_create_form.h"

#include <QJsonObject>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppDateField;
class AppFieldFrame;
class AppSelectField;
class BudgetItemEditor;
class BudgetTotalsBox;
class BudgetTermsFields;
class SaveAction;

// What the create dialog ended with.
struct BudgetCreateOutcome
{
    // The budget the service stored; none when the dialog was left without one.
    std::optional<QJsonObject> created;
    // A create went out: left after a lost answer, the budget may be stored all the same.
    bool sent = false;
};

// "Novo orçamento": the name, the items, the discount, the payment terms and the validity, with the totals
// and the instalments following the typing. "Criar" checks the entries and stays open until the service
// stored the budget; `outcome` then holds the service's budget.
class BudgetCreateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("budget_create");

    BudgetCreateDialog(QWidget* context, QString patientId, JsonList procedures, QDate today,
        std::shared_ptr<BudgetCreateOutcome> outcome);

    BudgetCreateForm form() const;
    QLineEdit* nameField() const { return m_name; }
    QList<BudgetItemEditor*> itemEditors() const { return m_items; }
    BudgetTermsFields* terms() const { return m_terms; }
    BudgetTotalsBox* totals() const { return m_totals; }
    // The preview's two lines: the instalments, then their due dates.
    QString previewText() const { return m_previewAmounts->text() + u'\n' + m_previewDueDates->text(); }
    QWidget* preview() const { return m_preview; }
    AppDateField* validUntilField() const { return m_validUntil; }

private:
    void addNameAndItems();
    void addTermsFields(QDate today);
    QWidget* buildPreview();
    void addItem(const BudgetItemDraft& draft = {});
    void removeItem(BudgetItemEditor* editor);
    void refresh();
    void manageProcedures();
    void submit();

    QString m_patientId;
    JsonList m_procedures;
    std::shared_ptr<BudgetCreateOutcome> m_outcome;
    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    QVBoxLayout* m_itemsColumn = nullptr;
    QList<BudgetItemEditor*> m_items;
    BudgetTermsFields* m_terms = nullptr;
    AppDateField* m_validUntil = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewAmounts = nullptr;
    QLabel* m_previewDueDates = nullptr;
    BudgetTotalsBox* m_totals = nullptr;
    SaveAction* m_save = nullptr;
};

// Loads the procedures, shows the dialog and answers what it ended with.
QCoro::Task<BudgetCreateOutcome> runBudgetCreateDialog(QWidget* context, QString patientId);

} // namespace oravela
