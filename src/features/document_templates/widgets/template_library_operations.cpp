/*
 * Runs the library's actions on folders and templates: creating, renaming, moving, copying,
 * trashing, restoring, erasing, importing and choosing viewers. The public methods hand a
 * coroutine to whileAlive, except restore, which returns its task for the caller to await. A
 * coroutine opens a dialog or calls the service, waits, and then reports through the hooks, which
 * supply the listing, folders and state and take the news back. The object is a child of its
 * context widget and can be destroyed during a wait, so each run method holds a QPointer to itself
 * and checks it before touching members again.
 */
#include "features/document_templates/widgets/template_library_operations.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"
#include "features/document_folders/document_folder_service.h"
#include "features/document_folders/folder_move_dialog.h"
#include "features/document_templates/models/documents_screen_state.h"
#include "features/document_templates/models/template_copy.h"
#include "features/document_templates/models/template_rows.h"
#include "features/documents/document_template_import_dialog.h"
#include "features/patient_documents/document_viewers_dialog.h"

#include <QWidget>

namespace oravela {

namespace {

const DocumentApi& templatesApi() { return readProvider(documentApiProvider); }

// The copy made and whether its viewers could be read from the source.
struct TemplateCopyResult
{
    // Empty when the server's answer held no usable id for the copy.
    std::optional<QJsonObject> copy;
    // Tells of a failed read of the source's viewers; a failure to set them on the copy is thrown
    // instead.
    bool viewersMissing = false;
};

// Turns any failure into nullopt, so unreadable viewers don't stop the copy. An empty list is a
// different answer: the viewers were read and there are none to copy.
QCoro::Task<std::optional<QList<qint64>>> sourceViewers(QString id)
{
    try {
        QCoro::Task<QJsonObject> reading = templatesApi().getDocumentViewers(id);
        const QJsonObject answer = co_await std::move(reading);
        co_return copiedViewerIds(answer);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The source read whole, copied, and given the source's viewers; `made` keeps a copy already created when
// a later step throws.
QCoro::Task<TemplateCopyResult> copyTemplate(QString id, std::shared_ptr<std::optional<QJsonObject>> made)
{
    QCoro::Task<QJsonObject> reading = templatesApi().getDocument(id);
    const QJsonObject source = co_await std::move(reading);
    QCoro::Task<std::optional<QList<qint64>>> viewing = sourceViewers(id);
    // Read before the copy is created, so nothing the server holds has changed yet while the
    // source is being read.
    const std::optional<QList<qint64>> viewers = co_await std::move(viewing);
    QCoro::Task<QJsonObject> creating = templatesApi().createDocument(documentCopyPayload(source));
    const QJsonObject answer = co_await std::move(creating);
    const QJsonObject copy = answer.value(u"document").toObject();
    const QString copyId = template_rows::idOf(copy);
    // Stored before the viewers are set: if that next call throws, no result is returned, and
    // `made` is how runDuplicate learns that the copy exists.
    if (!copyId.isEmpty())
        *made = copy;
    // An empty viewer list is still sent; the call is skipped just when the list couldn't be read
    // or the copy has no id.
    if (!copyId.isEmpty() && viewers) {
        QCoro::Task<> sharing = templatesApi().setDocumentViewers(copyId, *viewers);
        co_await std::move(sharing);
    }
    co_return TemplateCopyResult { *made, !viewers };
}

} // namespace

TemplateLibraryOperations::TemplateLibraryOperations(QWidget* context, TemplateLibraryHooks hooks)
    : QObject(context)
    , m_context(context)
    , m_hooks(std::move(hooks))
{
}

// The callback given to whileAlive is empty here and in the methods below, because the coroutine
// itself does all that follows the wait.
void TemplateLibraryOperations::createFolder(std::optional<QJsonObject> parent)
{
    whileAlive(this, runCreate(std::move(parent)), [] {});
}

void TemplateLibraryOperations::renameFolder(QJsonObject folder)
{
    whileAlive(this, runRename(folder), [] {});
}

void TemplateLibraryOperations::deleteFolder(QJsonObject folder)
{
    whileAlive(this, runDelete(folder), [] {});
}

void TemplateLibraryOperations::drop(DocumentDragItem item, std::optional<QString> targetId)
{
    whileAlive(this, runDrop(std::move(item), std::move(targetId)), [] {});
}

void TemplateLibraryOperations::editViewers(QJsonObject folder)
{
    whileAlive(this, runViewers(folder), [] {});
}

// Moves a single template through the same path as the picked ones. The last argument is false, so
// a finished move leaves the user's picks alone. A template without a folder counts as being in
// documentRootFolderId.
void TemplateLibraryOperations::moveTemplate(QJsonObject record)
{
    const QString folder = jsonIdAsString(record.value(u"folder_id")).value_or(QString());
    whileAlive(this,
        runMove({ template_rows::idOf(record) }, template_rows::moveOneTitle(record),
            folder.isEmpty() ? documentRootFolderId : folder, false),
        [] {});
}

void TemplateLibraryOperations::movePicked()
{
    // One copy of the listing serves both the ids and their shared folder, so the two agree.
    const JsonList listed = m_hooks.listed();
    const QStringList ids = template_rows::pickedInOrder(listed, m_hooks.state().picked);
    whileAlive(this,
        runMove(ids, template_rows::moveManyTitle(ids.size()), template_rows::sharedFolderOf(listed, ids), true),
        [] {});
}

void TemplateLibraryOperations::duplicate(QJsonObject record)
{
    whileAlive(this, runDuplicate(template_rows::idOf(record)), [] {});
}

void TemplateLibraryOperations::trash(QJsonObject record)
{
    whileAlive(this, runTrash(record), [] {});
}

// The caller owns the returned task and can wait for its end, to keep a button busy for example.
QCoro::Task<> TemplateLibraryOperations::restore(QString id, bool isFolder)
{
    return runRestore(std::move(id), isFolder);
}

void TemplateLibraryOperations::deleteForGood(QString id, bool isFolder, QString name)
{
    whileAlive(this, runDeleteForGood(std::move(id), isFolder, std::move(name)), [] {});
}

void TemplateLibraryOperations::importFromPdf()
{
    whileAlive(this, runImport(), [] {});
}

// Without a folder list in the answer, the folders already shown stay; an empty list is still
// handed on.
void TemplateLibraryOperations::adopt(const std::optional<JsonList>& folders)
{
    if (folders)
        m_hooks.adoptFolders(*folders);
}

QCoro::Task<> TemplateLibraryOperations::runCreate(std::optional<QJsonObject> parent)
{
    const QPointer<TemplateLibraryOperations> self(this);
    QCoro::Task<FolderChange> changing = createDocumentFolder(m_context, std::move(parent));
    const FolderChange change = co_await std::move(changing);
    if (self && change.changed)
        adopt(change.folders);
}

QCoro::Task<> TemplateLibraryOperations::runRename(QJsonObject folder)
{
    const QPointer<TemplateLibraryOperations> self(this);
    QCoro::Task<FolderChange> changing = renameDocumentFolder(m_context, std::move(folder));
    const FolderChange change = co_await std::move(changing);
    if (self && change.changed)
        adopt(change.folders);
}

QCoro::Task<> TemplateLibraryOperations::runDelete(QJsonObject folder)
{
    const QPointer<TemplateLibraryOperations> self(this);
    // Read first, because the folder is moved into the call below and the id is needed after it.
    const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
    QCoro::Task<FolderChange> changing = deleteDocumentFolder(m_context, std::move(folder));
    const FolderChange change = co_await std::move(changing);
    if (!self || !change.changed)
        co_return;
    // The new folders come first, then the news of which folder went, and the list is read last,
    // when the owner has had both.
    adopt(change.folders);
    m_hooks.folderTrashed(id);
    m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runDrop(DocumentDragItem item, std::optional<QString> targetId)
{
    const QPointer<TemplateLibraryOperations> self(this);
    // A moved folder changes the tree, so its answer is adopted and the list isn't read. A moved
    // template changes the list, which is read again whatever the result was.
    if (item.isFolder) {
        QCoro::Task<FolderChange> moving = moveDocumentFolder(m_context, item.id, targetId);
        const FolderChange change = co_await std::move(moving);
        if (self && change.changed)
            adopt(change.folders);
        co_return;
    }
    QCoro::Task<DocumentChange> filing = fileDocumentInFolder(m_context, item.id, targetId);
    co_await std::move(filing);
    if (self)
        m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runViewers(QJsonObject folder)
{
    const QPointer<TemplateLibraryOperations> self(this);
    const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
    const QString name = readText(folder, u"name");
    // A folder with no name is called "esta pasta" in the dialog.
    QCoro::Task<FormDialogEnd> showing
        = DocumentViewersDialog::show(m_context, id, name.isEmpty() ? QStringLiteral("esta pasta") : name);
    // Left after a lost answer too: the folder may be narrowed now.
    const FormDialogEnd end = co_await std::move(showing);
    if (self && end != FormDialogEnd::left)
        m_hooks.reloadAll();
}

// Asks for a destination once and files the templates there one after another. `currentId` tells
// documentMoveTargets where they are now, and `picked` says whether they came from the user's
// selection.
QCoro::Task<> TemplateLibraryOperations::runMove(QStringList ids, QString title, QString currentId, bool picked)
{
    const QPointer<TemplateLibraryOperations> self(this);
    if (ids.isEmpty() || !m_context)
        co_return;
    QCoro::Task<std::optional<std::optional<QString>>> asking
        = pickFolderMoveTarget(m_context, title, documentMoveTargets(m_hooks.folders(), currentId), moveDialogKey);
    // Two levels of optional: an empty outer one means no destination was chosen and ends the
    // move, while an empty inner one is a choice and is passed on as a target without a folder id.
    const std::optional<std::optional<QString>> destination = co_await std::move(asking);
    if (!self || !destination)
        co_return;
    bool movedAll = true;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QCoro::Task<DocumentChange> filing = fileDocumentInFolder(m_context, ids.at(i), *destination);
        const DocumentChange moved = co_await std::move(filing);
        // Checked in each round, as the screen can go away between two templates; the ones already
        // filed stay filed.
        if (!self)
            co_return;
        // A refusal or a lost answer stops here: the list read again shows where each one is.
        movedAll = moved == DocumentChange::made;
        if (!movedAll)
            break;
    }
    // Picks are cleared only after a full move, so after a stop the user still has them for
    // another try.
    if (movedAll && picked) {
        m_hooks.pickedMoved();
        if (ids.size() > 1)
            AppNotice::info(m_context, QString::number(ids.size()) + QStringLiteral(" modelos movidos."));
    }
    m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runDuplicate(QString id)
{
    const QPointer<TemplateLibraryOperations> self(this);
    // Shared with copyTemplate, so the catch block can see a copy that was created before the
    // error.
    auto made = std::make_shared<std::optional<QJsonObject>>();
    TemplateCopyResult result;
    try {
        // The optional lets the task be created inside the inner block and awaited outside it: the
        // guard ends with the block, the task lives on.
        std::optional<QCoro::Task<TemplateCopyResult>> copying;
        {
            const WriteActionGuard keys(m_copies.begin(id));
            copying.emplace(copyTemplate(id, made));
        }
        auto awaitedResult = co_await std::move(*copying);
        result = std::move(awaitedResult);
    } catch (...) {
        // m_copies and the hooks are members, so this check comes before the failure is recorded
        // or shown.
        if (!self)
            co_return;
        const std::exception_ptr error = std::current_exception();
        m_copies.failed(id, error);
        AppNotice::info(m_context, errorNotice(QStringLiteral("Erro ao duplicar modelo"), error));
        // A copy made before the failure stays, and is listed; so may one whose answer was lost.
        if (*made || isOutcomeUnknown(error))
            m_hooks.reloadList();
        co_return;
    }
    if (!self)
        co_return;
    // The list is asked for before the copy is opened. Opening needs a copy with an id, so an
    // answer without one skips it.
    m_hooks.reloadList();
    if (result.copy)
        m_hooks.openCopy(*result.copy);
    AppNotice::info(m_context,
        result.viewersMissing
            ? QStringLiteral("Modelo duplicado, mas não consegui copiar quem pode ver: confira na cópia.")
            : QStringLiteral("Modelo duplicado. Edite e salve."));
}

QCoro::Task<> TemplateLibraryOperations::runTrash(QJsonObject record)
{
    const QPointer<TemplateLibraryOperations> self(this);
    // Taken before the record is moved into the call; templateTrashed needs it afterwards.
    const QString id = template_rows::idOf(record);
    QCoro::Task<DocumentChange> trashing = trashDocument(m_context, std::move(record));
    const DocumentChange trashed = co_await std::move(trashing);
    if (!self || trashed == DocumentChange::none)
        co_return;
    // A template whose answer was lost may be in the trash as well: the list read again shows it.
    m_hooks.templateTrashed(id);
    m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runRestore(QString id, bool isFolder)
{
    const QPointer<TemplateLibraryOperations> self(this);
    // The two kinds answer differently: a folder brings a changed flag and perhaps a new folder
    // list to adopt, a template just a DocumentChange. Both end in a fresh list, unless nothing
    // changed.
    if (isFolder) {
        QCoro::Task<FolderChange> restoring = restoreDocumentFolder(m_context, id);
        const FolderChange change = co_await std::move(restoring);
        if (!self || !change.changed)
            co_return;
        adopt(change.folders);
    } else {
        QCoro::Task<DocumentChange> restoring = restoreTrashedDocument(m_context, id);
        const DocumentChange restored = co_await std::move(restoring);
        // After a lost answer too: the template may be back.
        if (!self || restored == DocumentChange::none)
            co_return;
    }
    m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runDeleteForGood(QString id, bool isFolder, QString name)
{
    const QPointer<TemplateLibraryOperations> self(this);
    QCoro::Task<DocumentChange> erasing = deleteFromTrashForGood(m_context, std::move(id), isFolder, std::move(name));
    const DocumentChange erased = co_await std::move(erasing);
    // After a lost answer too: it may be gone for good.
    if (self && erased != DocumentChange::none)
        m_hooks.reloadList();
}

QCoro::Task<> TemplateLibraryOperations::runImport()
{
    const QPointer<TemplateLibraryOperations> self(this);
    QCoro::Task<std::optional<int>> showing
        = DocumentTemplateImportDialog::show(m_context, m_hooks.folders(), m_hooks.types());
    const std::optional<int> created = co_await std::move(showing);
    // An empty result ends here without a reload. A count goes on, even 0.
    if (!self || !created)
        co_return;
    // 0 shows no notice, 1 takes the singular text, and 3 gives "3 modelos criados a partir do
    // PDF."; all three then reload everything, not just the list.
    if (*created > 0)
        AppNotice::success(m_context,
            *created == 1 ? QStringLiteral("1 modelo criado a partir do PDF.")
                          : QString::number(*created) + QStringLiteral(" modelos criados a partir do PDF."));
    m_hooks.reloadAll();
}

} // namespace oravela

#include "moc_template_library_operations.cpp"
