#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// What the category dialog creates or edits.
struct FinancialCategoryTarget
{
    QString type;
    std::optional<QJsonObject> editing = std::nullopt;
    // The top-level category a new subcategory goes under.
    std::optional<QString> parentId = std::nullopt;
    // The order a new category takes among its siblings.
    int displayOrder = 0;
    // The flat list's edit: the name and the type, which the tree keeps fixed, instead of the colour.
    bool withType = false;
};

// A category's name and colour. A new one also gets its type, parent and place; an edit sends only the
// name and colour, or, from the flat list, the name and type. Closes with true once the service saved it.
class FinancialCategoryDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("financial_category");

    FinancialCategoryDialog(QWidget* context, FinancialCategoryTarget target);

    QJsonObject payload() const;
    QLineEdit* nameField() const { return m_name; }
    AppSelectField* typeField() const { return m_type; }
    const QString& color() const { return m_color; }
    // Set once a save's answer was lost: the category may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QWidget* buildPalette();
    QWidget* buildTypeField();
    void save();

    FinancialCategoryTarget m_target;
    QLineEdit* m_name;
    QString m_color;
    AppSelectField* m_type = nullptr;
    QList<QPushButton*> m_swatches;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

// Left after a save whose answer was lost, the category may be stored: the list is read again, unannounced.
QCoro::Task<FormDialogEnd> showFinancialCategoryDialog(QWidget* context, FinancialCategoryTarget target);

} // namespace oravela
