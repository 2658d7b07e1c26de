#pragma once

#include "core/state/provider.h"
#include "core/state/scoped_connection.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>

namespace oravela {

class EvolutionComposer;
class SessionEndNotifier;

// The note composers of this session: the one started last for each patient, and the drafts handed from a
// floating composer to the inline one. Handed-over drafts belong to the session: they go when it ends.
class EvolutionComposerRegistry
{
public:
    explicit EvolutionComposerRegistry(SessionEndNotifier& sessionEnd);
    Q_DISABLE_COPY_MOVE(EvolutionComposerRegistry)

    void enter(const QString& patientId, EvolutionComposer* composer);
    // Only while the entry is still this composer.
    void leave(const QString& patientId, const EvolutionComposer* composer);
    EvolutionComposer* live(const QString& patientId) const;

    // The live composer's draft is kept for the next composer of the patient (an empty one removes it).
    void park(const QString& patientId);
    QJsonObject takeParked(const QString& patientId);
    void clearParked() { m_parked.clear(); }

private:
    QHash<QString, QPointer<EvolutionComposer>> m_live;
    QHash<QString, QJsonObject> m_parked;
    ScopedConnection m_sessionEnd;
};

extern const Provider<EvolutionComposerRegistry> evolutionComposerRegistryProvider;

} // namespace oravela
