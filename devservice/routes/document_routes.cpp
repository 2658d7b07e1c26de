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
    static const QStringList writable { "title", "body", "body_delta", "document_type", "document_type_id", "status",
        "patient_id", "folder_id", "template_type", "medications", "history_origin" };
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
        const auto member = store.find(QStringLiteral("members"), DemoStore::idText(id));
        viewers.append(member ? *member : QJsonObject { { "id", id } });
    }
    return { { "restricted", document.value(u"restricted").toBool() }, { "viewers", viewers } };
}

// What the AI reader "finds" in any PDF: two prescriptions (the second repeats the first's content) and an
// exam request, so a review shows a repeated block and both kinds.
QJsonArray extractedBlocks(const QString& fileName)
{
    const QString base = fileName.section(u'.', 0, 0);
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

void registerDocumentWrites(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/documents", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = documentChanges(r.json().toObject());
        if (record.value(u"title").toString().trimmed().isEmpty())
            return FakeAnswer::json(QJsonObject { { "message", "Informe o título." } }, 422);
        record.insert("created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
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
        const auto record = store.update(QStringLiteral("documents"), documentIdOf(r),
            QJsonObject { { "deleted_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate) } });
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
    // Signed with the clinic's A1 certificate: the signed copy comes back with the answer.
    context.onAuthed("POST", "/v1/documents/{id}/sign-local", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record = store.find(QStringLiteral("documents"), documentIdOf(r));
        if (!record)
            return DevContext::notFound();
        store.update(QStringLiteral("documents"), documentIdOf(r), { { "signed_at", store.clock().nowText() } });
        const QByteArray pdf = demoPdf(QStringLiteral("Assinado: ") + record->value(u"title").toString());
        return FakeAnswer::json(
            QJsonObject { { "status", "signed" }, { "signed_pdf_base64", QString::fromLatin1(pdf.toBase64()) } });
    });
    context.onAuthed("POST", "/v1/documents/preview-pdf", [](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString title = body.value(u"title").toString().trimmed();
        if (title.isEmpty())
            return FakeAnswer::json(QJsonObject { { "message", "Informe o título do documento." } }, 422);
        const QString templateId = body.value(u"print_template_id").toVariant().toString();
        return pdfAnswer(title + (templateId.isEmpty() ? QString() : QStringLiteral(" - modelo ") + templateId));
    });
    context.onAuthed("POST", "/v1/documents/extract-templates", [](const RecordedRequest& r, const QJsonObject&) {
        for (const tests::RecordedPart& part : r.parts) {
            if (part.name != u"file")
                continue;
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
    registerPatientSendRoutes(context);
}

} // namespace oravela::dev
