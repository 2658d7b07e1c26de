/*
 * Turns the composer's content into a draft object and decides whether there is text worth
 * keeping. The functions keep no state: the caller holds the fingerprint of the open document and
 * passes it back to hasUnsavedText.
 */
#include "features/patient_documents_panel/models/composer_snapshot.h"

#include "core/rich_text/rich_text_content.h"

#include <QJsonDocument>

namespace oravela::composer_snapshot {

QJsonObject editorState(const ComposerContent& content, bool prescription)
{
    QJsonObject state { { "title", content.title }, { "body_delta", content.bodyOps },
        { "tag_ids", QJsonArray::fromStringList(content.tagIds) } };
    if (prescription && !content.medications.isEmpty())
        state.insert("medications", content.medications);
    return state;
}

bool hasText(const ComposerContent& content)
{
    return !content.medications.isEmpty() || !content.bodyText.trimmed().isEmpty()
        || !content.title.trimmed().isEmpty();
}

QJsonObject draftSnapshot(
    const ComposerContent& content, bool prescription, bool unsaved, const std::optional<QString>& openDocId)
{
    if (!unsaved)
        return {};
    QJsonObject draft = editorState(content, prescription);
    if (openDocId)
        draft.insert("open_doc_id", *openDocId);
    return draft;
}

bool draftHasContent(const QJsonObject& draft)
{
    const std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(draft.value(u"body_delta"));
    // Operations alone are not enough: a body whose plain text is only a line break does not
    // count.
    if (ops && !ops->isEmpty()
        && !RichTextContent::plainTextFromStored(draft.value(u"body_delta"), {}).trimmed().isEmpty())
        return true;
    if (!draft.value(u"title").toString().trimmed().isEmpty())
        return true;
    return !draft.value(u"medications").toArray().isEmpty();
}

QString fingerprint(const QString& title, const QJsonArray& bodyOps)
{
    // The array keeps title and body apart, so text moved from one to the other changes the
    // result, which plain joining could miss.
    return QString::fromUtf8(QJsonDocument(QJsonArray { title, bodyOps }).toJson(QJsonDocument::Compact));
}

bool hasUnsavedText(const ComposerContent& content, const std::optional<QString>& openDocFingerprint)
{
    // Tested before the fingerprint, which covers only title and body. Changed tags are not
    // noticed by either test.
    if (!content.medications.isEmpty())
        return true;
    // This comes before the comparison, so an open document whose title and body were both cleared
    // counts as having nothing unsaved.
    if (content.bodyText.trimmed().isEmpty() && content.title.trimmed().isEmpty())
        return false;
    if (!openDocFingerprint)
        return true;
    return fingerprint(content.title, content.bodyOps) != *openDocFingerprint;
}

} // namespace oravela::composer_snapshot
