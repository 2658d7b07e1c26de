#pragma once

#include "core/api/write_action.h"
#include "core/state/provider.h"
#include "core/state/scoped_connection.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace oravela {

class DraftAutosaver;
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
    // Text for the patient's note: appended now, or as soon as a composer of the patient opens.
    void appendWhenOpen(const QString& patientId, const QString& text, const QString& label,
        const std::optional<QDateTime>& recordedAt);
    // Keeps the draft saver of a composer that closed while its note was saving, until the saver lets go
    // (DraftAutosaver::releaseWhenIdle).
    void keepDraftSaver(DraftAutosaver* saver);
    bool keepsDraftSavers() const { return !m_draftSavers.children().isEmpty(); }
    // The patient's note whose answer was lost, shared by the inline and the floating composer and kept past
    // both: whichever sends it unchanged sends it as the same write.
    struct UnconfirmedNote
    {
        QJsonObject payload;
        WriteAction writes;
    };
    void keepUnconfirmed(const QString& patientId, UnconfirmedNote note) { m_unconfirmed.insert(patientId, note); }
    std::optional<UnconfirmedNote> unconfirmed(const QString& patientId) const;
    // A definite answer to `payload`: it is no longer a lost one.
    void settle(const QString& patientId, const QJsonObject& payload);

private:
    struct WaitingText
    {
        QString text;
        QString label;
        std::optional<QDateTime> recordedAt;
    };

    QHash<QString, QPointer<EvolutionComposer>> m_live;
    QHash<QString, QJsonObject> m_parked;
    QHash<QString, QList<WaitingText>> m_waiting;
    QHash<QString, UnconfirmedNote> m_unconfirmed;
    ScopedConnection m_sessionEnd;
    QObject m_draftSavers;
};

extern const Provider<EvolutionComposerRegistry> evolutionComposerRegistryProvider;

} // namespace oravela
