#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// What the pipe form gives: the trimmed name and, for a new pipe, the template chosen (none: blank).
struct TaskPipeForm
{
    QString name;
    std::optional<QString> templateKey;
};

// "Nova pipeline" (name pre-filled, "Modelo" with "Em branco" and the templates) or "Renomear pipeline"
// (the name only; Enter saves). A blank name closes the form and sends nothing; otherwise the dialog
// sends the pipe itself and closes only once the service stored it.
class TaskPipeFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("task_pipe_form");
    using Save = std::function<QCoro::Task<>(TaskPipeForm form)>;

    // `templates` none: the rename form.
    TaskPipeFormDialog(QWidget* context, const QString& title, const QString& name, std::optional<JsonList> templates,
        QString failure, Save save);

    QLineEdit* nameField() const { return m_name; }
    AppSelectField* templateField() const { return m_template; }

private:
    void submit();

    QLineEdit* m_name;
    AppSelectField* m_template = nullptr;
    SaveAction* m_save;
    Save m_send;
};

// True once the pipe was stored; false when the form was left or closed with a blank name.
QCoro::Task<bool> showTaskPipeForm(QWidget* context, QString title, QString name, std::optional<JsonList> templates,
    QString failure, TaskPipeFormDialog::Save save);

// The archived pipes with "Restaurar" each; answers the pipe to restore (the dialog closes first), none when
// it was closed.
QCoro::Task<std::optional<QJsonObject>> showArchivedPipesDialog(QWidget* context, JsonList archived);
inline const QString archivedPipesDialogKey = QStringLiteral("task_archived_pipes");

} // namespace oravela
