/*
 * Answers requests to delete a document or a prescription, and sets one origin on the documents
 * that share a title. The handlers work on the same DemoStore: a deletion request for a record
 * that is not a draft creates an entry in document_deletion_requests and puts a pending_deletion
 * mark on the record. The later approve or deny call starts from that entry's id, finds the record
 * through it, clears the mark and drops the entry. Deleting here means stamping deleted_at; the
 * record itself stays in the store.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

// Trimming makes a reason of blanks count as empty, and a body that is not a JSON object reads as
// an empty one, so both end in the 422 of requestDeletion.
QString reasonOf(const RecordedRequest& request)
{
    return request.json().toObject().value(u"reason").toString().trimmed();
}

// A draft goes at once; anything else waits for someone to decide.
FakeAnswer requestDeletion(
    DemoStore& store, const QString& collection, const QString& id, const QString& reason, const QJsonObject& user)
{
    const auto record = store.find(collection, id);
    if (!record)
        return DevContext::notFound();
    if (reason.isEmpty())
        return FakeAnswer::json(QJsonObject { { "message", "Informe o motivo da exclusão." } }, 422);
    // Both paths answer 201, so the executed flag is what tells them apart: true when deleted_at
    // is already set, false when a request now waits.
    if (record->value(u"status").toString() == u"draft") {
        store.update(collection, id, { { "deleted_at", store.clock().nowText() } });
        return FakeAnswer::json(QJsonObject { { "executed", true } }, 201);
    }
    const QJsonObject request = store.create(QStringLiteral("document_deletion_requests"),
        { { "collection", collection }, { "record_id", id }, { "reason", reason },
            { "requested_at", store.clock().nowText() } });
    // The mark repeats the id and time of the entry just created, so create has to come first. The
    // record then carries the id that approve or deny needs.
    store.update(collection, id,
        { { "pending_deletion",
            QJsonObject { { "id", request.value(u"id") }, { "reason", reason },
                { "requested_at", request.value(u"requested_at") }, { "requested_by", user.value(u"name") } } } });
    return FakeAnswer::json(QJsonObject { { "executed", false }, { "request", request } }, 201);
}

FakeAnswer decideDeletion(DemoStore& store, const QString& requestId, bool approve)
{
    const auto request = store.find(QStringLiteral("document_deletion_requests"), requestId);
    if (!request)
        return DevContext::notFound();
    // The target comes from the stored entry, not from the URL, so one function serves documents
    // and prescriptions alike.
    const QString collection = request->value(u"collection").toString();
    const QString recordId = request->value(u"record_id").toString();
    // The mark goes on either decision; approval adds the deleted_at stamp.
    store.removeKeys(collection, recordId, { QStringLiteral("pending_deletion") });
    if (approve)
        store.update(collection, recordId, { { "deleted_at", store.clock().nowText() } });
    store.remove(QStringLiteral("document_deletion_requests"), requestId);
    return FakeAnswer::empty(204);
}

} // namespace

void registerDocumentDeletionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", "/v1/documents/{id}/deletion-requests", [&store](const RecordedRequest& r, const QJsonObject& user) {
            return requestDeletion(
                store, QStringLiteral("documents"), r.params.value(QStringLiteral("id")), reasonOf(r), user);
        });
    context.onAuthed("POST", "/v1/patients/{id}/prescriptions/{prescription}/deletion-requests",
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            return requestDeletion(store, QStringLiteral("prescriptions"),
                r.params.value(QStringLiteral("prescription")), reasonOf(r), user);
        });
    for (const char* kind : { "document", "prescription" }) {
        for (const bool approve : { true, false }) {
            // The two loops give four routes, for example
            // /v1/prescription-deletion-requests/{id}/deny. approve is captured by value because
            // the handler outlives the loop turn.
            context.onAuthed("POST",
                QStringLiteral("/v1/%1-deletion-requests/{id}/").arg(QLatin1String(kind))
                    + (approve ? u"approve" : u"deny"),
                [&store, approve](const RecordedRequest& r, const QJsonObject&) {
                    return decideDeletion(store, r.params.value(QStringLiteral("id")), approve);
                });
        }
    }
    // Every document of that title, of every patient, takes the origin.
    context.onAuthed("POST", "/v1/documents/history-origin", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString title = body.value(u"title").toString().trimmed();
        if (title.isEmpty())
            return FakeAnswer::json(QJsonObject { { "message", "Informe o título." } }, 422);
        qint64 updated = 0;
        for (const QJsonValue& item : store.all(QStringLiteral("documents"))) {
            const QJsonObject document = item.toObject();
            // Titles are compared trimmed but with case kept: " Exame " matches "Exame", "exame"
            // does not. Trashed documents are neither changed nor counted.
            if (document.value(u"title").toString().trimmed() != title || document.contains(u"deleted_at"))
                continue;
            store.update(QStringLiteral("documents"), DemoStore::idText(document.value(u"id")),
                { { "history_origin", body.value(u"history_origin") } });
            ++updated;
        }
        return FakeAnswer::json(QJsonObject { { "updated", updated } });
    });
}

} // namespace oravela::dev
