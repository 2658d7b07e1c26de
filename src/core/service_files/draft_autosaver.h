#pragma once

#include "core/service_files/api_draft_remote.h"
#include "core/storage/editor_draft.h"
#include "core/time/debouncer.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class AppClock;
class ClockTimer;
class Preferences;

// Keeps an editor's text safe while it is typed: a local copy 800 ms after the last change and a service
// copy at most every 15 s (the newest snapshot always follows). Service writes run one after another, so
// an older snapshot never lands after a newer one. Nothing here fails towards the screen.
class DraftAutosaver : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds debounce { 800 };
    static constexpr std::chrono::milliseconds remoteInterval { 15000 };

    // `storageKey` comes from EditorDraft::storageKey (user, clinic and the editor's key).
    DraftAutosaver(QString storageKey, std::optional<ApiDraftRemote> remote, QObject* parent = nullptr);
    ~DraftAutosaver() override;

    // Milliseconds since the epoch for the drafts' write times (tests set their own).
    void setWallClock(std::function<qint64()> wallClock) { m_wallClock = std::move(wallClock); }

    // Writes build() once no change came for 800 ms.
    void schedule(std::function<QJsonObject()> build);
    // Writes now; an empty snapshot removes the drafts. `force` sends even an unchanged snapshot at once.
    void write(const QJsonObject& payload, bool force = false);
    // The newer of the local and the service draft, or nothing.
    QCoro::Task<std::optional<QJsonObject>> restore();
    // The work was saved or thrown away: both drafts go.
    void discard();
    // Stops the pending write; nothing more is written.
    void dispose();
    // Disposes and deletes itself once the service answered what was sent or queued: the last write of an
    // editor that closed still reaches the service in order.
    void releaseWhenIdle();

private:
    void remoteSave(const StoredDraft& draft, bool force);
    // A draft to send, or nothing to remove the service's copy; queued behind the call in flight.
    void sendRemote(std::optional<StoredDraft> change);
    void remoteFinished(bool saved, bool failed);

    QString m_storageKey;
    std::optional<ApiDraftRemote> m_remote;
    Preferences& m_preferences;
    AppClock& m_clock;
    std::function<qint64()> m_wallClock;
    Debouncer m_pending;
    std::unique_ptr<ClockTimer> m_trailing;
    std::optional<QString> m_lastWritten;
    std::optional<std::chrono::milliseconds> m_lastRemoteStart;
    std::optional<StoredDraft> m_throttled;
    bool m_remoteBusy = false;
    std::optional<std::optional<StoredDraft>> m_queued;
    bool m_remoteMayHoldCopy = false;
    bool m_releaseWhenIdle = false;
};

} // namespace oravela
