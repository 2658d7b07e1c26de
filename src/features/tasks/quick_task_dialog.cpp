/*
 * Creates a task from any screen as one coroutine: an optional capture with its marks, the loading
 * of the board, the form, and last the upload of the capture. The form sends the task through the
 * function it is given, and the service's answer travels back in a shared JSON object that is read
 * once the dialog has closed. The calling screen may be destroyed during any wait, so it is held
 * in a QPointer and tested before use. A property on that screen keeps a second run out until the
 * first ends.
 */
#include "features/tasks/quick_task_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/file/file_api.h"
#include "core/api/task/task_api.h"
#include "core/device/screen_capture.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/models/task_board_data.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/screenshot_annotator.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <memory>

namespace oravela {

namespace {

const QString captureFileName = QStringLiteral("captura.png");

// Runs inside the form, which only sees it finish or throw; the answer goes through `reply` to
// showQuickTaskDialog. When createTask throws, `reply` stays as it was.
QCoro::Task<> sendQuickTask(std::shared_ptr<QJsonObject> reply, QJsonObject body)
{
    QCoro::Task<QJsonObject> creating = readProvider(taskApiProvider).createTask(body);
    auto awaitedReply = co_await std::move(creating);
    *reply = std::move(awaitedReply);
}

// The parameters are taken by value so that the coroutine owns them across both waits. The upload
// goes first, because the attachment's body needs the stored file id it returns.
QCoro::Task<> attachCapture(QString taskId, QByteArray png)
{
    const QString mimeType = QStringLiteral("image/png");
    const QString resourceType = QStringLiteral("task_attachment");
    QCoro::Task<QString> uploading = uploadStoredFileFromBytes(
        readProvider(fileApiProvider), png, captureFileName, mimeType, resourceType, taskId);
    const QString storedFileId = co_await std::move(uploading);
    const QJsonObject attachment { { "stored_file_id", storedFileId }, { "file_name", captureFileName } };
    QCoro::Task<QJsonObject> attaching = readProvider(taskApiProvider).createTaskAttachment(taskId, attachment);
    co_await std::move(attaching);
}

void noticeIfAlive(const QPointer<QWidget>& context, const QString& message)
{
    if (context)
        AppNotice::show(context, message);
}

// The capture the user marked up; none when there was no picture or the annotator was cancelled.
QCoro::Task<std::optional<AnnotationResult>> annotatedCapture(QPointer<QWidget> context)
{
    const std::optional<QImage> image = captureScreen();
    // Without a picture or a living screen there is nothing to mark up; the quick task itself goes
    // on without a capture.
    if (!image || !context)
        co_return std::nullopt;
    QCoro::Task<std::optional<AnnotationResult>> drawing = showScreenshotAnnotator(context, *image);
    std::optional<AnnotationResult> result = co_await std::move(drawing);
    co_return result;
}

// Marks the calling screen while its quick task runs: a second press meanwhile (the board still loading)
// would open a second form and could create the task twice.
class QuickTaskRunning
{
public:
    // The mark is set for the lifetime of the object, so whoever holds it decides how long the
    // screen counts as busy.
    explicit QuickTaskRunning(QWidget* screen)
        : m_screen(screen)
    {
        if (m_screen)
            m_screen->setProperty(runningProperty, true);
    }
    ~QuickTaskRunning()
    {
        // Setting an invalid QVariant removes a dynamic property, after which runsOn() reads
        // false. The screen may have been destroyed meanwhile, hence the QPointer.
        if (m_screen)
            m_screen->setProperty(runningProperty, QVariant());
    }
    // A copy would clear the mark on its own destruction while the first object still stands for a
    // running task.
    QuickTaskRunning(const QuickTaskRunning&) = delete;
    QuickTaskRunning& operator=(const QuickTaskRunning&) = delete;

