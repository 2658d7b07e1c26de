/*
 * Runs the pipe actions of the task page as coroutines that ask in a dialog, send a write and
 * bring the page up to date. The page may close while a flow is suspended, so its life is checked
 * again before the page is used. A success sets or clears the selected pipe where needed and then
 * reloads. When an answer was lost the write may still have been done, so the page is reloaded in
 * that case too, whereas a definite failure leaves the board as it was.
 */
#include "features/tasks/widgets/task_pipe_flows.h"

#include "core/api/lost_answer_note.h"
#include "core/api/task/task_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/widgets/task_pipe_dialogs.h"
#include "features/tasks/widgets/task_requests.h"

#include <exception>
#include <memory>

namespace oravela {

namespace {

QString taskPipeQuoted(const QJsonObject& pipe)
{
    return QStringLiteral("\"") + taskPipeName(pipe, QStringLiteral("esta pipeline")) + QStringLiteral("\"");
}

// The page shows the pipe the service picks: the one shown may be gone.
void showPickedPipe(const TaskPageContext& page)
{
    // Clearing the selection has to come before the reload; otherwise the load would still start
    // with the old pipe selected.
    page.state->setSelectedPipeId(std::nullopt);
    page.reload();
}

// A pipe's archive or deletion whose answer was lost may be done, and the pipe gone with it.
void tellPipeWriteFailure(const TaskPageContext& page, const QString& context, std::exception_ptr failure)
{
    // The notice is shown for both kinds of failure. The selection is given up only when the
    // outcome is unknown; after a definite refusal the pipe still exists and stays shown.
    AppNotice::show(page.page, errorNotice(context, failure));
    if (isOutcomeUnknown(failure))
        showPickedPipe(page);
}

// Sends the archive of a pipe; the page then shows the pipe the service picks.
QCoro::Task<> archivePipeNow(TaskPageContext page, QString pipeId)
{
    QCoro::Task<TaskWriteOutcome> archiving = awaitTaskWrite(readProvider(taskApiProvider).archiveTaskPipe(pipeId));
    const TaskWriteOutcome outcome = co_await std::move(archiving);
    // The write has ended by now, whatever became of the page; only the notice and the reload are
    // dropped when the page is gone.
    if (!page.alive())
        co_return;
    if (outcome.failure)
        tellPipeWriteFailure(page, QStringLiteral("Erro ao arquivar pipeline"), outcome.failure);
    else
        showPickedPipe(page);
}

// The saves run as coroutines of their own, with their inputs as parameters: a lambda's captures would be
// gone when the request answers.
QCoro::Task<> sendNewTaskPipe(std::shared_ptr<std::optional<QString>> created, TaskPipeForm form)
{
    // The id is written only after the request succeeds. If it throws, the shared optional stays
    // empty and the exception travels on to the dialog's save.
    QCoro::Task<QJsonObject> creating = readProvider(taskApiProvider).createTaskPipe(form.name, form.templateKey);
    const QJsonObject pipe = co_await std::move(creating);
    *created = jsonIdAsString(pipe.value(u"id"));
}

// Sends the name only; the form's template key is not used for a rename.
QCoro::Task<> sendTaskPipeName(QString pipeId, TaskPipeForm form)
{
    QCoro::Task<QJsonObject> renaming = readProvider(taskApiProvider).updateTaskPipe(pipeId, form.name);
    co_await std::move(renaming);
}

} // namespace

QCoro::Task<> createTaskPipe(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    // Before the first load there are no templates to offer. The empty list still selects the
    // creation form, since the dialog looks at whether a list was given.
    const JsonList templates = page.state->data() ? page.state->data()->pipeTemplates : JsonList();
    // Both values are shared with the save function, which the dialog holds. Shared ownership lets
    // the request write to them even if this flow has already ended.
    const auto created = std::make_shared<std::optional<QString>>();
    const auto lost = std::make_shared<bool>(false);
    const TaskPipeFormDialog::Save save
        = [created, lost](TaskPipeForm form) { return notingLostAnswer(sendNewTaskPipe(created, form), lost); };
    const QString title = QStringLiteral("Nova pipeline");
    const QString failure = QStringLiteral("Erro ao criar pipeline");
    QCoro::Task<bool> asking = showTaskPipeForm(page.page, title, title, templates, failure, save);
    const bool stored = co_await std::move(asking);
    if (!page.alive())
        co_return;
    // A pipeline whose answer was lost may be stored: the pipelines are read again even when the dialog was left.
    if (!stored) {
        if (*lost)
            page.reload();
        co_return;
    }
    // The new pipe is selected before the reload, so that the page comes back showing it.
    page.state->setSelectedPipeId(*created);
    page.reload();
}

// The pipe keeps its id when renamed, so the selection is left alone and a reload is enough to
// show the new name.
QCoro::Task<> renameTaskPipe(TaskPageContext page, QJsonObject pipe)
{
    if (!page.alive())
        co_return;
    const QString pipeId = taskRecordId(pipe);
    const auto lost = std::make_shared<bool>(false);
    const TaskPipeFormDialog::Save save
        = [pipeId, lost](TaskPipeForm form) { return notingLostAnswer(sendTaskPipeName(pipeId, form), lost); };
    const QString title = QStringLiteral("Renomear pipeline");
    const QString failure = QStringLiteral("Erro ao renomear pipeline");
    const QString name = pipe.value(u"name").toString();
    QCoro::Task<bool> asking = showTaskPipeForm(page.page, title, name, std::nullopt, failure, save);
    const bool stored = co_await std::move(asking);
    // A new name whose answer was lost may be stored: the pipelines are read again even when the dialog was left.
    if ((stored || *lost) && page.alive())
        page.reload();
}

QCoro::Task<> archiveTaskPipe(TaskPageContext page, QJsonObject pipe)
{
    if (!page.alive())
        co_return;
    const ConfirmOptions question { QStringLiteral("Arquivar pipeline"),
        QStringLiteral("Arquivar ") + taskPipeQuoted(pipe)
            + QStringLiteral("? Ela some do seletor de pipelines. As tarefas não são excluídas."),
        QStringLiteral("Arquivar") };
    QCoro::Task<bool> asking = confirmAction(page.page, question);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !page.alive())
        co_return;
    QCoro::Task<> archiving = archivePipeNow(page, taskRecordId(pipe));
    co_await std::move(archiving);
}

