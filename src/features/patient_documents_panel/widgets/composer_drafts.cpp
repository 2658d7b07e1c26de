/*
 * Ties the composer's unsaved text to a DraftAutosaver, which keeps it under a local key and
 * through the service's draft API, both named by the same patient-and-kind scope. Edits reach
 * schedule(), closing reaches flush(), and both stay idle unless writes() allows them. restore()
 * runs the other way: it waits for the stored draft, checks that the composer is still untouched,
 * and hands the draft to ComposerActions.
 */
#include "features/patient_documents_panel/widgets/composer_drafts.h"

#include "core/api/file/file_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/service_files/draft_autosaver.h"
#include "core/state/provider_scope.h"
#include "features/patient_documents_panel/models/composer_snapshot.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/document_composer.h"

namespace oravela {

// Reads the composer's state straight away, so the composer must have set it before creating this
// object. The user and clinic are read once, here, and the key does not follow a later sign-in.
ComposerDrafts::ComposerDrafts(DocumentComposer* composer)
    : QObject(composer)
    , m_composer(composer)
{
    const DocumentsPanelState* state = composer->state();
    const QString scope = document_kind::draftScope(state->inputs().patientId, state->kind());
    // Kept for this user in this clinic: nobody else signing in here is offered the text.
    const QString storageKey
        = EditorDraft::storageKey(userAndClinicKey(readProvider(authProvider).user()), u"patient_document_" + scope);
    m_autosaver = new DraftAutosaver(
        storageKey, ApiDraftRemote(readProvider(fileApiProvider), QStringLiteral("document"), scope), this);
}

bool ComposerDrafts::writes() const
{
    return m_composer && m_composer->state() && m_composer->state()->inputs().canCreate;
}

void ComposerDrafts::schedule()
{
    // The autosaver gets a function, not a snapshot, so the text is read when it calls back. By
    // then the composer may be gone, which is why snapshot() checks again.
    if (writes())
        m_autosaver->schedule([this] { return snapshot(); });
}

void ComposerDrafts::flush()
{
    if (writes())
        m_autosaver->write(snapshot(), true);
}

void ComposerDrafts::discard() { m_autosaver->discard(); }

void ComposerDrafts::dispose() { m_autosaver->dispose(); }

QJsonObject ComposerDrafts::snapshot() const
{
    if (!m_composer || !m_composer->state())
        return {};
    const std::optional<QJsonObject>& open = m_composer->openDocument();
    const std::optional<QString> openId = open ? jsonIdAsString(open->value(u"id")) : std::nullopt;
    return composer_snapshot::draftSnapshot(
        m_composer->content(), m_composer->state()->isPrescription(), m_composer->hasUnsavedText(), openId);
}

QCoro::Task<> ComposerDrafts::restore()
{
    if (!writes())
        co_return;
    const QPointer<ComposerDrafts> self(this);
    QCoro::Task<std::optional<QJsonObject>> restoring = m_autosaver->restore();
    const std::optional<QJsonObject> draft = co_await std::move(restoring);
    // The wait may outlast this object, so self is tested before any member. A draft that comes
    // too late is only left out, not discarded.
    if (!draft || !self || !m_composer || m_composer->openDocument() || m_typed || m_composer->hasUnsavedText())
        co_return;
    if (!composer_snapshot::draftHasContent(*draft)) {
        discard();
        co_return;
    }
    QCoro::Task<> applying = m_composer->actions()->restoreDraft(*draft);
    co_await std::move(applying);
}

} // namespace oravela

#include "moc_composer_drafts.cpp"
