/*
 * Serves the demo service's document endpoints: creating, editing and trashing documents, limiting
 * who sees them, and answering with generated PDFs or template blocks. Request bodies pass through
 * a key filter before they reach the "documents" collection, while the viewers, the author and the
 * timestamps are set by the handlers themselves. State between calls lives in the DemoStore,
 * reached through the context and held by reference in the lambdas. The registration entry point
 * loads the documents area, then adds the library, signing and patient-send routes next to its
 * own.
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

QString documentIdOf(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer documentAnswer(const QString& key, const QJsonValue& value, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { key, value } }, status);
}

// The keys a template editor or an import may write; anything else of the record stays the service's.
QJsonObject documentChanges(const QJsonObject& body)
{
    // Copying goes by presence, not by content: a key sent as null or as an empty string is
    // copied, a key left out is not, so a partial PUT passes on just what the caller named. Keys
    // outside the list, such as viewer_ids or author, are dropped without an error.
    static const QStringList writable { "title", "body", "body_delta", "document_type", "document_type_id", "status",
        "patient_id", "folder_id", "template_type", "medications", "history_origin", "tag_ids", "document_date",
        "professional_user_id" };
    QJsonObject changes;
    for (const QString& key : writable) {
        if (body.contains(key))
            changes.insert(key, body.value(key));
    }
    return changes;
}

QJsonObject viewersAnswer(const DemoStore& store, const QJsonObject& document)
{
    QJsonArray viewers;
    for (const QJsonValue& id : document.value(u"viewer_ids").toArray()) {
        // An id with no matching member still yields an entry holding just the id, so the answer
        // is as long as viewer_ids: for 3 and an unknown 99 it has one full member and one object
        // with only id 99.
        const auto member = store.find(QStringLiteral("members"), DemoStore::idText(id));
        viewers.append(member ? *member : QJsonObject { { "id", id } });
    }
    return { { "restricted", document.value(u"restricted").toBool() }, { "viewers", viewers } };
}

// What the AI reader "finds" in any PDF: two prescriptions (the second repeats the first's content) and an
// exam request, so a review shows a repeated block and both kinds.
QJsonArray extractedBlocks(const QString& fileName)
{
    // Takes the name up to the first dot: "receita.v2.pdf" gives "receita".
    const QString base = fileName.section(u'.', 0, 0);
    // Hashes the body text alone and keeps 12 hex digits, the first 6 bytes of the SHA-1. The
    // first two blocks differ in title yet share a hash, which is how a repeat can be told; adding
    // the title to the input would break that.
    const auto hash = [](const QString& text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    };
    const QString first = QStringLiteral("Amoxicilina 500 mg — 1 cápsula de 8 em 8 horas por 7 dias.");
    const QString exams = QStringLiteral("Hemograma completo\nGlicemia de jejum\nTSH e T4 livre");
    return {
        QJsonObject { { "hash", hash(first) }, { "kind", "prescricao" },
            { "title", QString(QStringLiteral("Antibiótico ") + base) }, { "body", first } },
        QJsonObject {
            { "hash", hash(first) }, { "kind", "prescricao" }, { "title", "Antibiótico (cópia)" }, { "body", first } },
        QJsonObject { { "hash", hash(exams) }, { "kind", "exames" }, { "title", "Check-up" }, { "body", exams },
            { "duplicate_of", QJsonObject { { "id", 102 }, { "title", "Pedido de hemograma" } } } },
    };
}

// The name the service gives a patient's document written without a title, by its tab:
// "<standard title> - <patient> ddMMyy"; empty for a tab that needs a title.
QString standardDocumentTitle(const DemoStore& store, const QJsonObject& record)
{
    static const QHash<QString, QString> standards { { "prescricao", "Receita Simples" },
        { "exames", "Solicitação Exame" }, { "laudo", "Laudo" }, { "atestado", "Atestado" }, { "dieta", "Dieta" } };
    const auto type
        = store.find(QStringLiteral("document_types"), DemoStore::idText(record.value(u"document_type_id")));
    // An unknown type, or a slug outside the table, leaves this empty, and the empty result makes
    // the create handler answer 422.
    const QString standard = type ? standards.value(type->value(u"slug").toString()) : QString();
    if (standard.isEmpty())
        return {};
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(record.value(u"patient_id")));
    // The full_name fallback applies when name is absent or not a string. A name that is blank
    // after trimming becomes "Paciente" instead.
    QString name
        = patient ? patient->value(u"name").toString(patient->value(u"full_name").toString()).trimmed() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Paciente");
    // The date comes from the store's clock, not the machine's. A laudo for Ana reads "Laudo - Ana
    // " plus six digits, with day and month padded to two.
    return standard + u" - " + name + u' ' + store.clock().today().toString(QStringLiteral("ddMMyy"));
}

void registerDocumentWrites(DevContext& context)
{
    // The lambdas capture the store object this reference is bound to, not the local name, so they
    // stay valid after the function returns for as long as the context's store lives.
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/documents", [&store](const RecordedRequest& r, const QJsonObject& user) {
        QJsonObject record = documentChanges(r.json().toObject());
        // Blank text counts as no title. standardDocumentTitle reads document_type_id and
        // patient_id from the filtered record, so documentChanges has to run first.
        if (record.value(u"title").toString().trimmed().isEmpty()) {
            const QString standard = standardDocumentTitle(store, record);
            if (standard.isEmpty())
                return FakeAnswer::json(QJsonObject { { "message", "Informe o título." } }, 422);
            record.insert("title", standard);
        }
        record.insert("created_at", store.clock().nowText());
        record.insert("author", QJsonObject { { "id", user.value(u"id") }, { "name", user.value(u"name") } });
        // Keeps the professional's id and name beside the id that was sent. An id that matches no
        // member is no error: the record is created without this copy.
        if (const auto professional
            = store.find(QStringLiteral("members"), DemoStore::idText(record.value(u"professional_user_id")));
            professional && record.contains(u"professional_user_id"))
            record.insert("professional",
                QJsonObject { { "id", professional->value(u"id") }, { "name", professional->value(u"name") } });
        // documentChanges lets neither key through, so a new document starts open, the same state
        // the viewers PUT writes for an empty list.
        record.insert("viewer_ids", QJsonArray());
        record.insert("restricted", false);
        return documentAnswer("document", store.create(QStringLiteral("documents"), record), 201);
    });
    context.onAuthed("PUT", "/v1/documents/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record
            = store.update(QStringLiteral("documents"), documentIdOf(r), documentChanges(r.json().toObject()));
        return record ? documentAnswer("document", *record) : DevContext::notFound();
    });
    // Deleting moves the document to the trash.
    context.onAuthed("DELETE", "/v1/documents/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record = store.update(
            QStringLiteral("documents"), documentIdOf(r), QJsonObject { { "deleted_at", store.clock().nowText() } });
        return record ? FakeAnswer::empty(204) : DevContext::notFound();
    });
}

void registerDocumentViewers(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/documents/{id}/viewers", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record = store.find(QStringLiteral("documents"), documentIdOf(r));
        return record ? FakeAnswer::json(viewersAnswer(store, *record)) : DevContext::notFound();
    });
    // An empty list opens the document to the whole clinic.
    context.onAuthed("PUT", "/v1/documents/{id}/viewers", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonArray ids = r.json().toObject().value(u"user_ids").toArray();
        // Both fields are written together because restricted is derived from the list: [3] gives
        // true, [] gives false. A missing user_ids also reads as an empty array.
        const auto record = store.update(QStringLiteral("documents"), documentIdOf(r),
            QJsonObject { { "viewer_ids", ids }, { "restricted", !ids.isEmpty() } });
        return record ? FakeAnswer::empty(204) : DevContext::notFound();
    });
}

void registerDocumentFiles(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/documents/{id}/pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record = store.find(QStringLiteral("documents"), documentIdOf(r));
        if (!record)
            return DevContext::notFound();
        const QString templateId = r.queryValue(QStringLiteral("print_template_id"));
        return pdfAnswer(record->value(u"title").toString()
            + (templateId.isEmpty() ? QString() : QStringLiteral(" - modelo ") + templateId));
    });
    context.onAuthed("POST", "/v1/documents/preview-pdf", [](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString title = body.value(u"title").toString().trimmed();
        if (title.isEmpty())
            return FakeAnswer::json(QJsonObject { { "message", "Informe o título do documento." } }, 422);
        // Going through QVariant accepts the id as a number or as text: 7 and "7" both give "7",
        // and a missing key gives an empty string.
        const QString templateId = body.value(u"print_template_id").toVariant().toString();
        return pdfAnswer(title + (templateId.isEmpty() ? QString() : QStringLiteral(" - modelo ") + templateId));
    });
    context.onAuthed("POST", "/v1/documents/extract-templates", [](const RecordedRequest& r, const QJsonObject&) {
        // The first part named "file" decides the answer, since both of its outcomes return; the
        // 422 after the loop is for a request with no such part.
        for (const tests::RecordedPart& part : r.parts) {
            if (part.name != u"file")
                continue;
            // PDF files open with these four bytes, so the content is tested here and not the
            // file's extension.
            if (!part.body.startsWith("%PDF"))
                return FakeAnswer::json(QJsonObject { { "message", "O arquivo não é um PDF legível." } }, 422);
            return FakeAnswer::json(QJsonObject { { "blocks", extractedBlocks(part.fileName) } });
        }
        return FakeAnswer::json(QJsonObject { { "message", "Envie o PDF no campo file." } }, 422);
    });
}

} // namespace

void registerDocumentRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("documents"));
    registerDocumentWrites(context);
    registerDocumentViewers(context);
    registerDocumentFiles(context);
    registerDocumentLibraryRoutes(context);
    registerDocumentSigningRoutes(context);
    registerPatientSendRoutes(context);
}

} // namespace oravela::dev
