/*
 * Runs the folder and template changes of a library as coroutines: each asks for a name or a
 * confirmation where it needs one, sends its request through the document API and turns the end of
 * it into a FolderChange or a DocumentChange. Folder changes pass through changeThenRefresh or
 * afterNamed and read the folders again, while template changes and final deletions pass through
 * sentOrTold and leave reading to the caller. A refused request and one whose answer was lost are
 * kept apart with isOutcomeUnknown. Nothing is stored between calls, and widgets are held as
 * QPointer because they may be destroyed during an await.
 */
#include "features/document_folders/document_folder_service.h"

#include "core/api/document/document_api.h"
#include "core/api/lost_answer_note.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/document_folders/models/document_folder_rules.h"
#include "features/document_folders/name_prompt.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace oravela {

namespace {

// Reads the provider at each call, so the functions below keep no reference of their own from one
// request to the next.
const DocumentApi& documents() { return readProvider(documentApiProvider); }

// The folders after a change that the service took; a failed read says the change was made all the same.
QCoro::Task<FolderChange> refreshedAfter(QPointer<QWidget> context, QString doneText)
{
    // Starts as changed without folders. A failed read leaves it that way, which lets the caller
    // tell "made, but the list is unknown" from the empty FolderChange of a cancelled or refused
    // change.
    FolderChange change { true, std::nullopt };
    try {
        QCoro::Task<JsonList> reading = documents().getDocumentFolders();
        auto awaitedFolders = co_await std::move(reading);
        change.folders = std::move(awaitedFolders);
    } catch (...) {
        // If the widget died during the read the notice is dropped, but the result still reports
        // the change.
        if (context) {
            // With doneText "Pasta criada" the notice begins "Pasta criada, mas não foi possível
            // atualizar a lista de pastas".
            AppNotice::info(context,
                errorNotice(doneText + QStringLiteral(", mas não foi possível atualizar a lista de pastas"),
                    std::current_exception()));
        }
    }
    co_return change;
}

// The folders read again after a change whose answer was lost: they show whether it was made.
QCoro::Task<FolderChange> foldersReadAgain()
{
    try {
        QCoro::Task<JsonList> reading = documents().getDocumentFolders();
        auto folders = co_await std::move(reading);
        // `changed` is true as soon as the read succeeds, whether or not the request took effect:
        // the list tells that, and the flag tells the caller that there is a newer list to show.
        co_return FolderChange { true, std::move(folders) };
    } catch (...) {
        // The list stays as it was until the next reload.
    }
    co_return FolderChange {};
}

// After the name dialog: the folders read again when the name was saved, or when the dialog was left after
// a save whose answer was lost.
QCoro::Task<FolderChange> afterNamed(
    QPointer<QWidget> context, bool saved, std::shared_ptr<const bool> lost, QString doneText)
{
    // Tested before `lost`, so once a name was saved, an answer lost earlier in the same dialog no
    // longer counts.
    if (saved) {
        QCoro::Task<FolderChange> refreshing = refreshedAfter(context, doneText);
        co_return co_await std::move(refreshing);
    }
    // The dialog was left with no answer lost, so the list on show still holds and no read is
    // made.
    if (!*lost)
        co_return FolderChange {};
    QCoro::Task<FolderChange> reading = foldersReadAgain();
    co_return co_await std::move(reading);
}

// Runs one change; its failure is told with `failureContext`.
QCoro::Task<FolderChange> changeThenRefresh(
    QPointer<QWidget> context, std::function<QCoro::Task<>()> send, QString failureContext, QString doneText)
{
    // Kept outside the try block because co_await is not allowed inside a catch handler, and a
    // lost answer needs another await.
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = send();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure with a known outcome means that nothing changed, so the folders are not read
    // again.
    if (failure && !isOutcomeUnknown(failure)) {
        if (context)
            AppNotice::info(context, errorNotice(failureContext, failure));
        co_return FolderChange {};
    }
    if (failure) {
        // The change may have been made: said so, and the folders read again show whether it was.
        if (context)
            AppNotice::warning(context, unconfirmedSaveText(failure));
        QCoro::Task<FolderChange> reading = foldersReadAgain();
        co_return co_await std::move(reading);
    }
    QCoro::Task<FolderChange> refreshing = refreshedAfter(context, doneText);
    co_return co_await std::move(refreshing);
}

// Drops the returned object, so that the caller gets a plain Task<>. The parameters are taken by
// value and live in the coroutine's frame while the request runs; as references they could dangle.
QCoro::Task<> createdFolder(QString name, std::optional<QString> parentId)
{
    QCoro::Task<QJsonObject> creating = documents().createDocumentFolder(name, parentId);
    co_await std::move(creating);
}

QCoro::Task<> renamedFolder(QString folderId, QString name)
{
    QCoro::Task<QJsonObject> renaming = documents().updateDocumentFolder(folderId, name);
    co_await std::move(renaming);
}

QCoro::Task<> movedFolder(QString folderId, std::optional<QString> parentId)
{
    // The last argument is true when there is no parent. It tells a move to the top level apart
    // from a call that just gives no parent, as renamedFolder makes.
    QCoro::Task<QJsonObject> moving = documents().updateDocumentFolder(folderId, std::nullopt, parentId, !parentId);
    co_await std::move(moving);
}

QCoro::Task<> filedDocument(QString documentId, std::optional<QString> folderId)
{
    // The key is present in both cases: {"folder_id": "7"} files the template in folder 7,
    // {"folder_id": null} takes it out of its folder.
    const QJsonObject body { { "folder_id", folderId ? QJsonValue(*folderId) : QJsonValue(QJsonValue::Null) } };
    QCoro::Task<QJsonObject> filing = documents().updateDocument(documentId, body);
    co_await std::move(filing);
}

// A request whose only outcome is whether it was taken; a refusal or a lost answer is told here.
QCoro::Task<DocumentChange> sentOrTold(
    QPointer<QWidget> context, std::function<QCoro::Task<>()> send, QString failureContext)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = send();
        co_await std::move(sending);
        co_return DocumentChange::made;
    } catch (...) {
        failure = std::current_exception();
    }
    if (context)
        AppNotice::info(context, errorNotice(failureContext, failure));
    // The notice has the same form for a refusal and a lost answer; only the result tells them
    // apart, so a caller should read its list again on `unconfirmed`.
    co_return isOutcomeUnknown(failure) ? DocumentChange::unconfirmed : DocumentChange::none;
}

} // namespace

