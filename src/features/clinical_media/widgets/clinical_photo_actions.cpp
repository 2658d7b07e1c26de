/*
 * Carries out the gallery's photo and folder actions: it asks the user, sends the change and has
 * the panel reload. Moving a photo and deleting a folder go through change(), photo deletions
 * through deleteEach(), and the prompts and dialogs answer with a bool that decides the reload.
 * The panel may close during a wait, so a QPointer taken beforehand is tested before the reload.
 * Ids being deleted are kept in two sets, which stop a second deletion of the same item.
 */
#include "features/clinical_media/widgets/clinical_photo_actions.h"

#include "core/api/patient_file/clinical_photo_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/widgets/clinical_photo_compare_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_folder_trash_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_folder_viewers_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_prompts.h"
#include "features/clinical_media/widgets/clinical_photo_upload_dialog.h"

#include <QWidget>

#include <algorithm>

namespace oravela {

namespace {

ClinicalPhotoApi& photosApi() { return readProvider(clinicalPhotoApiProvider); }

// Drops the reply so that change(), which takes a task without a result, can run the call. The
// task is taken by value, so the coroutine owns it while it waits.
QCoro::Task<> asVoid(QCoro::Task<QJsonObject> call) { co_await std::move(call); }

// A folder without a readable id gives an empty string.
QString folderIdOf(const QJsonObject& folder) { return jsonIdAsString(folder.value(u"id")).value_or(QString()); }

// A new top-level folder, or a folder's new name; a free coroutine, so nothing it reads can go away meanwhile.
QCoro::Task<> saveFolderName(QString patientId, std::optional<QString> folderId, QString name)
{
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    if (folderId)
        co_await photosApi().updateClinicalPhotoFolder(patientId, *folderId, body);
    else
        co_await photosApi().createClinicalPhotoFolder(patientId, body);
}

ConfirmOptions deletion(const QString& title, const QString& message)
{
    return { title, message, QStringLiteral("Confirmar"), QStringLiteral("Cancelar"), true };
}

} // namespace

// The panel is the QObject parent, so this object is destroyed with it, even while one of its
// coroutines is waiting. The reload callback is called without a test and must not be empty.
ClinicalPhotoActions::ClinicalPhotoActions(QWidget* panel, QString patientId, std::function<void()> reload)
    : QObject(panel)
    , m_panel(panel)
    , m_patientId(std::move(patientId))
    , m_reload(std::move(reload))
{
}

// Waits for one call, then reloads on success or shows the error under the given prefix. It
// returns true just when the call succeeded and this object still exists. Errors of the call end
// here, so callers can clean up after it without a catch of their own.
QCoro::Task<bool> ClinicalPhotoActions::change(QCoro::Task<> call, QString prefix)
{
    QPointer<ClinicalPhotoActions> self(this);
    try {
        co_await std::move(call);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The pointer to this object is tested first because m_panel is one of its members.
        if (!self || !m_panel)
            co_return false;
        AppNotice::show(m_panel, errorNotice(prefix, error));
        // A lost answer may hide a change the service made: the gallery shows what it holds.
        if (isOutcomeUnknown(error))
            m_reload();
        co_return false;
    }
    if (!self)
        co_return false;
    m_reload();
    co_return true;
}

// One id in progress is enough to hold back the whole list: with "b" being deleted, a request for
// "a" and "b" is refused.
bool ClinicalPhotoActions::isBeingDeleted(const QStringList& photoIds) const
{
    return std::any_of(photoIds.begin(), photoIds.end(), [this](const QString& id) { return m_deleting.contains(id); });
}

QCoro::Task<> ClinicalPhotoActions::deleteSelected(QStringList photoIds)
{
    if (photoIds.isEmpty() || isBeingDeleted(photoIds))
        co_return;
    QPointer<ClinicalPhotoActions> self(this);
    const ConfirmOptions question = deletion(QStringLiteral("Excluir fotos"),
        QStringLiteral("Excluir %1?")
            .arg(countedText(
                photoIds.size(), QStringLiteral("foto selecionada"), QStringLiteral("fotos selecionadas"))));
    const bool confirmed = co_await confirmAction(m_panel, question);
    // Checked again because another deletion of the same photos may have been confirmed while this
    // question was open.
    if (!self || !confirmed || isBeingDeleted(photoIds))
        co_return;
    QCoro::Task<> deleting = deleteEach(photoIds);
    co_await std::move(deleting);
}

// One request a photo, in order, stopping at the first failure.
QCoro::Task<> ClinicalPhotoActions::deleteEach(QStringList photoIds)
{
    QPointer<ClinicalPhotoActions> self(this);
    // The whole list is marked before the first request, so a photo still waiting for its turn
    // also counts as being deleted.
    for (const QString& id : photoIds)
        m_deleting.insert(id);
    qsizetype deleted = 0;
    std::exception_ptr error;
    try {
        for (const QString& id : photoIds) {
            co_await photosApi().deleteClinicalPhoto(m_patientId, id);
            // Reached after a request has succeeded, so the count leaves out the photo that
            // failed.
            ++deleted;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // The marks are cleared after success and failure alike; otherwise a photo that could not be
    // deleted could not be tried again from this panel.
    for (const QString& id : photoIds)
        m_deleting.remove(id);
    if (!error) {
        m_reload();
        co_return;
    }
    // The photos deleted before the failure are gone, and one whose answer was lost may be: the gallery
    // shows what the service holds.
    QString text = errorNotice(QStringLiteral("Erro ao excluir"), error);
    // With five photos and an error on the third, deleted is 2 and the notice adds a count of 2
    // out of 5. An error on the first adds no count.
    if (deleted > 0)
        text += QStringLiteral(" (%1 de %2)")
                    .arg(deleted)
                    .arg(countedText(
                        photoIds.size(), QStringLiteral("foto excluída"), QStringLiteral("fotos excluídas")));
    // If the first photo is plainly refused, nothing has changed and the gallery is left as it is.
    if (deleted > 0 || isOutcomeUnknown(error))
        m_reload();
    AppNotice::show(m_panel, text);
}

QCoro::Task<> ClinicalPhotoActions::deletePhoto(QString photoId)
{
    if (isBeingDeleted({ photoId }))
        co_return;
    QPointer<ClinicalPhotoActions> self(this);
    const ConfirmOptions question
        = deletion(QStringLiteral("Excluir foto"), QStringLiteral("Deseja excluir esta foto?"));
    const bool confirmed = co_await confirmAction(m_panel, question);
    if (!self || !confirmed || isBeingDeleted({ photoId }))
        co_return;
    // A single photo takes the same path as a selection, so both share the marks and the error
    // handling.
    QCoro::Task<> deleting = deleteEach({ photoId });
    co_await std::move(deleting);
}

QCoro::Task<> ClinicalPhotoActions::movePhoto(QJsonObject photo, JsonList folders)
{
    QPointer<ClinicalPhotoActions> self(this);
    const auto current = clinicalPhotoFolderId(photo);
    // Two levels of optional: an empty outer one means the picker was cancelled, an empty inner
    // one means the photo is to be in no folder.
    const std::optional<std::optional<QString>> chosen
        = co_await pickClinicalPhotoFolder(m_panel, std::move(folders), current);
    if (!self || !chosen)
        co_return;
    QJsonObject body;
    // A default QJsonValue is JSON null, so taking a photo out of its folder still sends the
    // folder_id key, with null as its value.
    body.insert(QStringLiteral("folder_id"), *chosen ? QJsonValue(**chosen) : QJsonValue());
    const QString photoId = jsonIdAsString(photo.value(u"id")).value_or(QString());
    QCoro::Task<bool> moving = change(
        asVoid(photosApi().updateClinicalPhoto(m_patientId, photoId, body)), QStringLiteral("Erro ao mover foto"));
    co_await std::move(moving);
}

QCoro::Task<> ClinicalPhotoActions::createFolder()
{
    QPointer<ClinicalPhotoActions> self(this);
    // The prompt gets the save as a callback holding its own copy of the patient id, so saving
    // doesn't depend on this object. The folder list is reloaded once the prompt reports a save.
    ClinicalPhotoNamePrompt prompt { QStringLiteral("Nova pasta"), QStringLiteral("Nome da pasta"), QString(),
        QStringLiteral("Erro ao criar pasta"),
        [patientId = m_patientId](QString name) { return saveFolderName(patientId, std::nullopt, name); } };
    const bool saved = co_await promptClinicalPhotoFolderName(m_panel, std::move(prompt));
    if (self && saved)
        m_reload();
}

QCoro::Task<> ClinicalPhotoActions::renameFolder(QJsonObject folder)
{
    QPointer<ClinicalPhotoActions> self(this);
    // Unlike a new folder, this passes the present name to the prompt and an id to
    // saveFolderName(), which makes it an update.
    ClinicalPhotoNamePrompt prompt { QStringLiteral("Renomear pasta"), QString(), readText(folder, u"name"),
        QStringLiteral("Erro ao renomear"), [patientId = m_patientId, id = folderIdOf(folder)](QString name) {
            return saveFolderName(patientId, id, name);
        } };
    const bool saved = co_await promptClinicalPhotoFolderName(m_panel, std::move(prompt));
    if (self && saved)
        m_reload();
}

QCoro::Task<> ClinicalPhotoActions::deleteFolder(QJsonObject folder)
{
    const QString folderId = folderIdOf(folder);
    if (m_deletingFolders.contains(folderId))
        co_return;
    QPointer<ClinicalPhotoActions> self(this);
    const QString message = QStringLiteral("Excluir \"%1\"? As fotos e subpastas voltam para a pasta acima (as fotos "
                                           "não são apagadas). A pasta vai para a lixeira e é apagada definitivamente "
                                           "em 7 dias, se não for restaurada.")
                                .arg(readText(folder, u"name"));
    const ConfirmOptions question = deletion(QStringLiteral("Excluir pasta"), message);
    const bool confirmed = co_await confirmAction(m_panel, question);
    // As with photos, the mark is tested before and after the question, so two open questions for
    // one folder lead to one request.
    if (!self || !confirmed || m_deletingFolders.contains(folderId))
        co_return;
    m_deletingFolders.insert(folderId);
    QCoro::Task<bool> deleting
        = change(photosApi().deleteClinicalPhotoFolder(m_patientId, folderId), QStringLiteral("Erro ao excluir pasta"));
    co_await std::move(deleting);
    // change() returns false on a refused request instead of throwing, so the mark is removed then
    // too and the folder can be deleted later.
    if (self)
        m_deletingFolders.remove(folderId);
}

QCoro::Task<> ClinicalPhotoActions::openViewers(QJsonObject folder)
{
    QPointer<ClinicalPhotoActions> self(this);
    const auto folderId = folderIdOf(folder);
    const QString folderName = readText(folder, u"name");
    const bool saved = co_await showClinicalPhotoFolderViewers(m_panel, folderId, folderName, m_patientId);
    if (self && saved)
        m_reload();
}

QCoro::Task<> ClinicalPhotoActions::openTrash()
{
    QPointer<ClinicalPhotoActions> self(this);
    // Closing the trash without restoring a folder leaves the gallery as it is.
    const bool restored = co_await showClinicalPhotoFolderTrash(m_panel, m_patientId);
    if (self && restored)
        m_reload();
}

QCoro::Task<> ClinicalPhotoActions::openUpload(
    JsonList folders, std::optional<QString> openFolderId, std::optional<bool> storage)
{
    QPointer<ClinicalPhotoActions> self(this);
    // Built apart: a braced temporary inside a co_await is destroyed twice by this compiler.
    ClinicalPhotoUploadInputs inputs { m_patientId, std::move(folders), std::move(openFolderId), storage };
    const bool sent = co_await showClinicalPhotoUploadDialog(m_panel, std::move(inputs));
    if (self && sent)
        m_reload();
}

void ClinicalPhotoActions::compare(const std::optional<std::pair<QJsonObject, QJsonObject>>& pair)
{
    // Without a pair there is nothing to compare, so the user is told how to select two photos.
    // Comparing changes nothing on the service and needs no reload.
    if (!pair) {
        AppNotice::show(m_panel,
            QStringLiteral("Toque no círculo de 2 fotos (no canto de cada uma) para comparar o antes e o depois."));
        return;
    }
    showClinicalPhotoCompareDialog(m_panel, pair->first, pair->second);
}

void ClinicalPhotoActions::openLightbox(const JsonList& photos, int index)
{
    QList<ImageViewerItem> items;
    // One item is added for each photo, in the same order. Skipping a photo here would shift the
    // viewer's positions against the list that the footer reads.
    for (const QJsonObject& photo : photos)
        items.append({ clinicalPhotoDetails(photo), QUrl(readText(photo, u"download_url")), {} });
    ImageViewerDialog* viewer = showImageViewer(m_panel, items, index);
    viewer->setStepTips(QStringLiteral("Foto anterior"), QStringLiteral("Próxima foto"));
    viewer->setStepsStopAtEnds(true);
    // The footer keeps its own copy of the list, so it can still look up the shown photo after the
    // caller's list has changed or gone.
    viewer->setFooter([photos](int shown) { return clinicalPhotoLightboxBand(photos, shown); });
}

} // namespace oravela

#include "moc_clinical_photo_actions.cpp"
