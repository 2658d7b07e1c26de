/*
 * Serves a patient's clinical photos and photo folders from the demo store.
 * registerClinicalPhotoRoutes binds each path to a PhotoRoutes method, which reads the request,
 * checks it, changes the store and builds the JSON answer. The handlers keep nothing between
 * requests except what they write to the store. Handlers that name one photo or folder first look
 * it up through owned, so a wrong patient in the path ends in notFound. Folders are not removed on
 * delete: a filled "deleted_at" puts them in the trash, and the folder handlers choose by that
 * mark.
 */
#include "dev_context.h"
#include "routes/routes.h"

namespace oravela::dev {

namespace {

using tests::FakeAnswer;
using tests::RecordedRequest;

const QString photosKey = QStringLiteral("clinical_photos");
const QString foldersKey = QStringLiteral("clinical_photo_folders");

QString patientOf(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// The stored id is turned into text before comparing because the path gives the patient id as
// text, so a stored number 7 matches "7".
bool ofPatient(const QJsonObject& record, const QString& patientId)
{
    return DemoStore::idText(record.value(u"patient_id")) == patientId;
}

// Gives the record named by "{item}" only if it belongs to the patient named by "{id}". Another
// patient's record gives nullopt just as an unknown id does, so callers answer both in the same
// way.
std::optional<QJsonObject> owned(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    const auto record = store.find(collection, request.params.value(QStringLiteral("item")));
    return record && ofPatient(*record, patientOf(request)) ? record : std::nullopt;
}

// A missing, null or empty "deleted_at" means the folder is live. createFolder and restoreFolder
// store null, deleteFolder stores a timestamp.
bool isTrashedFolder(const QJsonObject& folder)
{
    return folder.value(u"deleted_at").isString() && !folder.value(u"deleted_at").toString().isEmpty();
}

// What the client reads of a folder: the viewers stay on their own endpoint.
QJsonObject publicFolder(QJsonObject folder)
{
    folder.remove(QStringLiteral("viewer_ids"));
    return folder;
}

// The methods are const although they change data: they write through the store reference and
// leave the object itself as it was.
class PhotoRoutes
{
public:
    explicit PhotoRoutes(DevContext& context)
        : m_store(context.store())
        , m_server(context.server())
    {
    }

    FakeAnswer listPhotos(const RecordedRequest& request) const
    {
        QJsonArray photos;
        for (const QJsonValue& value : m_store.all(photosKey)) {
            const QJsonObject photo = value.toObject();
            if (ofPatient(photo, patientOf(request)))
                photos.append(withDownloadUrl(photo));
        }
        return FakeAnswer::json(QJsonObject { { "photos", photos } });
    }

    FakeAnswer createPhoto(const RecordedRequest& request) const
    {
        const QJsonObject body = request.json().toObject();
        const QString fileId = DemoStore::idText(body.value(u"stored_file_id"));
        // The file has to be in "stored_files" before the photo is created, since withDownloadUrl
        // builds the photo's address from that record.
        if (fileId.isEmpty() || !m_store.find(QStringLiteral("stored_files"), fileId))
            return DevContext::unprocessable(QStringLiteral("Arquivo da foto não encontrado."));
        // A missing date reads as empty text, which parses to a null date, so this one test covers
        // both absent and malformed dates.
        if (QDate::fromString(body.value(u"photo_date").toString(), Qt::ISODate).isNull())
            return DevContext::unprocessable(QStringLiteral("Informe a data da foto."));
        // Fields the client left out are stored as null rather than omitted, so a new photo always
        // has the same keys. A null "folder_id" means the photo is in no folder, and a description
        // that is not text becomes null.
        QJsonObject photo { { "patient_id", patientOf(request).toLongLong() }, { "stored_file_id", fileId },
            { "photo_date", body.value(u"photo_date") },
            { "description", body.value(u"description").isString() ? body.value(u"description") : QJsonValue() },
            { "folder_id", body.value(u"folder_id").isUndefined() ? QJsonValue() : body.value(u"folder_id") },
            { "region", QJsonValue() }, { "before_after", QJsonValue() },
            { "created_at", m_store.clock().now().toString(Qt::ISODate) } };
        return FakeAnswer::json(QJsonObject { { "photo", withDownloadUrl(m_store.create(photosKey, photo)) } }, 201);
    }

    FakeAnswer updatePhoto(const RecordedRequest& request) const
    {
        if (!owned(m_store, photosKey, request))
            return DevContext::notFound();
        QJsonObject changes;
        const QJsonObject body = request.json().toObject();
        // Only these five keys can be changed. Anything else in the body, such as "patient_id" or
        // "stored_file_id", is ignored, so an update cannot move the photo to another patient or
        // file.
        for (const QString& key : { QStringLiteral("folder_id"), QStringLiteral("description"),
                 QStringLiteral("region"), QStringLiteral("before_after"), QStringLiteral("photo_date") }) {
            // Testing for the key rather than its value lets an explicit null through:
            // "folder_id": null takes the photo out of its folder, while leaving the key out keeps
            // it there.
            if (body.contains(key))
                changes.insert(key, body.value(key));
        }
        const auto photo = m_store.update(photosKey, request.params.value(QStringLiteral("item")), changes);
        return FakeAnswer::json(QJsonObject { { "photo", withDownloadUrl(*photo) } });
    }

    FakeAnswer deletePhoto(const RecordedRequest& request) const
    {
        if (!owned(m_store, photosKey, request))
            return DevContext::notFound();
        // Only the photo's own record goes; the entry in "stored_files" is left alone.
        m_store.remove(photosKey, request.params.value(QStringLiteral("item")));
        return FakeAnswer::empty(204);
    }

    FakeAnswer listFolders(const RecordedRequest& request) const
    {
        // The list is either trash or live folders, never a mix: "trashed=only" gives the trash,
        // and any other value or none gives the live ones.
        const bool trashed = request.queryValue(QStringLiteral("trashed")) == u"only";
        QJsonArray folders;
        for (const QJsonValue& value : m_store.all(foldersKey)) {
            const QJsonObject folder = value.toObject();
            if (ofPatient(folder, patientOf(request)) && isTrashedFolder(folder) == trashed)
                folders.append(publicFolder(folder));
        }
        return FakeAnswer::json(QJsonObject { { "folders", folders } });
    }

    FakeAnswer createFolder(const RecordedRequest& request) const
    {
        const QString name = request.json().toObject().value(u"name").toString().trimmed();
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome da pasta."));
        // A new folder starts at the top level, is visible without restriction and is not a system
        // folder, whatever else the body says, because only the name is read from it.
        const QJsonObject folder = m_store.create(foldersKey,
            QJsonObject { { "patient_id", patientOf(request).toLongLong() }, { "name", name },
                { "parent_id", QJsonValue() }, { "is_system", false }, { "restricted", false },
                { "viewer_ids", QJsonArray() }, { "deleted_at", QJsonValue() } });
        return FakeAnswer::json(QJsonObject { { "folder", publicFolder(folder) } }, 201);
    }

    FakeAnswer renameFolder(const RecordedRequest& request) const
    {
        const auto folder = owned(m_store, foldersKey, request);
        // A trashed folder counts as not found here, so it has to be restored before it can be
        // renamed.
        if (!folder || isTrashedFolder(*folder))
            return DevContext::notFound();
        if (folder->value(u"is_system").toBool())
            return DevContext::unprocessable(QStringLiteral("Pastas do sistema não podem ser renomeadas."));
        const QString name = request.json().toObject().value(u"name").toString().trimmed();
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome da pasta."));
        const auto changed = m_store.update(foldersKey, folderId(request), QJsonObject { { "name", name } });
        return FakeAnswer::json(QJsonObject { { "folder", publicFolder(*changed) } });
    }

    // The folder's photos and subfolders go up to its parent; the folder waits in the trash.
    FakeAnswer deleteFolder(const RecordedRequest& request) const
    {
        const auto folder = owned(m_store, foldersKey, request);
        if (!folder || isTrashedFolder(*folder))
            return DevContext::notFound();
        if (folder->value(u"is_system").toBool())
            return DevContext::unprocessable(QStringLiteral("Pastas do sistema não podem ser excluídas."));
        // With folder 5 inside folder 2, photos with "folder_id" 5 and folders with "parent_id" 5
        // are all changed to 2. If folder 5 was at the top, its parent is null and its contents
        // move to the top too.
        const QJsonValue parent = folder->value(u"parent_id");
        reparent(photosKey, u"folder_id", folderId(request), parent);
        reparent(foldersKey, u"parent_id", folderId(request), parent);
        // Only the mark is written: the folder keeps its own "parent_id", which restoreFolder
        // needs to put it back where it was.
        m_store.update(foldersKey, folderId(request),
            QJsonObject { { "deleted_at", m_store.clock().now().toString(Qt::ISODate) } });
        return FakeAnswer::empty(204);
    }

    FakeAnswer restoreFolder(const RecordedRequest& request) const
    {
        const auto folder = owned(m_store, foldersKey, request);
        // Only a trashed folder can be restored, so a second restore gets notFound. What
        // deleteFolder moved up to the parent stays there.
        if (!folder || !isTrashedFolder(*folder))
            return DevContext::notFound();
        // A parent that is gone meanwhile leaves the restored folder at the top.
        const auto parent = m_store.find(foldersKey, DemoStore::idText(folder->value(u"parent_id")));
        const QJsonValue parentId = parent && !isTrashedFolder(*parent) ? folder->value(u"parent_id") : QJsonValue();
        // Both keys go in one update, so the folder never comes back live while still pointing at
        // a parent that is missing or in the trash.
        m_store.update(
            foldersKey, folderId(request), QJsonObject { { "deleted_at", QJsonValue() }, { "parent_id", parentId } });
        return FakeAnswer::empty(204);
    }

    FakeAnswer viewers(const RecordedRequest& request) const
    {
        const auto folder = owned(m_store, foldersKey, request);
        if (!folder)
            return DevContext::notFound();
        QJsonArray viewers;
        for (const QJsonValue& id : folder->value(u"viewer_ids").toArray()) {
            const auto member = m_store.find(QStringLiteral("members"), DemoStore::idText(id));
            // An id with no member behind it stays in the answer with a null name, so the client
            // still sees the whole stored list.
            viewers.append(QJsonObject { { "id", id }, { "name", member ? member->value(u"name") : QJsonValue() } });
        }
        return FakeAnswer::json(QJsonObject { { "viewers", viewers } });
    }

    FakeAnswer setViewers(const RecordedRequest& request) const
    {
        if (!owned(m_store, foldersKey, request))
            return DevContext::notFound();
        const QJsonValue ids = request.json().toObject().value(u"user_ids");
        if (!ids.isArray())
            return DevContext::unprocessable(QStringLiteral("Informe quem pode ver."));
        // The sent list replaces the old one, and "restricted" follows from it: [3, 8] gives true,
        // [] gives false and opens the folder again. Writing both together keeps them in
        // agreement.
        m_store.update(foldersKey, folderId(request),
            QJsonObject { { "viewer_ids", ids }, { "restricted", !ids.toArray().isEmpty() } });
        return FakeAnswer::empty(204);
    }

private:
    static QString folderId(const RecordedRequest& request) { return request.params.value(QStringLiteral("item")); }

    // The address is worked out for every answer and not stored, so it follows the server's
    // current origin. A photo whose file record is missing gets a null address instead of a broken
    // one.
    QJsonObject withDownloadUrl(QJsonObject photo) const
    {
        const auto file
            = m_store.find(QStringLiteral("stored_files"), DemoStore::idText(photo.value(u"stored_file_id")));
        photo.insert(QStringLiteral("download_url"),
            file ? QJsonValue(
                m_server.origin().toString() + QStringLiteral("/dev-storage/") + file->value(u"storage_key").toString())
                 : QJsonValue());
        return photo;
    }

    // Rewrites `key` from one folder id to another value in a whole collection. It does not look
    // at "deleted_at", so trashed subfolders are moved as well and do not keep pointing at the
    // folder being deleted.
    void reparent(const QString& collection, QStringView key, const QString& from, const QJsonValue& to) const
    {
        for (const QJsonValue& value : m_store.all(collection)) {
            const QJsonObject record = value.toObject();
            if (DemoStore::idText(record.value(key)) == from)
                m_store.update(
                    collection, DemoStore::idText(record.value(u"id")), QJsonObject { { key.toString(), to } });
        }
    }

    DemoStore& m_store;
    // Read when answering: its port is known only once the server listens.
    const tests::FakeService& m_server;
};

} // namespace

void registerClinicalPhotoRoutes(DevContext& context)
{
    // Every registered handler holds a copy of this pointer, which keeps the PhotoRoutes object
    // alive after this function returns.
    const auto routes = std::make_shared<PhotoRoutes>(context);
    const QString photos = QStringLiteral("/v1/patients/{id}/clinical-photos");
    const QString folders = QStringLiteral("/v1/patients/{id}/clinical-photo-folders");
    // Turns a member function into a route handler and drops the signed-in user, which no photo
    // handler needs. The context is captured by reference only in this outer lambda, which is not
    // used after the function ends.
    const auto on = [&context, routes](const QByteArray& method, const QString& path,
                        FakeAnswer (PhotoRoutes::*handler)(const RecordedRequest&) const) {
        context.onAuthed(method, path,
            [routes, handler](const RecordedRequest& r, const QJsonObject&) { return ((*routes).*handler)(r); });
    };
    on("GET", photos, &PhotoRoutes::listPhotos);
    on("POST", photos, &PhotoRoutes::createPhoto);
    on("PUT", photos + QStringLiteral("/{item}"), &PhotoRoutes::updatePhoto);
    on("DELETE", photos + QStringLiteral("/{item}"), &PhotoRoutes::deletePhoto);
    on("GET", folders, &PhotoRoutes::listFolders);
    on("POST", folders, &PhotoRoutes::createFolder);
    on("PUT", folders + QStringLiteral("/{item}"), &PhotoRoutes::renameFolder);
    on("DELETE", folders + QStringLiteral("/{item}"), &PhotoRoutes::deleteFolder);
    on("POST", folders + QStringLiteral("/{item}/restore"), &PhotoRoutes::restoreFolder);
    on("GET", folders + QStringLiteral("/{item}/viewers"), &PhotoRoutes::viewers);
    on("PUT", folders + QStringLiteral("/{item}/viewers"), &PhotoRoutes::setViewers);
}

} // namespace oravela::dev
