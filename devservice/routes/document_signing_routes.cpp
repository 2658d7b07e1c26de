/*
 * Answers the demo's signing calls: a document is either signed on the spot, by a local or a cloud
 * route, or handed to another professional as a signature request. The immediate routes meet in
 * one helper that marks the document signed and published and returns a PDF. A signature request
 * gets its own record and sets the document to match it, signed or pending depending on the
 * signer. Its PDF can be fetched only while that record says "signed".
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

const QString signedDocuments = QStringLiteral("documents");

QString signingParam(const RecordedRequest& request, const char* name)
{
    return request.params.value(QString::fromLatin1(name));
}

// Who may be asked to sign: Dra. Carla Mendes signs what she is asked at once; Dr. Diego Rocha decides later.
QJsonArray demoSigners()
{
    // An entry added here is at once offered by the signers route and accepted by the requests
    // route, as both read this list.
    return { QJsonObject { { "id", 3 }, { "name", "Dra. Carla Mendes" }, { "auto_approve", true } },
        QJsonObject { { "id", 4 }, { "name", "Dr. Diego Rocha" }, { "auto_approve", false } } };
}

FakeAnswer signedAnswer(DemoStore& store, const QString& id, const QJsonObject& user, bool cloud)
{
    // Looked up first so that an unknown id changes nothing. The optional holds the record as it
    // was before the update: good for the title, but without the new signature fields.
    const auto document = store.find(signedDocuments, id);
    if (!document)
        return DevContext::notFound();
    store.update(signedDocuments, id,
        { { "signature_status", "signed" }, { "status", "published" }, { "signed_at", store.clock().nowText() } });
    // JSON cannot carry raw bytes, so the PDF travels as base64, which is plain ASCII and passes
    // through fromLatin1 unchanged.
    QJsonObject answer { { "status", "signed" },
        { "signed_pdf_base64",
            QString::fromLatin1(
                demoPdf(document->value(u"title").toString() + QStringLiteral(" - assinado")).toBase64()) } };
    if (cloud)
        answer.insert("signer_info", QJsonObject { { "name", user.value(u"name") } });
    return FakeAnswer::json(answer);
}

void serveDocumentSignatures(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", "/v1/documents/{id}/sign-local", [&store](const RecordedRequest& r, const QJsonObject& user) {
            return signedAnswer(store, signingParam(r, "id"), user, false);
        });
    // Each name becomes the last segment of its own route, and both share the same handling, so
    // the provider is not captured.
    for (const char* provider : { "sign-vidaas", "sign-birdid" }) {
        context.onAuthed("POST", QStringLiteral("/v1/documents/{id}/") + QString::fromLatin1(provider),
            [&store](const RecordedRequest& r, const QJsonObject& user) {
                // Tested before the document is looked up: a call without the session code gets
                // 422 even when the id is unknown. An absent body reads as an empty object and
                // ends here too.
                if (r.json().toObject().value(u"code").toString() != u"session")
                    return DevContext::unprocessable(QStringLiteral("Sessão do provedor ausente."));
                return signedAnswer(store, signingParam(r, "id"), user, true);
            });
    }
    context.onAuthed("GET", "/v1/documents/{id}/signature-signers", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "signers", demoSigners() } });
    });
    context.onAuthed(
        "POST", "/v1/documents/{id}/signature-requests", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = signingParam(r, "id");
            if (!store.find(signedDocuments, id))
                return DevContext::notFound();
            // Must be sent as a JSON number, because QJsonValue compares type as well as value: 3
            // finds a signer, "3" ends in the 422 below.
            const QJsonValue signerId = r.json().toObject().value(u"signer_id");
            QJsonObject signer;
            for (const QJsonValue& entry : demoSigners()) {
                if (entry.toObject().value(u"id") == signerId)
                    signer = entry.toObject();
            }
            if (signer.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Profissional não encontrado."));
            // Sets both records in step: signer 3 leaves the request and the document "signed" and
            // the document published, signer 4 leaves them "pending" and the document a draft.
            const bool automatic = signer.value(u"auto_approve").toBool();
            const QJsonObject request = store.create(QStringLiteral("document_signature_requests"),
                { { "document_id", id }, { "signer_id", signerId }, { "status", automatic ? "signed" : "pending" },
                    { "note", r.json().toObject().value(u"note") } });
            store.update(signedDocuments, id,
                { { "signature_status", automatic ? "signed" : "pending" },
                    { "status", automatic ? QStringLiteral("published") : QStringLiteral("draft") } });
            const QString name = signer.value(u"name").toString();
            const QString message = automatic ? QString(name + QStringLiteral(" assinou na hora."))
                                              : QString(QStringLiteral("Solicitação enviada para ") + name + u'.');
            return FakeAnswer::json(QJsonObject { { "request", request }, { "message", message } }, 201);
        });
    context.onAuthed("GET", "/v1/document-signature-requests/{id}/signed-pdf",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The id here is the signature request's, not the document's. A request still pending
            // gets the same 404 as an unknown one.
            const auto request = store.find(QStringLiteral("document_signature_requests"), signingParam(r, "id"));
            if (!request || request->value(u"status").toString() != u"signed")
                return DevContext::notFound();
            return pdfAnswer(QStringLiteral("Documento assinado por outro profissional"));
        });
}

} // namespace

void registerDocumentSigningRoutes(DevContext& context) { serveDocumentSignatures(context); }

} // namespace oravela::dev
