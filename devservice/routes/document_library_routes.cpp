/*
 * Serves the document library: listing and reading documents, keeping the folder tree, and moving
 * things into, out of and finally beyond the trash. Folders form a tree through parent_id alone,
 * and documents point into it through folder_id, so questions about depth, branch or visibility
 * are answered by walking up with chainOf or down with heightBelow. Trash is a deleted_at key on
 * the record, which the list handlers filter on and the restore handlers remove. Folder creation
 * and moves pass through refusedPlace before anything is written, and trashing or restoring a
 * folder goes through trashBranch. The handlers share the context's DemoStore and keep no other
 * changing state.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

const QString foldersCollection = QStringLiteral("document_folders");
const QString documentsCollection = QStringLiteral("documents");

QString libraryParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Turns an id into text so that ids can be compared as strings. Null and missing both become the
// empty string, which the rest of the code reads as "none": no parent, no folder, no patient.
QString idTextOf(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QString() : DemoStore::idText(value);
}

// The presence of the key decides, not its value, so bringing a record back means removing
// deleted_at; setting it to null would leave the record in the trash.
bool isTrashedLibraryRecord(const QJsonObject& record) { return record.contains(u"deleted_at"); }

// A restricted folder shows to its viewers and to the clinic's management only.
bool folderVisibleTo(const QJsonObject& folder, const QJsonObject& user)
{
    if (!folder.value(u"restricted").toBool())
        return true;
    const QString role = user.value(u"role").toString();
    if (role == u"owner" || role == u"admin")
        return true;
    // Viewer ids and the user's id are both turned into text before comparing. An empty or missing
    // viewer list leaves the folder to the two roles above.
    const QString userId = idTextOf(user.value(u"id"));
    for (const QJsonValue& viewer : folder.value(u"viewer_ids").toArray()) {
        if (idTextOf(viewer) == userId)
            return true;
    }
    return false;
}

// The folders on the way up, the folder itself first; stops at a repeated or missing parent.
QStringList chainOf(const DemoStore& store, QString id)
{
    QStringList chain;
    while (!id.isEmpty() && !chain.contains(id)) {
        const auto folder = store.find(foldersCollection, id);
        if (!folder)
            break;
        chain.append(id);
        id = idTextOf(folder->value(u"parent_id"));
    }
    return chain;
}

// Counts the levels of live folders under id: 0 for a folder without subfolders, 2 for A when A
// holds B and B holds C. seen is passed by value, so it holds just the path down to this call and
// ends the recursion if parent links form a loop.
int heightBelow(const DemoStore& store, const QString& id, QStringList seen = {})
{
    seen.append(id);
    int height = 0;
    for (const QJsonValue& item : store.all(foldersCollection)) {
        const QJsonObject folder = item.toObject();
        const QString childId = idTextOf(folder.value(u"id"));
        if (idTextOf(folder.value(u"parent_id")) == id && !seen.contains(childId) && !isTrashedLibraryRecord(folder))
            height = std::max(height, 1 + heightBelow(store, childId, seen));
    }
    return height;
}

// True when the user may not see some folder on the way up, not merely when a restricted one is
// there. One hidden ancestor is enough to hide the document, even if its own folder is open. A
// document without a folder has an empty chain and gives false.
bool insideRestrictedFolder(const DemoStore& store, const QJsonObject& document, const QJsonObject& user)
{
    for (const QString& id : chainOf(store, idTextOf(document.value(u"folder_id")))) {
        const auto folder = store.find(foldersCollection, id);
        if (folder && !folderVisibleTo(*folder, user))
            return true;
    }
    return false;
}

// What the service adds to a stored document: its type's name, its tags as maps and its patient.
QJsonObject shownDocument(const DemoStore& store, QJsonObject document)
{
    if (const auto type = store.find(QStringLiteral("document_types"), idTextOf(document.value(u"document_type_id"))))
        document.insert("document_type_name", type->value(u"name"));
    QJsonArray tags;
    for (const QJsonValue& id : document.value(u"tag_ids").toArray()) {
        // A tag id with no stored tag is left out of the list. The tags key itself is added just
        // for documents that have tag_ids, even when the list ends up empty.
        if (const auto tag = store.find(QStringLiteral("medical_record_tags"), idTextOf(id)))
            tags.append(QJsonObject { { "id", tag->value(u"id") }, { "name", tag->value(u"name") } });
    }
    if (document.contains(u"tag_ids"))
        document.insert("tags", tags);
    if (const auto patient = store.find(QStringLiteral("patients"), idTextOf(document.value(u"patient_id")))) {
        // full_name stands in when name is missing or not a string; an empty name string is kept
        // as it is.
        const QString name = patient->value(u"name").toString(patient->value(u"full_name").toString());
        document.insert("patient_name", name);
        document.insert("patient", QJsonObject { { "id", patient->value(u"id") }, { "full_name", name } });
    }
    return document;
}

// Ignores case. A searchIn other than "title" or "body", the empty one included, accepts a hit in
// either field.
bool matchesSearch(const QJsonObject& document, const QString& q, const QString& searchIn)
{
    if (q.isEmpty())
        return true;
    const bool inTitle = document.value(u"title").toString().contains(q, Qt::CaseInsensitive);
    const bool inBody = document.value(u"body").toString().contains(q, Qt::CaseInsensitive);
    if (searchIn == u"title")
        return inTitle;
    if (searchIn == u"body")
        return inBody;
    return inTitle || inBody;
}

// The filters add up: a document has to pass each one that the query sets. An empty value switches
// most of them off, but for patient_id and folder_id a parameter sent empty has a meaning of its
// own.
bool matchesFilters(const QJsonObject& document, const RecordedRequest& r)
{
    const QString patientId = r.queryValue(QStringLiteral("patient_id"));
    // "patient_id" sent empty asks for the documents of no patient (the clinic's templates).
    const bool ofNoPatient = patientId.isEmpty() && r.query.hasQueryItem(QStringLiteral("patient_id"));
    // Compares two booleans: with trashed=only a document must be in the trash, with any other
    // value or none it must be outside it.
    if ((r.queryValue(QStringLiteral("trashed")) == u"only") != isTrashedLibraryRecord(document))
        return false;
    if (!patientId.isEmpty() && idTextOf(document.value(u"patient_id")) != patientId)
        return false;
    if (ofNoPatient && !idTextOf(document.value(u"patient_id")).isEmpty())
        return false;
    const auto equal = [&r](const QString& key, const QString& value) {
        const QString wanted = r.queryValue(key);
        return wanted.isEmpty() || value == wanted;
    };
    if (!equal(QStringLiteral("document_type"), document.value(u"document_type").toString())
        || !equal(QStringLiteral("document_type_id"), idTextOf(document.value(u"document_type_id")))
        || !equal(QStringLiteral("status"), document.value(u"status").toString()))
        return false;
    // Tests for the parameter's presence, not for a value: folder_id sent empty matches the
    // documents filed in no folder, since their folder id also reads as empty text. Leaving the
    // parameter out lists documents from any folder.
    if (r.query.hasQueryItem(QStringLiteral("folder_id"))
        && idTextOf(document.value(u"folder_id")) != r.queryValue(QStringLiteral("folder_id")))
        return false;
    const QString tagId = r.queryValue(QStringLiteral("tag_id"));
    if (!tagId.isEmpty()) {
        bool tagged = false;
        for (const QJsonValue& id : document.value(u"tag_ids").toArray())
            tagged = tagged || idTextOf(id) == tagId;
        if (!tagged)
            return false;
    }
    const QString kind = r.queryValue(QStringLiteral("template_kind"));
    // Whatever is not "topic" counts as text, including documents with no template_type. A
    // template_kind other than these two filters nothing.
    const bool topic = document.value(u"template_type").toString() == u"topic";
    if ((kind == u"topic" && !topic) || (kind == u"text" && topic))
        return false;
    return matchesSearch(
        document, r.queryValue(QStringLiteral("q")).trimmed(), r.queryValue(QStringLiteral("search_in")));
}

void serveDocumentReads(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/documents", [&store](const RecordedRequest& r, const QJsonObject& user) {
        QJsonArray found;
        for (const QJsonValue& item : store.all(documentsCollection)) {
            const QJsonObject document = item.toObject();
            // Filters run on the stored document, before shownDocument adds names, so the added
            // fields play no part in the match.
            if (matchesFilters(document, r) && !insideRestrictedFolder(store, document, user))
                found.append(shownDocument(store, document));
        }
        return FakeAnswer::json(QJsonObject { { "documents", found } });
    });
    context.onAuthed("GET", "/v1/documents/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto document = store.find(documentsCollection, libraryParam(r));
        return document ? FakeAnswer::json(QJsonObject { { "document", shownDocument(store, *document) } })
                        : DevContext::notFound();
    });
    context.onAuthed("POST", "/v1/documents/{id}/restore", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The result of removeKeys decides between 204 and 404; there is no separate lookup first.
        return store.removeKeys(documentsCollection, libraryParam(r), { QStringLiteral("deleted_at") })
            ? FakeAnswer::empty(204)
            : DevContext::notFound();
    });
}

// A folder's place: at most four levels, its branch included, and never inside itself.
std::optional<QString> refusedPlace(const DemoStore& store, const QString& folderId, const QString& parentId)
{
    if (parentId.isEmpty())
        return std::nullopt;
    const auto parent = store.find(foldersCollection, parentId);
    if (!parent || isTrashedLibraryRecord(*parent))
        return QStringLiteral("Pasta de destino não encontrada.");
    // The chain starts with the parent itself, so this one test refuses both moving a folder into
    // itself and moving it into one of its descendants.
    const QStringList chain = chainOf(store, parentId);
    if (!folderId.isEmpty() && chain.contains(folderId))
        return QStringLiteral("Uma pasta não pode ficar dentro dela mesma.");
    // System folders take subfolders just when their icon starts with "system-doc-"; ordinary
    // folders skip this test.
    if (parent->value(u"is_system").toBool() && !parent->value(u"icon").toString().startsWith(u"system-doc-"))
        return QStringLiteral("Esta pasta de sistema não recebe subpastas.");
    const int height = folderId.isEmpty() ? 0 : heightBelow(store, folderId);
    // The parent's level, plus one for the folder, plus what hangs below it. Moving a folder with
    // one level of subfolders under a level 2 parent gives 2 + 1 + 1 = 4 and passes; with two
    // levels below it the sum is 5 and the move is refused.
    if (chain.size() + 1 + height > 4)
        return QStringLiteral("As pastas ficariam com mais de quatro níveis.");
    return std::nullopt;
}

// The folder, its branch and the documents filed in them go to the trash together (and come back together).
void trashBranch(DemoStore& store, const QString& folderId, bool trash)
{
    const QString stamp = store.clock().nowText();
    for (const QJsonValue& item : store.all(foldersCollection)) {
        const QJsonObject folder = item.toObject();
        const QString id = idTextOf(folder.value(u"id"));
        if (!chainOf(store, id).contains(folderId))
            continue;
        if (trash)
            store.update(foldersCollection, id, { { "deleted_at", stamp } });
        else
            store.removeKeys(foldersCollection, id, { QStringLiteral("deleted_at") });
        for (const QJsonValue& entry : store.all(documentsCollection)) {
            const QJsonObject document = entry.toObject();
            if (idTextOf(document.value(u"folder_id")) != id)
                continue;
            // trashed_with_folder records that the folder took the document along. A document
            // already in the trash is passed over, so it keeps its own stamp and gets no mark from
            // this call, and an unmarked document stays in the trash when the folder returns.
            const bool withFolder = document.value(u"trashed_with_folder").toBool();
            if (trash && !isTrashedLibraryRecord(document))
                store.update(documentsCollection, idTextOf(document.value(u"id")),
                    { { "deleted_at", stamp }, { "trashed_with_folder", true } });
            else if (!trash && withFolder)
                store.removeKeys(documentsCollection, idTextOf(document.value(u"id")),
                    { QStringLiteral("deleted_at"), QStringLiteral("trashed_with_folder") });
        }
    }
}

void serveFolderRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/document-folders", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const bool trashed = r.queryValue(QStringLiteral("trashed")) == u"only";
        QJsonArray found;
        for (const QJsonValue& item : store.all(foldersCollection)) {
            const QJsonObject folder = item.toObject();
            if (isTrashedLibraryRecord(folder) == trashed && folderVisibleTo(folder, user))
                found.append(folder);
        }
        return FakeAnswer::json(QJsonObject { { "folders", found } });
    });
    context.onAuthed("POST", "/v1/document-folders", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const QJsonObject body = r.json().toObject();
        const QString name = body.value(u"name").toString().trimmed();
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome da pasta."));
        const QString parentId = idTextOf(body.value(u"parent_id"));
        if (const std::optional<QString> refused = refusedPlace(store, QString(), parentId))
            return DevContext::unprocessable(*refused);
        // A top-level folder is stored with a null parent_id, which idTextOf reads back as empty.
        // Otherwise the value is stored as the client sent it, not as text. New folders start
        // unrestricted with no viewers.
        const QJsonObject folder = store.create(foldersCollection,
            { { "name", name }, { "parent_id", parentId.isEmpty() ? QJsonValue() : body.value(u"parent_id") },
                { "is_system", false }, { "restricted", false }, { "viewer_ids", QJsonArray() },
                { "created_by", user.value(u"id") }, { "created_at", store.clock().nowText() } });
        return FakeAnswer::json(QJsonObject { { "folder", folder } }, 201);
    });
    context.onAuthed("PUT", "/v1/document-folders/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto folder = store.find(foldersCollection, libraryParam(r));
        if (!folder)
            return DevContext::notFound();
        const QJsonObject body = r.json().toObject();
        // Keys absent from the body stay untouched. Changes are gathered first and written in one
        // update, so a refused parent_id also leaves a valid new name unsaved.
        QJsonObject changes;
        if (body.contains(u"name")) {
            const QString name = body.value(u"name").toString().trimmed();
            if (name.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o nome da pasta."));
            changes.insert("name", name);
        }
        if (body.contains(u"parent_id")) {
            // The mere presence of parent_id is refused for a system folder, even with its present
            // value; a body with just a name can still rename it.
            if (folder->value(u"is_system").toBool())
                return DevContext::unprocessable(QStringLiteral("Pastas de sistema não mudam de lugar."));
            const QString parentId = idTextOf(body.value(u"parent_id"));
            if (const std::optional<QString> refused = refusedPlace(store, libraryParam(r), parentId))
                return DevContext::unprocessable(*refused);
            // A null parent_id in the body moves the folder to the top level, unlike a missing
            // one, which leaves it where it is.
            changes.insert("parent_id", parentId.isEmpty() ? QJsonValue() : body.value(u"parent_id"));
        }
        const auto updated = store.update(foldersCollection, libraryParam(r), changes);
        // The folder was found above under the same id, which is what the dereference of updated
        // relies on.
        return FakeAnswer::json(QJsonObject { { "folder", *updated } });
    });
    context.onAuthed("DELETE", "/v1/document-folders/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto folder = store.find(foldersCollection, libraryParam(r));
        if (!folder)
            return DevContext::notFound();
        if (folder->value(u"is_system").toBool())
            return DevContext::unprocessable(QStringLiteral("Pastas de sistema não são excluídas."));
        trashBranch(store, libraryParam(r), true);
        return FakeAnswer::empty(204);
    });
    context.onAuthed(
        "POST", "/v1/document-folders/{id}/restore", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto folder = store.find(foldersCollection, libraryParam(r));
            if (!folder)
                return DevContext::notFound();
            // Back at the top level when the folder it was in is gone.
            const QString parentId = idTextOf(folder->value(u"parent_id"));
            const auto parent = parentId.isEmpty() ? std::nullopt : store.find(foldersCollection, parentId);
            // Without this step the restored folder would be live under a parent that is still in
            // the trash. trashBranch works from this folder downwards and would not bring that
            // parent back.
            if (parent && isTrashedLibraryRecord(*parent))
                store.update(foldersCollection, libraryParam(r), { { "parent_id", QJsonValue() } });
            trashBranch(store, libraryParam(r), false);
            return FakeAnswer::empty(204);
        });
}

// Only what lies in the trash goes for good: a folder with its branch and the documents filed in them.
void serveForceDeletes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString refused = QStringLiteral("Só o que está na lixeira pode ser excluído definitivamente.");
    // refused is captured by copy because the local string ends with this function while the
    // handler lives on; store is a reference to the context's own object.
    context.onAuthed(
        "DELETE", "/v1/documents/{id}/force", [&store, refused](const RecordedRequest& r, const QJsonObject&) {
            const auto document = store.find(documentsCollection, libraryParam(r));
            if (!document)
                return DevContext::notFound();
            if (!isTrashedLibraryRecord(*document))
                return DevContext::unprocessable(refused);
            store.remove(documentsCollection, libraryParam(r));
            return FakeAnswer::empty(204);
        });
    context.onAuthed(
        "DELETE", "/v1/document-folders/{id}/force", [&store, refused](const RecordedRequest& r, const QJsonObject&) {
            const auto folder = store.find(foldersCollection, libraryParam(r));
            if (!folder)
                return DevContext::notFound();
            if (!isTrashedLibraryRecord(*folder))
                return DevContext::unprocessable(refused);
            // The branch is collected in full before any removal, because chainOf stops at a
            // missing folder. With C in B in A, removing A first would shorten the chain of C to
            // [C, B], and C would no longer count as part of A's branch.
            QStringList branch;
            for (const QJsonValue& item : store.all(foldersCollection)) {
                const QString id = idTextOf(item.toObject().value(u"id"));
                if (chainOf(store, id).contains(libraryParam(r)))
                    branch.append(id);
            }
            for (const QJsonValue& entry : store.all(documentsCollection)) {
                const QJsonObject document = entry.toObject();
                // Being in the branch is not enough: a document there without deleted_at, such as
                // one restored on its own, is not removed.
                if (branch.contains(idTextOf(document.value(u"folder_id"))) && isTrashedLibraryRecord(document))
                    store.remove(documentsCollection, idTextOf(document.value(u"id")));
            }
            // std::as_const keeps the loop from detaching the Qt list, which a range-for over a
            // non-const one can do.
            for (const QString& id : std::as_const(branch))
                store.remove(foldersCollection, id);
            return FakeAnswer::empty(204);
        });
}

} // namespace

void registerDocumentLibraryRoutes(DevContext& context)
{
    serveDocumentReads(context);
    serveFolderRoutes(context);
    serveForceDeletes(context);
}

} // namespace oravela::dev
