#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class Preferences;

// A draft as written: its content and when (milliseconds since the epoch).
struct StoredDraft
{
    QJsonObject payload;
    qint64 savedAt = 0;
};

// Drafts of the long editors kept in the preferences file, under "editor_draft_" followed by the
// signed-in user and clinic and the editor's key, so nobody else at this computer is offered them.
class EditorDraft
{
public:
    EditorDraft() = delete;

    static QString storageKey(const QString& sessionKey, const QString& draftKey);
    static void save(Preferences& preferences, const QString& storageKey, const StoredDraft& draft);
    // Nothing when absent or not an object; an entry that is not JSON at all is removed.
    static std::optional<StoredDraft> load(Preferences& preferences, const QString& storageKey);
    static void clear(Preferences& preferences, const QString& storageKey);
    // Every draft of this computer (at logout).
    static void clearAll(Preferences& preferences);
};

} // namespace oravela