// A deletion ends in one of three ways: success shows the pipe the service picks, a refusal
// because the pipe still holds something leads to the offer to archive it, and other failures give
// a notice. Pass alreadyConfirmed only when the user has just agreed to this deletion, since it
// skips the one question asked before the request.
QCoro::Task<> deleteTaskPipe(TaskPageContext page, QJsonObject pipe, bool alreadyConfirmed)
{
    if (!page.alive())
        co_return;
    if (!alreadyConfirmed) {
        const ConfirmOptions question { QStringLiteral("Excluir pipeline"),
            QStringLiteral("Excluir ") + taskPipeQuoted(pipe)
                + QStringLiteral(" e as colunas dela? Não tem como desfazer. Se quiser guardar o histórico, arquive em "
                                 "vez de excluir."),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
        QCoro::Task<bool> asking = confirmAction(page.page, question);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !page.alive())
            co_return;
    }
    const QString pipeId = taskRecordId(pipe);
    // This form of awaitTaskWrite returns the failure without showing it, because the reason
    // decides below between a notice and the archive offer.
    QCoro::Task<TaskWriteOutcome> deleting = awaitTaskWrite(readProvider(taskApiProvider).deleteTaskPipe(pipeId));
    const TaskWriteOutcome outcome = co_await std::move(deleting);
    const std::exception_ptr failure = outcome.failure;
    if (!page.alive())
        co_return;
    if (!failure) {
        showPickedPipe(page);
        co_return;
    }
    const QString reason = messageFromError(failure);
    // The refusal is recognised by its wording, so the archive offer depends on the message
    // containing "ainda tem". A reason such as "A pipeline ainda tem 3 tarefas" leads to the
    // offer. An unknown outcome is sorted out first, because the pipe may already be gone and
    // archiving it would make no sense.
    if (isOutcomeUnknown(failure) || !reason.contains(QStringLiteral("ainda tem"))) {
        tellPipeWriteFailure(page, QStringLiteral("Erro ao excluir pipeline"), failure);
        co_return;
    }
    // The reason opens the question as its own paragraph, so the user sees why the deletion was
    // refused before choosing.
    const ConfirmOptions offer { QStringLiteral("Não dá para excluir agora"),
        reason + QStringLiteral("\n\nQuer arquivar ") + taskPipeQuoted(pipe)
            + QStringLiteral(" em vez de excluir? Ela some do quadro e os cards ficam guardados."),
        QStringLiteral("Arquivar") };
    QCoro::Task<bool> offering = confirmAction(page.page, offer);
    const bool archive = co_await std::move(offering);
    if (!archive || !page.alive())
        co_return;
    QCoro::Task<> archiving = archivePipeNow(page, pipeId);
    co_await std::move(archiving);
}

