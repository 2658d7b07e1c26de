/*
 * Runs the create, edit, move and delete flows of board columns as coroutines that ask the user,
 * send the request and reload the page. The page may be closed while a dialog or a request is
 * pending, so what is needed later is copied into locals first and page.alive() is asked again
 * before a reload. Creating and editing send from inside the form dialog, through a callback it is
 * given; moving and deleting send from the flow itself.
 */
#include "features/tasks/widgets/task_column_flows.h"

#include "core/api/lost_answer_note.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/board_order.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/widgets/task_column_form_dialog.h"
#include "features/tasks/widgets/task_pipe_flows.h"
#include "features/tasks/widgets/task_requests.h"

#include <QJsonObject>

#include <exception>
#include <memory>

namespace oravela {

namespace {

// Shared by creating and editing. An empty colour leaves the key out of the body rather than
// sending an empty text, which is how editTaskColumn avoids storing a colour nobody chose.
QJsonObject taskColumnBody(const TaskColumnForm& form)
{
    QJsonObject body { { "name", form.name } };
    if (!form.color.isEmpty())
        body.insert("color", form.color);
    return body;
}

// The saves run as coroutines of their own, with their inputs as parameters: a lambda's captures would be
// gone when the request answers.
QCoro::Task<> sendNewTaskColumn(std::optional<QString> pipeId, TaskColumnForm form)
{
    QJsonObject body = taskColumnBody(form);
    // Without a selected pipe the key is left out of the request.
    if (pipeId)
        body.insert("pipe_id", *pipeId);
    QCoro::Task<QJsonObject> creating = readProvider(taskApiProvider).createTaskColumn(body);
    co_await std::move(creating);
}

QCoro::Task<> sendTaskColumnEdit(QString columnId, TaskColumnForm form)
{
    QCoro::Task<QJsonObject> saving = readProvider(taskApiProvider).updateTaskColumn(columnId, taskColumnBody(form));
    co_await std::move(saving);
}

} // namespace

QCoro::Task<> createTaskColumn(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    // Read before the dialog opens, so the column goes to the pipe selected at that moment even if
    // the selection changes meanwhile.
    const std::optional<QString> pipeId = page.state->selectedPipeId();
    // Shared between the save callback and this coroutine, because the dialog's own result cannot
    // tell a lost answer from a form that was simply left.
    const auto lost = std::make_shared<bool>(false);
    const TaskColumnFormDialog::Save save
        = [pipeId, lost](TaskColumnForm form) { return notingLostAnswer(sendNewTaskColumn(pipeId, form), lost); };
    const QString title = QStringLiteral("Nova coluna");
    const QString failure = QStringLiteral("Erro ao criar coluna");
    QCoro::Task<bool> asking
        = showTaskColumnForm(page.page, title, QString(), QStringLiteral("#6366f1"), failure, save);
    const bool created = co_await std::move(asking);
    // A column whose answer was lost may be stored: the board is read again even when the dialog was left.
    if ((created || *lost) && page.alive())
        page.reload();
}

QCoro::Task<> editTaskColumn(TaskPageContext page, QJsonObject column)
{
    if (!page.alive())
        co_return;
    const QString columnId = taskRecordId(column);
    const auto lost = std::make_shared<bool>(false);
    const QString name = column.value(u"name").toString();
    const bool colorless = readText(column, u"color").isEmpty();
    const QString color = colorless ? QStringLiteral("#64748b") : readText(column, u"color");
    // The grey offered to a column without a colour is not stored unless chosen: a rename leaves it colourless.
    const TaskColumnFormDialog::Save save = [columnId, lost, colorless, color](TaskColumnForm form) {
        // A colourless column opens with #64748b; saved untouched, or as #64748B, it sends only
        // the name. A column that really has that grey is not colourless, so its colour is sent as
        // usual.
        if (colorless && form.color.compare(color, Qt::CaseInsensitive) == 0)
            form.color.clear();
        return notingLostAnswer(sendTaskColumnEdit(columnId, form), lost);
    };
    const QString title = QStringLiteral("Editar coluna");
    const QString failure = QStringLiteral("Erro ao renomear coluna");
    QCoro::Task<bool> asking = showTaskColumnForm(page.page, title, name, color, failure, save);
    const bool saved = co_await std::move(asking);
    // An edit whose answer was lost may be stored: the board is read again even when the dialog was left.
    if ((saved || *lost) && page.alive())
        page.reload();
}

QCoro::Task<> moveTaskColumn(TaskPageContext page, int fromIndex, int toIndex)
{
    if (!page.alive())
        co_return;
    // No swap comes back when the two indexes do not give one, and then nothing is sent or
    // reloaded.
    const std::optional<BoardColumnSwap> swap = boardColumnSwap(page.state->columns(), fromIndex, toIndex);
    if (!swap)
        co_return;
    const TaskApi& tasks = readProvider(taskApiProvider);
    const QJsonObject moving { { "position", swap->movingPosition } };
    const QJsonObject other { { "position", swap->otherPosition } };
    // QCoro tasks start when called, so both updates are under way before the first is awaited.
    // Each column gets its new position in a request of its own, so one can be stored while the
    // other fails.
    QCoro::Task<QJsonObject> first = tasks.updateTaskColumn(swap->movingId, moving);
    QCoro::Task<QJsonObject> second = tasks.updateTaskColumn(swap->otherId, other);
    std::exception_ptr failure;
    try {
        co_await std::move(first);
    } catch (...) {
        // Held rather than thrown on, so that the second update is still awaited before the board
        // is reloaded. If both fail, the first error is the one shown.
        failure = std::current_exception();
    }
    try {
        co_await std::move(second);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!page.alive())
        co_return;
    if (failure)
        AppNotice::show(page.page, errorNotice(QStringLiteral("Erro ao mover coluna"), failure));
    // Reloaded either way: after a half-stored swap the board shows what the service holds.
    page.reload();
}

QCoro::Task<> deleteTaskColumn(TaskPageContext page, QString columnId, QString columnName)
{
    if (!page.alive())
        co_return;
    // Checked before the question is asked, so a column with tasks gets a notice instead of a
    // confirmation.
    if (boardStoredCardCount(page.state->columns(), columnId) > 0) {
        AppNotice::show(page.page, QStringLiteral("Mova ou exclua as tarefas antes de excluir a coluna"));
        co_return;
    }
    const ConfirmOptions question { QStringLiteral("Excluir coluna"),
        QStringLiteral("Deseja excluir a coluna \"") + columnName
            + QStringLiteral("\"? Esta ação não pode ser desfeita."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    QCoro::Task<bool> asking = confirmAction(page.page, question);
    const bool confirmed = co_await std::move(asking);
    // The page can go away while the question is open, so a confirmed answer alone is not enough
    // to send the deletion.
    if (!confirmed || !page.alive())
        co_return;
    QCoro::Task<bool> deleting = awaitTaskWrite(
        page, readProvider(taskApiProvider).deleteTaskColumn(columnId), QStringLiteral("Erro ao excluir coluna"));
    const bool deleted = co_await std::move(deleting);
    if (!deleted)
        co_return;
    // The question about the pipe waits for the board without the column.
    TaskBoardState* state = page.state;
    // The handler has to disconnect itself, but its connection is known only once connect returns;
    // the shared holder is captured first and filled afterwards. This makes it run for one load
    // only, and with page.page as context it is dropped if that widget is destroyed.
    const auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(state, &TaskBoardState::loadFinished, page.page, [page, connection](const QString&) {
        QObject::disconnect(*connection);
        // Asked of the freshly loaded state: the pipe is offered for deletion only if no column is
        // left and it is a thematic one.
        if (page.alive() && page.state->columns().isEmpty() && page.state->isThematicPipe())
            whileAlive(page.page, offerToDeleteEmptyPipe(page), [] {});
    });
    // Comes after the connection, so the end of this load cannot be missed.
    page.reload();
}

} // namespace oravela
