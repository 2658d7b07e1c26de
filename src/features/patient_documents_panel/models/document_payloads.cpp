/*
 * Turns the composer's content into the JSON bodies for creating a document, creating a
 * prescription and updating a document. Creation leaves optional fields out when they have no
 * value, while an update always carries the same four fields. The functions only build objects;
 * sending them is up to the caller.
 */
#include "features/patient_documents_panel/models/document_payloads.h"

namespace oravela::document_payloads {

QJsonObject documentCreationBody(const DocumentCreation& creation)
{
    const ComposerContent& content = creation.content;
    QJsonObject body;
    const QString title = content.title.trimmed();
    if (!title.isEmpty())
        body.insert("title", title);
    // The same value goes for each kind; what tells documents apart is the optional
    // `document_type_id` below.
    body.insert("document_type", QStringLiteral("other"));
    if (creation.documentTypeId)
        body.insert("document_type_id", *creation.documentTypeId);
    body.insert("body", content.bodyText);
    body.insert("body_delta", content.bodyOps);
    body.insert("patient_id", creation.patientId);
    body.insert("status", QStringLiteral("draft"));
    if (creation.professionalId)
        body.insert("professional_user_id", *creation.professionalId);
    if (!content.tagIds.isEmpty())
        body.insert("tag_ids", QJsonArray::fromStringList(content.tagIds));
    return body;
}

QJsonObject prescriptionCreationBody(const PrescriptionCreation& creation)
{
    const ComposerContent& content = creation.content;
    QJsonObject body { { "type", creation.controlled ? QStringLiteral("controlled") : QStringLiteral("common") } };
    const QString title = content.title.trimmed();
    if (!title.isEmpty())
        body.insert("title", title);
    // The two modes exclude each other: free text sends instructions with their delta and an empty
    // medication list, the structured mode sends the medications with empty instructions and no
    // delta.
    body.insert("instructions", creation.freeText ? content.bodyText.trimmed() : QString());
    if (creation.freeText)
        body.insert("instructions_delta", content.bodyOps);
    body.insert("medications", creation.freeText ? QJsonArray() : content.medications);
    if (creation.professionalId)
        body.insert("professional_user_id", *creation.professionalId);
    if (!content.tagIds.isEmpty())
        body.insert("tag_ids", QJsonArray::fromStringList(content.tagIds));
    return body;
}

QJsonObject documentUpdateBody(const ComposerContent& content)
{
    // An emptied title or tag list is sent as empty rather than left out, so the request itself
    // shows that the user cleared it.
    return { { "title", content.title.trimmed() }, { "body", content.bodyText }, { "body_delta", content.bodyOps },
        { "tag_ids", QJsonArray::fromStringList(content.tagIds) } };
}

} // namespace oravela::document_payloads
