/*
 * Runs the dialogs and requests behind the board's task actions as coroutines that hold their own
 * copy of the page context. A flow loads what its dialog needs, waits for the dialog, and then
 * reloads the board or shows a notice. The page may close during any wait, so it is tested again
 * before it is used. A shared "lost" flag goes along with the sends made from dialogs, so that a
 * request which ended without an answer can be told from one that was refused.
 */
#include "features/tasks/widgets/task_flows.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/utils/member_options.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/models/task_bodies.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/origin_highlight.h"
#include "features/tasks/widgets/task_archive_dialogs.h"
#include "features/tasks/widgets/task_dialogs.h"
#include "features/tasks/widgets/task_forward_dialog.h"
#include "features/tasks/widgets/task_requests.h"

#include <exception>
#include <memory>

namespace oravela {

namespace {

// The members, loaded again for each dialog.
struct TaskMembers
{
    // Also empty after a successful load that found nobody, so `failed` is needed to tell the two
    // apart.
    JsonList members;
    // The list could not be loaded (it was told): empty.
    bool failed = false;
};

// None when the page closed meanwhile.
QCoro::Task<std::optional<TaskMembers>> loadTaskMembers(TaskPageContext page)
{
    // The error is kept rather than handled in the catch, so success and failure both go through
    // markReady and the page test below.
    std::exception_ptr failure;
    TaskMembers loaded;
    try {
        QCoro::Task<JsonList> loading = readProvider(accessMemberApiProvider).getMembers();
        auto awaitedMembers = co_await std::move(loading);
        loaded.members = std::move(awaitedMembers);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the page test and the error test, so the page is told on every outcome; after a
    // failed load it would otherwise go on waiting for a dialog's data.
    page.markReady();
    if (!page.alive())
        co_return std::nullopt;
    // A failed load still returns a value, with an empty list. The caller decides whether it can
    // go on without members: creating and editing do, forwarding stops.
    if (failure) {
        loaded.failed = true;
        AppNotice::show(page.page, errorNotice(QStringLiteral("Erro ao carregar membros"), failure));
    }
    co_return loaded;
}

// A restore or purge from the archived list; the board is loaded again once it worked.
QCoro::Task<ArchivedTaskWrite> archivedTaskWrite(TaskPageContext page, QCoro::Task<> write, QString failureContext)
{
    // Shared by the wrapper around the request and this function, which reads it after the wait.
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<> noted = notingLostAnswer(std::move(write), lost);
    QCoro::Task<bool> waiting = awaitTaskWrite(page, std::move(noted), failureContext);
    const bool done = co_await std::move(waiting);
    if (done)
        page.reload();
    if (done)
        co_return ArchivedTaskWrite::done;
    // Three results, because "not done" has two meanings: with the flag set the write may have
    // been stored, so the list cannot take the task as unchanged; without it the write failed.
    co_return *lost ? ArchivedTaskWrite::unknown : ArchivedTaskWrite::failed;
}

// The sends run as coroutines of their own, with their inputs as parameters: a lambda's captures would be
// gone when the request answers.
QCoro::Task<> sendNewTask(std::shared_ptr<QJsonObject> reply, QJsonObject body)
{
    // The reply is written once the request has answered. If it throws, the caller's object stays
    // as it was and the exception passes on to whoever awaits this send.
    QCoro::Task<QJsonObject> creating = readProvider(taskApiProvider).createTask(body);
    auto awaitedReply = co_await std::move(creating);
    *reply = std::move(awaitedReply);
}

QCoro::Task<> sendTaskEdit(QString taskId, QJsonObject body)
{
    // The dialog's save needs a task without a result, so the returned record is dropped here; the
    // board gets the new values from its reload.
    QCoro::Task<QJsonObject> saving = readProvider(taskApiProvider).updateTask(taskId, body);
    co_await std::move(saving);
}

QCoro::Task<> sendTaskForward(QString taskId, qint64 userId, std::optional<QString> note)
{
    // A note of none is passed on as none, not as an empty text. The reply is dropped, as for an
    // edit.
    QCoro::Task<QJsonObject> forwarding = readProvider(taskApiProvider).forwardTask(taskId, userId, note);
    co_await std::move(forwarding);
}

} // namespace

// Goes on when the members could not be loaded: the dialog then opens with an empty list, after
// the notice about the failure.
QCoro::Task<> createTaskInColumn(TaskPageContext page, QString columnId, QString columnName)
{
    QCoro::Task<std::optional<TaskMembers>> loading = loadTaskMembers(page);
    const std::optional<TaskMembers> team = co_await std::move(loading);
    if (!team || !page.alive())
        co_return;
    // Both values are shared with the send, which runs while this coroutine is waiting for the
    // dialog. `reply` brings back the service's answer, since the dialog itself returns just a
    // bool.
    const auto reply = std::make_shared<QJsonObject>();
    const auto lost = std::make_shared<bool>(false);
    const TaskSend send = [reply, lost](QJsonObject body) { return notingLostAnswer(sendNewTask(reply, body), lost); };
    QCoro::Task<bool> asking = showTaskCreateDialog(page.page, columnId, columnName, team->members, send);
    const bool created = co_await std::move(asking);
    // A task whose answer was lost may be stored: the board is read again even when the dialog was left.
    if ((!created && !*lost) || !page.alive())
        co_return;
    // Reached when the task was created or its answer was lost. With created false and lost true
    // the board reloads and the flow ends below without a notice, as there is no reply to read.
    page.reload();
    if (!created)
        co_return;
    // The service says so when the task went to somebody's own board.
    const QString message = reply->value(u"message").toString();
    // The test is on the wording, case included: a reply with another message, or with none, shows
    // no notice.
    if (message.contains(QStringLiteral("no quadro de")))
        AppNotice::show(page.page, message);
}

// The dialog can end in several ways, and the outcome is read in a fixed order: open the origin,
// open the patient, then saved or lost. The first two leave by navigation and return before the
// reload.
QCoro::Task<> editBoardTask(TaskPageContext page, QJsonObject task)
{
    QCoro::Task<std::optional<TaskMembers>> loading = loadTaskMembers(page);
    const std::optional<TaskMembers> team = co_await std::move(loading);
    if (!team || !page.alive())
        co_return;
    const QString taskId = taskRecordId(task);
    TaskEditInputs inputs;
    inputs.task = task;
    inputs.members = team->members;
    // Read once, when the dialog opens; a change of rights while it is open does not reach it.
    inputs.whatsAppAllowed = canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp"));
    const auto lost = std::make_shared<bool>(false);
    inputs.save = [taskId, lost](QJsonObject body) { return notingLostAnswer(sendTaskEdit(taskId, body), lost); };
    // Forwarding from inside the edit dialog is a full flow of its own: it loads the members
    // again, opens its own dialog and reloads the board itself. The lambda hands over copies of
    // the page and the task, so the flow does not depend on the lambda staying alive.
    inputs.forward = [page, task]() { return forwardBoardTask(page, task); };
    QCoro::Task<TaskEditOutcome> editing = showTaskEditDialog(page.page, std::move(inputs));
    const TaskEditOutcome outcome = co_await std::move(editing);
    if (!page.alive())
        co_return;
    if (outcome.openOrigin) {
        openTaskOrigin(readMap(task, u"origin"));
        co_return;
    }
    if (outcome.openPatientId) {
        // `go` may be unset, and calling an empty function would throw.
        if (page.go)
            page.go(patientRecordPath(*outcome.openPatientId));
        co_return;
    }
    // An edit whose answer was lost may be stored: the board is read again even when the dialog was left.
    if (outcome.saved || *lost)
        page.reload();
}

// Stricter than creating or editing: without members there is nobody to forward to, so a failed or
// empty list ends the flow before a dialog opens. False also covers a dialog that was left and a
// page that closed during a wait.
QCoro::Task<bool> forwardBoardTask(TaskPageContext page, QJsonObject task)
{
    QCoro::Task<std::optional<TaskMembers>> loading = loadTaskMembers(page);
    const std::optional<TaskMembers> team = co_await std::move(loading);
    if (!team || team->failed || team->members.isEmpty() || !page.alive())
        co_return false;
    const JsonList& members = team->members;
    // Works out from the task and the members who is chosen at first and whose name the hint
    // shows; either may be none.
    const TaskForwardStart start = taskForwardStart(task, members);
    const QString taskId = taskRecordId(task);
    const auto lost = std::make_shared<bool>(false);
    const TaskForwardDialog::Send send = [taskId, lost](qint64 userId, std::optional<QString> note) {
        return notingLostAnswer(sendTaskForward(taskId, userId, note), lost);
    };
    QCoro::Task<std::optional<QString>> asking
        = showTaskForwardDialog(page.page, members, start.initialUserId, start.forwardedByLabel, send);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!page.alive())
        co_return false;
    if (!chosen) {
        // A forward whose answer was lost may be stored: the board is read again even when the dialog was left.
        if (*lost)
            page.reload();
        co_return false;
    }
    page.reload();
    // The dialog returns an id, so the name is looked up in the same list it was given. If no
    // member matches, the notice falls back to "o destinatário" rather than showing a bare id.
    const std::optional<QJsonObject> member = taskMemberById(members, chosen);
    const QString label = member ? memberLabel(*member) : QStringLiteral("o destinatário");
    AppNotice::show(page.page, QStringLiteral("Tarefa encaminhada para ") + label + QStringLiteral("."));
    co_return true;
}

// Deleting takes two requests. Both choices first archive the task through deleteTask, and purge
// then removes it for good through purgeTask. If the first request fails, nothing more is sent and
// the board is not reloaded.
QCoro::Task<> removeBoardTask(TaskPageContext page, QString taskId, QString title)
{
    if (!page.alive())
        co_return;
    QCoro::Task<std::optional<TaskRemoveChoice>> asking = showTaskRemoveDialog(page.page, title);
    const std::optional<TaskRemoveChoice> choice = co_await std::move(asking);
    if (!choice || !page.alive())
        co_return;
    const bool purge = *choice == TaskRemoveChoice::purge;
    const TaskApi& tasks = readProvider(taskApiProvider);
    const QString context
        = purge ? QStringLiteral("Erro ao excluir tarefa") : QStringLiteral("Erro ao arquivar tarefa");
    QCoro::Task<bool> archiving = awaitTaskWrite(page, tasks.deleteTask(taskId), context);
    const bool archived = co_await std::move(archiving);
    if (!archived)
        co_return;
    if (purge) {
        // The first call went through: a failure now must show the task gone, and tell where it is.
        const QString halfway = QStringLiteral("A tarefa foi arquivada, mas não excluída");
        QCoro::Task<bool> purging = awaitTaskWrite(page, tasks.purgeTask(taskId), halfway);
        const bool purged = co_await std::move(purging);
        if (!purged) {
            // The task is archived by now, so the board still showing it is out of date even
            // though the purge failed.
            page.reload();
            co_return;
        }
    }
    page.reload();
    if (purge) {
        AppNotice::show(page.page, QStringLiteral("Tarefa excluída."));
        co_return;
    }
    AppNoticeOptions options;
    options.actionLabel = QStringLiteral("Ver arquivadas");
    // Runs when the notice's button is pressed, long after this coroutine may have ended. It
    // therefore holds its own copy of the page context and tests it again; whileAlive ties the new
    // flow to the page widget.
    options.onAction = [page] {
        if (page.alive())
            whileAlive(page.page, showArchivedBoardTasks(page), [] {});
    };
    AppNotice::show(
        page.page, QStringLiteral("Tarefa arquivada. Ela fica em Tarefas arquivadas."), AppNoticeType::info, options);
}

// The list is read before the dialog opens, so a failed read shows a notice and no dialog. An
// empty list is not treated apart: it goes to the dialog as it is.
QCoro::Task<> showArchivedBoardTasks(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    std::exception_ptr failure;
    JsonList archived;
    try {
        QCoro::Task<JsonList> loading = readProvider(taskApiProvider).getArchivedTasks();
        auto awaitedArchived = co_await std::move(loading);
        archived = std::move(awaitedArchived);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!page.alive())
        co_return;
    if (failure) {
        AppNotice::show(page.page, errorNotice(QStringLiteral("Erro ao carregar o arquivo"), failure));
        co_return;
    }
    ArchivedTaskActions actions;
    // Builds the request and returns the task that waits for it; the dialog gets done, unknown or
    // failed back. The page is copied into that coroutine's parameters.
    actions.restore = [page](QString taskId) {
        return archivedTaskWrite(
            page, readProvider(taskApiProvider).unarchiveTask(taskId), QStringLiteral("Erro ao restaurar tarefa"));
    };
    actions.purge = [page](QString taskId) {
        return archivedTaskWrite(
            page, readProvider(taskApiProvider).purgeTask(taskId), QStringLiteral("Erro ao excluir tarefa"));
    };
    // A plain read, with no notice and no board reload: an error reaches whoever awaits it.
    actions.reread = [] { return readProvider(taskApiProvider).getArchivedTasks(); };
    QCoro::Task<> showing = showArchivedTasksDialog(page.page, archived, actions);
    co_await std::move(showing);
}

} // namespace oravela
