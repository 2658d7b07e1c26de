#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppColorPickerField;
class SaveAction;

// What the column form gives: the trimmed name (never empty) and the colour text.
struct TaskColumnForm
{
    QString name;
    QString color;
};

// The form of a board column: "Nome" (focused; Enter saves) and "Cor". The button reads "Salvar" for a
// column that has a name and "Criar" otherwise; a blank name keeps the form open. The dialog sends the
// column itself and closes only once the service stored it (a failure is told and keeps what was typed).
class TaskColumnFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("task_column_form");
    using Save = std::function<QCoro::Task<>(TaskColumnForm form)>;

    TaskColumnFormDialog(
        QWidget* context, const QString& title, const QString& name, const QString& color, QString failure, Save save);

    QLineEdit* nameField() const { return m_name; }
    AppColorPickerField* colorField() const { return m_color; }
    QPushButton* submitButton() const { return m_submit; }

private:
    void submit();

    QLineEdit* m_name;
    AppColorPickerField* m_color;
    QPushButton* m_submit;
    SaveAction* m_save;
    Save m_send;
};

// True once the column was stored; false when the form was left.
QCoro::Task<bool> showTaskColumnForm(
    QWidget* context, QString title, QString name, QString color, QString failure, TaskColumnFormDialog::Save save);

} // namespace oravela