QCoro::Task<FolderChange> createDocumentFolder(QWidget* context, std::optional<QJsonObject> parent)
{
    // Taken before the first await, since the widget may be gone when the dialog ends.
    const QPointer<QWidget> guard(context);
    const std::optional<QString> parentId
        = parent ? std::optional<QString>(DocumentFolderRules::idOf(*parent)) : std::nullopt;
    const QString title = parent ? QString(u"Nova subpasta em \"" + DocumentFolderRules::nameOf(*parent) + u'"')
                                 : QStringLiteral("Nova pasta");
    // Shared between this coroutine and the callback, which is copied into the dialog and may run
    // more than once.
    const auto lost = std::make_shared<bool>(false);
    // The request is sent from inside the dialog through this callback, so a name that comes back
    // has already been saved. The lambda is no coroutine itself: it copies its captures into
    // createdFolder's frame, and the task does not depend on the lambda staying alive.
    QCoro::Task<std::optional<QString>> asking = promptName(context,
        { title, QString(), QStringLiteral("Erro ao criar pasta"),
            [parentId, lost](QString name) { return notingLostAnswer(createdFolder(name, parentId), lost); } });
    const std::optional<QString> name = co_await std::move(asking);
    QCoro::Task<FolderChange> after = afterNamed(guard, name.has_value(), lost, QStringLiteral("Pasta criada"));
    co_return co_await std::move(after);
}

QCoro::Task<FolderChange> renameDocumentFolder(QWidget* context, QJsonObject folder)
{
    const QPointer<QWidget> guard(context);
    const QString folderId = DocumentFolderRules::idOf(folder);
    const auto lost = std::make_shared<bool>(false);
    QCoro::Task<std::optional<QString>> asking = promptName(context,
        { QStringLiteral("Renomear pasta"), readText(folder, u"name"), QStringLiteral("Erro ao renomear"),
            [folderId, lost](QString name) { return notingLostAnswer(renamedFolder(folderId, name), lost); } });
    const std::optional<QString> name = co_await std::move(asking);
    QCoro::Task<FolderChange> after = afterNamed(guard, name.has_value(), lost, QStringLiteral("Pasta renomeada"));
    co_return co_await std::move(after);
}

