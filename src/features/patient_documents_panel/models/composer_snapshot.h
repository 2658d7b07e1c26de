#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the composer holds at one moment.
struct ComposerContent
{
    // As typed, not trimmed.
    QString title;
    QJsonArray bodyOps;
    QString bodyText;
    QStringList tagIds;
    // The medication lines that have a name (prescriptions).
    QJsonArray medications;
};

// The composer's text as a draft and as the baseline of a reopened document.
namespace composer_snapshot {

// {"title", "body_delta", "tag_ids"} and, for a prescription with named medications, "medications".
QJsonObject editorState(const ComposerContent& content, bool prescription);
// A named medication, or a body or title with more than blanks; tags alone are not text.
bool hasText(const ComposerContent& content);
// The draft to keep: empty when nothing unsaved is written; else the editor state, with "open_doc_id" while
// a document is open.
QJsonObject draftSnapshot(
    const ComposerContent& content, bool prescription, bool unsaved, const std::optional<QString>& openDocId);
// A stored draft worth putting back: its body has operations, its title more than blanks, or it lists
// medications.
bool draftHasContent(const QJsonObject& draft);
// Title and body as one text, only ever compared.
QString fingerprint(const QString& title, const QJsonArray& bodyOps);
// Whether the composer holds text saved nowhere: any named medication; nothing without text; any text
// without an open document; with one, text other than what was loaded or last saved.
bool hasUnsavedText(const ComposerContent& content, const std::optional<QString>& openDocFingerprint);

} // namespace composer_snapshot

} // namespace oravela
