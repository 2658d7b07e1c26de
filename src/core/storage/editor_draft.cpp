/*
 * Stores editor drafts as compact JSON text inside the preferences, one entry per storage key.
 * Callers build the key with storageKey and pass it to save, load and clear, while clearAll finds
 * the drafts by their shared prefix alone.
 */
#include "core/storage/editor_draft.h"

#include "core/storage/preferences.h"

#include <QJsonDocument>

namespace oravela {

namespace {

// storageKey and clearAll must use the same prefix, or drafts would survive the sweep at sign-out.
const QString editorDraftPrefix = QStringLiteral("editor_draft_");

} // namespace

QString EditorDraft::storageKey(const QString& sessionKey, const QString& draftKey)
{
    // Session key "7:3" and draft key "note" give "editor_draft_7:3:note".
    return editorDraftPrefix + sessionKey + u':' + draftKey;
}

void EditorDraft::save(Preferences& preferences, const QString& storageKey, const StoredDraft& draft)
{
    const QJsonObject entry { { "saved_at", draft.savedAt }, { "payload", draft.payload } };
    // A failed write keeps the draft in memory for this run; nothing more can be done here.
    (void)preferences.setValue(storageKey, QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)));
}

std::optional<StoredDraft> EditorDraft::load(Preferences& preferences, const QString& storageKey)
{
    const std::optional<QString> text = preferences.text(storageKey);
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        clear(preferences, storageKey);
        return std::nullopt;
    }
    const QJsonObject entry = document.object();
    // Text that parses but has the wrong shape, such as "[]", is answered with nothing and stays
    // stored, unlike the unparseable text cleared above.
    if (!document.isObject() || !entry.value(u"payload").isObject())
        return std::nullopt;
    // A missing or non-numeric saved_at becomes 0, and the draft is still returned.
    return StoredDraft { entry.value(u"payload").toObject(), entry.value(u"saved_at").toInteger() };
}

void EditorDraft::clear(Preferences& preferences, const QString& storageKey) { (void)preferences.remove(storageKey); }

void EditorDraft::clearAll(Preferences& preferences) { (void)preferences.removeWithPrefix(editorDraftPrefix); }

} // namespace oravela
