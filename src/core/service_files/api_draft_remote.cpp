/*
 * Stores an editor draft through FileApi as a single JSON payload: save puts the time among the
 * draft's fields and load takes it out again.
 */
#include "core/service_files/api_draft_remote.h"

#include "core/api/file/file_api.h"

namespace oravela {

namespace {

const QString remoteDraftSavedAtKey = QStringLiteral("_saved_at");

// A missing record or a payload that is not an object counts as no draft.
std::optional<StoredDraft> remoteDraftOf(const std::optional<QJsonObject>& record)
{
    if (!record || !record->value(u"payload").isObject())
        return std::nullopt;
    QJsonObject payload = record->value(u"payload").toObject();
    // take removes the key so the editor does not see it as a field; a payload without it gives
    // the time 0.
    const qint64 savedAt = payload.take(remoteDraftSavedAtKey).toInteger();
    return StoredDraft { payload, savedAt };
}

} // namespace

ApiDraftRemote::ApiDraftRemote(FileApi& files, QString context, QString scope)
    : m_files(files)
    , m_context(std::move(context))
    , m_scope(std::move(scope))
{
}

QCoro::Task<std::optional<StoredDraft>> ApiDraftRemote::load() const
{
    auto fetch = m_files.fetchEditorDraft(m_context, m_scope);
    const std::optional<QJsonObject> record = co_await std::move(fetch);
    co_return remoteDraftOf(record);
}

QCoro::Task<void> ApiDraftRemote::save(const StoredDraft& draft) const
{
    // Works on a copy, leaving the caller's draft without the extra key. A field of that name in
    // the draft would be overwritten.
    QJsonObject payload = draft.payload;
    payload.insert(remoteDraftSavedAtKey, draft.savedAt);
    return m_files.saveEditorDraft(m_context, payload, m_scope);
}

QCoro::Task<void> ApiDraftRemote::clear() const { return m_files.deleteEditorDraft(m_context, m_scope); }

} // namespace oravela
