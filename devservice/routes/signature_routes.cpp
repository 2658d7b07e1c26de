/*
 * Serves document signing from three sides: staff who create and manage requests, the signer who
 * opens one by its token, and anyone checking a signed document by its hash. A request starts as
 * "pending" with a fresh token, and signing turns it to "signed" and gives it the hash that the
 * verify route looks up. All of this reads and writes the "signatures" collection, shaped by one
 * builder for staff and another for the signer. Incoming requests are separate: they live in two
 * collections of their own and are removed once decided.
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QUuid>

namespace oravela::dev {

namespace {

const QString signaturesKey = QStringLiteral("signatures");

// A stored file as the signature answers name it (never its bytes).
QJsonValue signatureFile(const DemoStore& store, const QJsonValue& id)
{
    // An id that matches no stored file gives a null value. Callers test isObject() and then leave
    // the file's key out of their answer.
    const auto file = store.find(QStringLiteral("stored_files"), DemoStore::idText(id));
    if (!file)
        return QJsonValue();
    return QJsonObject { { "id", file->value("id") }, { "original_name", file->value("original_name") },
        { "mime_type", file->value("mime_type") }, { "status", file->value("status") } };
}

// A request as staff read it: its patient and files spelled out, the token kept back.
QJsonObject signatureForStaff(const DemoStore& store, QJsonObject signature)
{
    // The signature was taken by value, so the details added here go into the answer and not into
    // the stored record.
    if (const auto patient = store.find("patients", DemoStore::idText(signature.value("patient_id"))))
        signature.insert("patient",
            QJsonObject { { "id", patient->value("id") }, { "full_name", patient->value("full_name") },
                { "photo_url", patient->value("photo_url") } });
    if (const QJsonValue file = signatureFile(store, signature.value("stored_file_id")); file.isObject())
        signature.insert("stored_file", file);
    if (const QJsonValue file = signatureFile(store, signature.value("signed_stored_file_id")); file.isObject())
        signature.insert("signed_stored_file", file);
    signature.remove("token");
    return signature;
}

// Scans the whole collection for an exact match. The empty-token test matters because a record
// without a token also reads as empty text and would otherwise match.
std::optional<QJsonObject> signatureByToken(const DemoStore& store, const QString& token)
{
    for (const QJsonValue& item : store.all(signaturesKey)) {
        if (!token.isEmpty() && item.toObject().value("token").toString() == token)
            return item.toObject();
    }
    return std::nullopt;
}

// Uses the name of the first tenant in the store, and a fixed demo name when there are no tenants.
QString signatureOrganization(const DemoStore& store)
{
    const QJsonArray tenants = store.all("tenants");
    return tenants.isEmpty() ? QStringLiteral("Clínica Demonstração")
                             : tenants.first().toObject().value("name").toString();
}

// What the signer sees for a token; a stored document opens from the service's storage.
QJsonObject signatureForSigner(const DemoStore& store, const QJsonObject& signature, const QUrl& origin)
{
    QJsonObject shown { { "status", signature.value("status") }, { "title", signature.value("title") },
        { "organization_name", signatureOrganization(store) },
        { "signatory_name", signature.value("signatory_name") } };
    if (const auto patient = store.find("patients", DemoStore::idText(signature.value("patient_id"))))
        shown.insert("patient_name", patient->value("full_name"));
    // An address given with the request takes precedence over a stored file. With neither, the
    // answer has no `document_url` at all.
    if (signature.contains("document_url"))
        shown.insert("document_url", signature.value("document_url"));
    else if (const auto file
        = store.find(QStringLiteral("stored_files"), DemoStore::idText(signature.value("stored_file_id"))))
        shown.insert("document_url",
            QString(origin.toString() + QStringLiteral("/dev-storage/") + file->value("storage_key").toString()));
    return shown;
}

// Filters combine with "and", and an empty one is ignored. The search text looks at the title
// alone and is folded on both sides, while status and patient id must match exactly.
FakeAnswer listSignatures(const DemoStore& store, const RecordedRequest& r)
{
    const QString q = foldedText(r.queryValue("q").trimmed());
    const QString status = r.queryValue("status");
    const QString patientId = r.queryValue("patient_id");
    QJsonArray found;
    for (const QJsonValue& item : store.all(signaturesKey)) {
        const QJsonObject signature = item.toObject();
        if (!q.isEmpty() && !foldedText(signature.value("title").toString()).contains(q))
            continue;
        if (!status.isEmpty() && signature.value("status").toString() != status)
            continue;
        if (!patientId.isEmpty() && DemoStore::idText(signature.value("patient_id")) != patientId)
            continue;
        found.append(signatureForStaff(store, signature));
    }
    return FakeAnswer::json(QJsonObject { { "signatures", found } });
}

FakeAnswer createSignature(DemoStore& store, const RecordedRequest& r)
{
    const QJsonObject body = r.json().toObject();
    if (body.value("title").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o título."));
    // Either key is enough, and only its presence is tested here, not its value.
    if (!body.contains("stored_file_id") && !body.contains("document_url"))
        return DevContext::unprocessable(QStringLiteral("Informe o documento."));
    // Id128 gives 32 hex digits without braces or dashes, of which the first 16 are kept.
    const QString token = QUuid::createUuid().toString(QUuid::Id128).left(16);
    // The body is copied first and the service's own fields are written over it, so a status or
    // token sent by the caller is replaced.
    QJsonObject record = body;
    record.insert("status", "pending");
    record.insert("token", token);
    record.insert("sign_url", QString(QStringLiteral("/assinar?token=") + token));
    record.insert("created_at", store.clock().nowText());
    const QJsonObject created = store.create(signaturesKey, record);
    return FakeAnswer::json(QJsonObject { { "signature", signatureForStaff(store, created) } }, 201);
}

// Moves a pending request to "signed". The checks run in order: unknown token gives 404, a request
// no longer pending is refused, then a blank name is refused. Nothing is written until all three
// pass.
FakeAnswer signByToken(DemoStore& store, const RecordedRequest& r, const QUrl& origin)
{
    const auto signature = signatureByToken(store, r.params.value("token"));
    if (!signature)
        return DevContext::notFound();
    // Stops a second signature from replacing the first one's name, time and hash.
    if (signature->value("status").toString() != u"pending")
        return DevContext::unprocessable(QStringLiteral("Este documento não está mais aguardando assinatura."));
    const QString name = r.json().toObject().value("signatory_name").toString().trimmed();
    if (name.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome completo."));
    // Eight upper-case hex digits. The verify route compares text exactly, so the same hash in
    // lower case is not found.
    const QString hash = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    const auto updated = store.update(signaturesKey, DemoStore::idText(signature->value("id")),
        { { "status", "signed" }, { "signatory_name", name }, { "signed_at", store.clock().nowText() },
            { "verification_hash", hash }, { "verify_url", QString(QStringLiteral("/v/") + hash) } });
    // The optional is read without a test because the record was found by token just above. The
    // signer's view is built from the updated record, so it already shows the new status.
    return FakeAnswer::json(QJsonObject { { "signature", signatureForSigner(store, *updated, origin) } });
}

// Finds a signed record by its hash. The status is tested as well, so a record without a hash
// cannot match through an empty text.
FakeAnswer verifyByHash(const DemoStore& store, const RecordedRequest& r)
{
    for (const QJsonValue& item : store.all(signaturesKey)) {
        const QJsonObject signature = item.toObject();
        if (signature.value("verification_hash").toString() != r.params.value("hash")
            || signature.value("status").toString() != u"signed")
            continue;
        // A field the record lacks, such as `professional_name`, is left out of the answer,
        // because a QJsonObject does not keep undefined values.
        QJsonObject document { { "is_valid", true }, { "title", signature.value("title") },
            { "organization_name", signatureOrganization(store) },
            { "professional_name", signature.value("professional_name") },
            { "signatory_name", signature.value("signatory_name") }, { "signed_at", signature.value("signed_at") },
            { "verification_hash", signature.value("verification_hash") } };
        if (const auto patient = store.find("patients", DemoStore::idText(signature.value("patient_id"))))
            document.insert("patient_name", patient->value("full_name"));
        return FakeAnswer::json(QJsonObject { { "document", document } });
    }
    return DevContext::notFound();
}

// Adds a list route and a decide route under the given path, both working on the given collection.
// The handlers copy the collection name because they outlive this call, and they refer to the
// store, which must outlive them.
void registerIncomingSignatureRoutes(DevContext& context, const QString& path, const QString& collection)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", path + QStringLiteral("/incoming"), [&store, collection](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "requests", store.all(collection) } });
        });
    context.onAuthed("POST", path + QStringLiteral("/{id}/decide"),
        [&store, collection](const RecordedRequest& r, const QJsonObject&) {
            const QString decision = r.json().toObject().value("decision").toString();
            // Checked before the removal, so a mistyped decision leaves the request in the list.
            if (decision != u"approve" && decision != u"deny")
                return DevContext::unprocessable(QStringLiteral("Decisão inválida."));
            // Deciding takes the request out of the collection and the outcome goes only into the
            // answer. A second decision on the same id therefore gets 404.
            if (!store.remove(collection, r.params.value("id")))
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "status", decision == u"approve" ? "approved" : "denied" } });
        });
}

} // namespace

void registerSignatureRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/signatures"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return listSignatures(store, r); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/signatures/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto signature = store.find(signaturesKey, r.params.value("id"));
            return signature ? FakeAnswer::json(QJsonObject { { "signature", signatureForStaff(store, *signature) } })
                             : DevContext::notFound();
        });
    context.onAuthed("POST", QStringLiteral("/v1/signatures"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createSignature(store, r); });
    // Only a request still waiting for its signer goes away.
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/signatures/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto signature = store.find(signaturesKey, r.params.value("id"));
            if (!signature)
                return DevContext::notFound();
            // A signed request has to stay, since its verification hash is looked up in this same
            // collection.
            if (signature->value("status").toString() != u"pending")
                return DevContext::unprocessable(QStringLiteral("Só uma assinatura pendente pode ser excluída."));
            store.remove(signaturesKey, r.params.value("id"));
            return FakeAnswer::empty(204);
        });
    FakeService& server = context.server();
    // Registered on the server itself, whose handlers receive no user: the token in the path is
    // what selects the request. The origin is read on each call, not at registration.
    server.on("GET", QStringLiteral("/v1/public/signatures/sign/{token}"), [&store, &server](const RecordedRequest& r) {
        const auto signature = signatureByToken(store, r.params.value("token"));
        return signature
            ? FakeAnswer::json(QJsonObject { { "signature", signatureForSigner(store, *signature, server.origin()) } })
            : DevContext::notFound();
    });
    server.on("POST", QStringLiteral("/v1/public/signatures/sign/{token}"),
        [&store, &server](const RecordedRequest& r) { return signByToken(store, r, server.origin()); });
    // Needs no origin, because the verification answer carries no document address.
    context.server().on("GET", QStringLiteral("/v1/public/signatures/verify/{hash}"),
        [&store](const RecordedRequest& r) { return verifyByHash(store, r); });
    // Prescriptions and documents get the same two routes and differ only in path and collection.
    registerIncomingSignatureRoutes(context, QStringLiteral("/v1/prescription-signature-requests"),
        QStringLiteral("incoming_prescription_signature_requests"));
    registerIncomingSignatureRoutes(context, QStringLiteral("/v1/document-signature-requests"),
        QStringLiteral("incoming_document_signature_requests"));
}

} // namespace oravela::dev
