/*
 * Tracks, per patient, the composer in use and what has to outlast it: a parked draft, texts
 * waiting for a composer, and a note whose answer was lost. A composer registers with enter and
 * withdraws with leave; park reads the draft through live, so it has to run while the composer is
 * still registered. The end of the session empties the parked, waiting and unconfirmed entries.
 */
#include "features/clinical_notes/widgets/evolution_composer_registry.h"

#include "core/service_files/draft_autosaver.h"
#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "features/clinical_notes/widgets/evolution_composer.h"

namespace oravela {

const Provider<EvolutionComposerRegistry> evolutionComposerRegistryProvider { "evolutionComposerRegistryProvider",
    [](ProviderScope& scope) { return std::make_unique<EvolutionComposerRegistry>(scope.read(sessionEndProvider)); } };

EvolutionComposerRegistry::EvolutionComposerRegistry(SessionEndNotifier& sessionEnd)
    // A clinic switch too: the next session may be another clinic's, whose patients share ids.
    : m_sessionEnd(sessionEnd.listen([this](SessionEnd) {
        clearParked();
        m_waiting.clear();
        m_unconfirmed.clear();
    }))
{
}

void EvolutionComposerRegistry::enter(const QString& patientId, EvolutionComposer* composer)
{
    m_live.insert(patientId, composer);
    // take removes the queue before the first append, so each waiting text is delivered once, in
    // the order it came in.
    for (const WaitingText& waiting : m_waiting.take(patientId))
        composer->appendText(waiting.text, waiting.label, waiting.recordedAt);
}

void EvolutionComposerRegistry::appendWhenOpen(
    const QString& patientId, const QString& text, const QString& label, const std::optional<QDateTime>& recordedAt)
{
    if (EvolutionComposer* composer = live(patientId)) {
        composer->appendText(text, label, recordedAt);
        return;
    }
    m_waiting[patientId].append({ text, label, recordedAt });
}

void EvolutionComposerRegistry::leave(const QString& patientId, const EvolutionComposer* composer)
{
    const auto found = m_live.constFind(patientId);
    // A newer composer may have replaced this one, and its entry must survive the older one
    // closing. An entry whose composer was already destroyed is dropped as well.
    if (found != m_live.cend() && (found->isNull() || found->data() == composer))
        m_live.remove(patientId);
}

EvolutionComposer* EvolutionComposerRegistry::live(const QString& patientId) const
{
    // Null both for a patient with no entry and for a composer already destroyed, because QPointer
    // clears itself.
    return m_live.value(patientId).data();
}

void EvolutionComposerRegistry::park(const QString& patientId)
{
    const EvolutionComposer* composer = live(patientId);
    const QJsonObject snapshot = composer ? composer->draftSnapshot() : QJsonObject();
    if (snapshot.isEmpty())
        m_parked.remove(patientId);
    else
        m_parked.insert(patientId, snapshot);
}

// As a child of m_draftSavers the saver lives at most as long as the registry.
void EvolutionComposerRegistry::keepDraftSaver(DraftAutosaver* saver) { saver->setParent(&m_draftSavers); }

std::optional<EvolutionComposerRegistry::UnconfirmedNote> EvolutionComposerRegistry::unconfirmed(
    const QString& patientId) const
{
    const auto found = m_unconfirmed.constFind(patientId);
    if (found == m_unconfirmed.cend())
        return std::nullopt;
    return *found;
}

void EvolutionComposerRegistry::settle(const QString& patientId, const QJsonObject& payload)
{
    const auto found = m_unconfirmed.constFind(patientId);
    // The payloads are compared so that an answer to one version of the note does not clear a
    // different version kept since.
    if (found != m_unconfirmed.cend() && found->payload == payload)
        m_unconfirmed.erase(found);
}

QJsonObject EvolutionComposerRegistry::takeParked(const QString& patientId) { return m_parked.take(patientId); }

} // namespace oravela
