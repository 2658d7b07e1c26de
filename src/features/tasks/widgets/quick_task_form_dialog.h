#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/tasks/quick_task_dialog.h"
#include "features/tasks/screenshot_annotator.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class SaveAction;
class ScreenshotPreview;
class TaskCreateForm;

// Sends a new task's body and keeps the service's reply.
using QuickTaskSend = std::function<QCoro::Task<>(QJsonObject body)>;

// What the quick task's dialog starts with.
struct QuickTaskFormInputs
{
    QuickTaskOptions options;
    JsonList columns;
    JsonList members;
    std::optional<AnnotationResult> capture;
    // The address the capture was taken on; an annotated origin needs it.
    std::optional<QString> location;
    QuickTaskSend send;
};

// "Nova tarefa": the task form with the columns of the board, the capture's preview ("Editar desenho",
// "Remover") and "Cancelar"/"Criar". It sends the task itself and closes only once the service created it.
class QuickTaskFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("quick_task");

    explicit QuickTaskFormDialog(QWidget* context, QuickTaskFormInputs inputs);
    ~QuickTaskFormDialog() override;

    TaskCreateForm& form() const { return *m_form; }
    ScreenshotPreview* preview() const { return m_preview; }
    // The capture as it will be attached; none once removed.
    const std::optional<AnnotationResult>& capture() const { return m_inputs.capture; }
    // The "origin" the task goes with: the annotated capture's (address, canvas, marks) when there is one
    // and the address was read, else the caller's; none otherwise.
    std::optional<QJsonObject> origin() const;

private:
    void submit();
    QCoro::Task<> editDrawing();
    void removeCapture();

    QuickTaskFormInputs m_inputs;
    std::unique_ptr<TaskCreateForm> m_form;
    ScreenshotPreview* m_preview = nullptr;
    SaveAction* m_save;
};

} // namespace oravela