QCoro::Task<> offerToDeleteEmptyPipe(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    // The pipe is copied before the question opens, so the one deleted is the one named in the
    // text, even if the page's selection changes in the meantime.
    const std::optional<QJsonObject> pipe = page.state->currentPipe();
    if (!pipe)
        co_return;
    const ConfirmOptions question { QStringLiteral("Excluir a pipeline também?"),
        QStringLiteral("A pipeline ") + taskPipeQuoted(*pipe)
            + QStringLiteral(" ficou sem colunas. Excluir ela também? Se quiser só deixar vazia, mantenha. Os chips no "
                             "topo continuam aí para trocar de quadro."),
        QStringLiteral("Excluir pipeline"), QStringLiteral("Manter vazia"), true };
    QCoro::Task<bool> asking = confirmAction(page.page, question);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !page.alive())
        co_return;
    // The answer just given counts as the confirmation; true keeps deleteTaskPipe from asking a
    // second time.
    QCoro::Task<> deleting = deleteTaskPipe(page, *pipe, true);
    co_await std::move(deleting);
}

// Changes nothing on the service: the dialog explains, and its confirm button only navigates to
// the team settings, provided the page is alive and has a navigation function set.
QCoro::Task<> explainMemberPipe(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    const QString owner = taskPipeName(page.state->currentPipe(), QStringLiteral("esta pessoa"));
    const ConfirmOptions question { QStringLiteral("Quadro de uma pessoa"),
        QStringLiteral("Este quadro é de ") + owner
            + QStringLiteral(
                " e existe enquanto a pessoa estiver ativa na clínica — por isso ele não se renomeia nem se "
                "exclui por aqui: o nome é o dela, e apagar levaria junto as tarefas dela.\n\nSe é um "
                "cadastro repetido ou de teste, desative a pessoa em Configurações > Equipe. O quadro sai "
                "da tela sozinho e as tarefas ficam guardadas no arquivo."),
        QStringLiteral("Abrir Equipe"), QStringLiteral("Entendi") };
    QCoro::Task<bool> asking = confirmAction(page.page, question);
    const bool openTeam = co_await std::move(asking);
    if (openTeam && page.alive() && page.go)
        page.go(QStringLiteral("/configuracoes?tab=profissionais"));
}

QCoro::Task<> showArchivedTaskPipes(TaskPageContext page)
{
    if (!page.alive())
        co_return;
    // With no data loaded the dialog still opens, showing its line for an empty archive.
    const JsonList archived = page.state->data() ? page.state->data()->archivedPipes : JsonList();
    QCoro::Task<std::optional<QJsonObject>> listing = showArchivedPipesDialog(page.page, archived);
    const std::optional<QJsonObject> chosen = co_await std::move(listing);
    if (!chosen || !page.alive())
        co_return;
    const QString pipeId = taskRecordId(*chosen);
    // This form of awaitTaskWrite shows the failure itself and returns false when the page has
    // closed, so a true result is enough to use the page below without another check.
    QCoro::Task<bool> restoring = awaitTaskWrite(
        page, readProvider(taskApiProvider).unarchiveTaskPipe(pipeId), QStringLiteral("Erro ao restaurar pipeline"));
    const bool restored = co_await std::move(restoring);
    if (!restored)
        co_return;
    page.state->setSelectedPipeId(pipeId);
    page.reload();
}

} // namespace oravela