    // A null screen carries no mark, so calls without a screen don't hold each other back.
    static bool runsOn(const QWidget* screen) { return screen && screen->property(runningProperty).toBool(); }

private:
    static constexpr const char* runningProperty = "oravelaQuickTaskRunning";
    QPointer<QWidget> m_screen;
};

} // namespace

QCoro::Task<bool> showQuickTaskDialog(QWidget* callingScreen, QuickTaskOptions options)
{
    if (QuickTaskRunning::runsOn(callingScreen))
        co_return false;
    // A named local of the coroutine: it lives across the waits and lifts the mark on every way
    // out, an exception included.
    const QuickTaskRunning running(callingScreen);
    QPointer<QWidget> context(callingScreen);
    QuickTaskFormInputs inputs;
    if (options.captureScreenshot) {
        // Read before the annotator opens, so it is the address of the page that was captured.
        const QString location = readProvider(appRouterProvider).current().state.uri();
        if (!location.isEmpty())
            inputs.location = location;
        QCoro::Task<std::optional<AnnotationResult>> capturing = annotatedCapture(context);
        auto awaitedCapture = co_await std::move(capturing);
        inputs.capture = std::move(awaitedCapture);
    }
    // Carries a caught exception out of its handler. The attachment step uses it again, which
    // works because a failed load returns before that point and leaves it null here otherwise.
    std::exception_ptr failure;
    TaskBoardData board;
    try {
        QCoro::Task<TaskBoardData> loading
            = fetchTaskBoardData(&readProvider(taskApiProvider), &readProvider(accessMemberApiProvider), std::nullopt);
        auto awaitedBoard = co_await std::move(loading);
        board = std::move(awaitedBoard);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        noticeIfAlive(context, errorNotice(QStringLiteral("Erro ao abrir nova tarefa"), failure));
        co_return false;
    }
    // A task is created in a column, so the form isn't opened for a board without one.
    if (board.columns.isEmpty()) {
        noticeIfAlive(context, QStringLiteral("Crie uma coluna no quadro de tarefas primeiro."));
        co_return false;
    }
    // The form needs its parent, and the screen may have closed while the board was loading.
    if (!context)
        co_return false;

    inputs.options = std::move(options);
    inputs.columns = board.columns;
    inputs.members = board.members;
    // Shared between this coroutine and the send function, which moves into the dialog with the
    // other inputs.
    const auto reply = std::make_shared<QJsonObject>();
    inputs.send = [reply](QJsonObject body) { return sendQuickTask(reply, body); };
    auto* dialog = new QuickTaskFormDialog(context, std::move(inputs));
    // The capture as it was when the task was sent ("Editar desenho" and "Remover" change it until then).
    auto sentCapture = std::make_shared<std::optional<AnnotationResult>>();
    // Copied while the dialog is being accepted, so nothing has to be read from it after it has
    // closed.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, sentCapture] { *sentCapture = dialog->capture(); });
    const std::optional<QVariant> closed = co_await runAppDialog(dialog, QuickTaskFormDialog::dialogKey);
    // No result at all, as well as a false one, means that no task was created.
    if (!closed || !closed->toBool())
        co_return false;

    const QString taskId = taskRecordId(reply->value(u"task").toObject());
    // An answer without a readable task id gives an empty string; the capture then has nothing to
    // hang on and is left out.
    if (*sentCapture && !taskId.isEmpty()) {
        try {
            QCoro::Task<> attaching = attachCapture(taskId, (*sentCapture)->pngBytes);
            co_await std::move(attaching);
        } catch (...) {
            // The task exists by now, so a failed attachment ends in a notice of its own and the
            // function still returns true.
            failure = std::current_exception();
        }
        if (failure)
            noticeIfAlive(context, errorNotice(QStringLiteral("Tarefa criada, mas o print não anexou"), failure));
    }
    const QString message = reply->value(u"message").toString();
    // The service's own message wins; the fixed text stands in when it sent none.
    noticeIfAlive(context, message.isEmpty() ? QStringLiteral("Tarefa criada") : message);
    co_return true;
}

} // namespace oravela
