#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "features/budgets/models/budget_item_draft.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppBadge;
class AppFieldFrame;
class AppIconButton;
class AppSelectField;

// One item of a budget being written: a procedure of the catalogue or a free item, its name, quantity and
// unit value. Choosing a procedure names the item after it and takes its price.
class BudgetItemEditor : public QFrame
{
    Q_OBJECT

public:
    BudgetItemEditor(const JsonList& procedures, const BudgetItemDraft& initial, QWidget* parent = nullptr);

    BudgetItemDraft draft() const;
    void setRemovable(bool removable);
    // Where a lone item offers no removal at all (the create dialog) rather than a disabled button.
    void setRemoveShown(bool shown);
    // A catalogue read again (after it was managed): the item keeps its procedure.
    void setProcedures(const JsonList& procedures);
    void setProceduresManage(const std::optional<AppSelectManage>& manage);
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* valueField() const { return m_value; }
    AppSelectField* procedureField() const { return m_procedure; }
    AppIconButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void changed();
    void removeRequested();

private:
    void chooseProcedure(const QVariant& value);
    void showSessionsRule();
    void showTotal();
    void resizeEvent(QResizeEvent* event) override;

    JsonList m_procedures;
    std::optional<QString> m_procedureId;
    std::optional<QString> m_procedureName;
    // What the editor does not change: the stored id, the sessions done and the name as loaded.
    BudgetItemDraft m_stored;
    AppBadge* m_sessions = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_rowTotal = nullptr;
    AppFieldFrame* m_quantityFrame = nullptr;
    AppSelectField* m_procedure;
    QLineEdit* m_name;
    QLineEdit* m_quantity;
    QLineEdit* m_value;
    AppIconButton* m_remove;
};

// "Adicionar item": the text button with the add icon, at the left of a row of its own.
QWidget* makeAddBudgetItemRow(const std::function<void()>& add);

} // namespace oravela
