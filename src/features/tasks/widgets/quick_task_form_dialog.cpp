/*
 * Collects a new task's fields, optionally with an annotated capture, and sends the task on
 * submit. Submitting reads the form, adds the origin and builds the body, then either shows the
 * refusal or hands the body to the save action. Redrawing swaps the held capture and refreshes the
 * preview, and removing it drops both. The origin is worked out at submit time, so it reflects the
 * capture as it stands then.
 */
#include "features/tasks/widgets/quick_task_form_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/screenshot_preview.h"

#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

TaskCreateFormOptions quickTaskFormOptions(const QuickTaskFormInputs& inputs)
{
    TaskCreateFormOptions form;
    form.members = inputs.members;
    // Assigning the list always fills the optional, even with an empty list, so the form is given
    // columns and submit() passes no column id.
    form.columns = inputs.columns;
    form.initialTitle = inputs.options.initialTitle;
    form.initialDescription = inputs.options.initialDescription;
    form.initialPatient = inputs.options.initialPatient;
    form.lockContent = inputs.options.lockContent;
    return form;
}

} // namespace

// The form's options are read from m_inputs, not from the moved-from parameter. This works because
// m_inputs is declared before m_form and is therefore initialised first.
QuickTaskFormDialog::QuickTaskFormDialog(QWidget* context, QuickTaskFormInputs inputs)
    : AppFormDialog(context, QStringLiteral("Nova tarefa"))
    , m_inputs(std::move(inputs))
    , m_form(std::make_unique<TaskCreateForm>(quickTaskFormOptions(m_inputs)))
{
    setObjectName(QStringLiteral("quickTaskDialog"));
    if (m_inputs.capture) {
        m_preview = new ScreenshotPreview;
        m_preview->setPng(m_inputs.capture->pngBytes);
        connect(m_preview, &ScreenshotPreview::editRequested, this, [this] { editDrawing(); });
        connect(m_preview, &ScreenshotPreview::removeRequested, this, &QuickTaskFormDialog::removeCapture);
    }
    m_form->addTo(fields(), m_preview);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* create = makeFilledButton(QStringLiteral("Criar"));
    create->setObjectName(QStringLiteral("quickTaskSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(create, &QPushButton::clicked, this, &QuickTaskFormDialog::submit);
    setActions({ cancel, create });
    m_save = new SaveAction(this, create, QStringLiteral("Erro ao criar tarefa"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    QList<QWidget*> locked = m_form->inputs();
    locked.append(cancel);
    if (m_preview)
        locked.append(m_preview);
    m_save->lockWhileSaving(locked);
}

// Defined here because the header only declares TaskCreateForm, and unique_ptr needs the full type
// to delete it.
QuickTaskFormDialog::~QuickTaskFormDialog() = default;

std::optional<QJsonObject> QuickTaskFormDialog::origin() const
{
    const std::optional<AnnotationResult>& capture = m_inputs.capture;
    if (capture && m_inputs.location) {
        // Stroke positions are in canvas pixels, so the canvas size travels with them: 800 by 600
        // gives {"w": 800, "h": 600}.
        const QJsonObject canvas { { "w", capture->canvasSize.width() }, { "h", capture->canvasSize.height() } };
        return QJsonObject { { "route", *m_inputs.location }, { "canvas", canvas },
            { "strokes", strokesToJson(capture->strokes) } };
    }
    return m_inputs.options.origin;
}

void QuickTaskFormDialog::submit()
{
    if (m_save->isSaving())
        return;
    TaskCreateInput input = m_form->input();
    input.origin = origin();
    const TaskBody body = createTaskBody(input);
    if (!body.body) {
        AppNotice::show(this, body.refusal);
        return;
    }
    // The lambda owns copies of the sender and the body, because the local body is gone once
    // submit() returns.
    m_save->run([send = m_inputs.send, sent = *body.body] { return send(sent); });
}

QCoro::Task<> QuickTaskFormDialog::editDrawing()
{
    if (!m_inputs.capture || m_save->isSaving())
        co_return;
    QPointer self(this);
    const QImage image = m_inputs.capture->image;
    const QList<Stroke> strokes = m_inputs.capture->strokes;
    QCoro::Task<std::optional<AnnotationResult>> drawing = showScreenshotAnnotator(this, image, strokes);
    std::optional<AnnotationResult> redrawn = co_await std::move(drawing);
    // The annotator can stay open for long: by the time it answers, this dialog may be destroyed,
    // the drawing cancelled or the capture removed. The self check comes first, as the later ones
    // may read members.
    if (!self || !redrawn || !m_inputs.capture)
        co_return;
    m_inputs.capture = std::move(*redrawn);
    // A held capture implies a preview: the constructor creates the preview for it and
    // removeCapture() clears both.
    m_preview->setPng(m_inputs.capture->pngBytes);
}

void QuickTaskFormDialog::removeCapture()
{
    m_inputs.capture.reset();
    if (m_preview) {
        // The request comes from the preview's own signal, so the widget must outlive this call;
        // it is hidden now and deleted later by the event loop.
        m_preview->hide();
        m_preview->deleteLater();
        m_preview = nullptr;
    }
}

} // namespace oravela

#include "moc_quick_task_form_dialog.cpp"