QCoro::Task<FolderChange> deleteDocumentFolder(QWidget* context, QJsonObject folder)
{
    const QPointer<QWidget> guard(context);
    const QString folderId = DocumentFolderRules::idOf(folder);
    QCoro::Task<bool> asking = confirmAction(context,
        { QStringLiteral("Excluir pasta"),
            QString(u"Mover \"" + DocumentFolderRules::nameOf(folder) + u"\" e seu conteúdo para a lixeira?"),
            QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    // No request goes out if the widget died while the question was open, even if the answer was
    // yes.
    if (!confirmed || !guard)
        co_return FolderChange {};
    QCoro::Task<FolderChange> changing = changeThenRefresh(
        guard, [folderId] { return documents().deleteDocumentFolder(folderId); },
        QStringLiteral("Erro ao excluir pasta"), QStringLiteral("Pasta movida para a lixeira"));
    co_return co_await std::move(changing);
}

QCoro::Task<FolderChange> moveDocumentFolder(QWidget* context, QString folderId, std::optional<QString> parentId)
{
    // `context` becomes a QPointer in this call, before anything is awaited, so no guard of its
    // own is needed here.
    QCoro::Task<FolderChange> changing = changeThenRefresh(
        context, [folderId, parentId] { return movedFolder(folderId, parentId); },
        QStringLiteral("Erro ao mover pasta"), QStringLiteral("Pasta movida"));
    co_return co_await std::move(changing);
}

QCoro::Task<FolderChange> restoreDocumentFolder(QWidget* context, QString folderId)
{
    QCoro::Task<FolderChange> changing = changeThenRefresh(
        context, [folderId] { return documents().restoreDocumentFolder(folderId); },
        QStringLiteral("Erro ao restaurar pasta"), QStringLiteral("Pasta restaurada"));
    co_return co_await std::move(changing);
}

QCoro::Task<DocumentChange> fileDocumentInFolder(QWidget* context, QString documentId, std::optional<QString> folderId)
{
    QCoro::Task<DocumentChange> sending = sentOrTold(
        context, [documentId, folderId] { return filedDocument(documentId, folderId); },
        QStringLiteral("Erro ao mover documento"));
    co_return co_await std::move(sending);
}

QCoro::Task<DocumentChange> restoreTrashedDocument(QWidget* context, QString documentId)
{
    QCoro::Task<DocumentChange> sending = sentOrTold(
        context, [documentId] { return documents().restoreDocument(documentId); }, QStringLiteral("Erro ao restaurar"));
    co_return co_await std::move(sending);
}

QCoro::Task<DocumentChange> trashDocument(QWidget* context, QJsonObject document)
{
    const QPointer<QWidget> guard(context);
    // A template without a usable id gives an empty string, which ends below in `none` after the
    // question: a request is not sent with an empty id.
    const QString documentId = jsonIdAsString(document.value(u"id")).value_or(QString());
    QCoro::Task<bool> asking = confirmAction(context,
        { QStringLiteral("Excluir documento"),
            QString(u"Mover \"" + readText(document, u"title") + u"\" para a lixeira?"), QStringLiteral("Excluir"),
            QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !guard || documentId.isEmpty())
        co_return DocumentChange::none;
    QCoro::Task<DocumentChange> sending = sentOrTold(
        guard, [documentId] { return documents().deleteDocument(documentId); },
        QStringLiteral("Erro ao excluir documento"));
    const DocumentChange trashed = co_await std::move(sending);
    // Only success is announced here, as sentOrTold has already told the other outcomes. The guard
    // is tested again because the request was another await.
    if (trashed == DocumentChange::made && guard)
        AppNotice::info(guard, QStringLiteral("Documento movido para a lixeira."));
    co_return trashed;
}

QCoro::Task<DocumentChange> deleteFromTrashForGood(QWidget* context, QString id, bool isFolder, QString name)
{
    const QPointer<QWidget> guard(context);
    QCoro::Task<bool> asking = confirmAction(context,
        { QStringLiteral("Excluir definitivamente"),
            QString(u'"' + name + u"\" será excluído para sempre. Esta ação não pode ser desfeita."),
            QStringLiteral("Excluir definitivamente"), QStringLiteral("Cancelar"), true });
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !guard)
        co_return DocumentChange::none;
    QCoro::Task<DocumentChange> sending = sentOrTold(
        guard,
        [id, isFolder] {
            // The id alone does not say what it belongs to, so `isFolder` picks the request. Both
            // branches must return the same task type, as the lambda's return type is deduced from
            // them.
            if (isFolder)
                return documents().forceDeleteDocumentFolder(id);
            return documents().forceDeleteDocument(id);
        },
        QStringLiteral("Erro ao excluir"));
    co_return co_await std::move(sending);
}

} // namespace oravela
