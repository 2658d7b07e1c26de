/*
 * Turns editor changes into stored drafts: schedule() delays write(), which saves the snapshot
 * locally and passes it to remoteSave(). That step spaces out the service calls, keeping the
 * newest snapshot in m_throttled until a timer fires. sendRemote() then runs one call at a time
 * with a single waiting slot, and remoteFinished() sends what waits or, after releaseWhenIdle(),
 * lets the object delete itself.
 */
#include "core/service_files/draft_autosaver.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/storage/editor_draft_sweeper.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>

namespace oravela {

// Needs an installed ProviderScope, since readProvider() throws without one. m_clock is declared
// before m_pending, which is built from it.
DraftAutosaver::DraftAutosaver(QString storageKey, std::optional<ApiDraftRemote> remote, QObject* parent)
    : QObject(parent)
    , m_storageKey(std::move(storageKey))
    , m_remote(std::move(remote))
    , m_preferences(readProvider(preferencesProvider))
    , m_clock(readProvider(appClockProvider))
    , m_wallClock([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_pending(m_clock, debounce)
{
    // What is written here goes when the user signs out.
    readProvider(editorDraftSweeperProvider);
}

// Defined here because the header only forward-declares ClockTimer, and destroying m_trailing
// needs the whole type.
DraftAutosaver::~DraftAutosaver() = default;

void DraftAutosaver::schedule(std::function<QJsonObject()> build)
{
    // build() runs when the delay ends, not now, so what it captures must still be alive then.
    m_pending.call([this, build = std::move(build)] { write(build()); });
}

void DraftAutosaver::write(const QJsonObject& payload, bool force)
{
    if (payload.isEmpty()) {
        // Forgetting the last text lets the same content be written again after a removal.
        m_lastWritten.reset();
        // A running m_trailing timer is left alone: it finds nothing here when it fires and sends
        // nothing.
        m_throttled.reset();
        EditorDraft::clear(m_preferences, m_storageKey);
        // A save still in flight will leave a copy behind: the removal queues after it.
        if (m_remote && (m_remoteMayHoldCopy || m_remoteBusy))
            sendRemote(std::nullopt);
        return;
    }
    const QString json = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    // m_lastWritten is empty before the first write, so that one never counts as unchanged.
    if (json == m_lastWritten && !force)
        return;
    m_lastWritten = json;
    const StoredDraft draft { payload, m_wallClock() };
    EditorDraft::save(m_preferences, m_storageKey, draft);
    remoteSave(draft, force);
}

void DraftAutosaver::remoteSave(const StoredDraft& draft, bool force)
{
    if (!m_remote)
        return;
    const auto now = m_clock.now();
    // With a start at 100000 ms and a write at 104000 ms, 4000 is below 15000, so the timer gets
    // 100000 + 15000 - 104000 = 11000 ms.
    if (!force && m_lastRemoteStart && now - *m_lastRemoteStart < remoteInterval) {
        // Sent when the interval ends, so the service never keeps an older snapshot for long.
        m_throttled = draft;
        // A timer already running keeps its deadline; later snapshots only replace m_throttled.
        if (!m_trailing) {
            m_trailing = m_clock.start(*m_lastRemoteStart + remoteInterval - now, TimerRepeat::once, [this] {
                m_trailing.reset();
                if (const std::optional<StoredDraft> newest = std::exchange(m_throttled, std::nullopt))
                    remoteSave(*newest, true);
            });
        }
        return;
    }
    // This draft is newer than the one held back, which must not follow it when the timer fires.
    m_throttled.reset();
    m_trailing.reset();
    m_lastRemoteStart = now;
    sendRemote(draft);
}

void DraftAutosaver::sendRemote(std::optional<StoredDraft> change)
{
    if (m_remoteBusy) {
        // The slot holds one change and the latest wins: with A in flight, B and then C leave only
        // C. The outer optional tells that something waits, an empty inner one that it is a
        // removal.
        m_queued = std::move(change);
        return;
    }
    m_remoteBusy = true;
    const bool saving = change.has_value();
    auto call = saving ? m_remote->save(*change) : m_remote->clear();
    whileAlive(
        this, std::move(call), [this, saving] { remoteFinished(saving, false); },
        // The draft stays on this computer; the next change tries the service again.
        [this](std::exception_ptr) { remoteFinished(false, true); });
}

void DraftAutosaver::remoteFinished(bool saved, bool failed)
{
    // Must come before the queued change is sent, or sendRemote() would put it back in the slot.
    m_remoteBusy = false;
    if (saved)
        m_remoteMayHoldCopy = true;
    // Without a start time the next write skips the interval.
    if (failed)
        m_lastRemoteStart.reset();
    if (m_queued)
        sendRemote(*std::exchange(m_queued, std::nullopt));
    else if (m_releaseWhenIdle)
        deleteLater();
}

QCoro::Task<std::optional<QJsonObject>> DraftAutosaver::restore()
{
    // The object can be destroyed while the service answers, so no member is touched after the
    // wait until this pointer is checked.
    const QPointer<DraftAutosaver> self(this);
    const std::optional<StoredDraft> local = EditorDraft::load(m_preferences, m_storageKey);
    std::optional<StoredDraft> remote;
    if (m_remote) {
        try {
            auto load = m_remote->load();
            auto awaitedRemote = co_await std::move(load);
            remote = std::move(awaitedRemote);
        } catch (const std::exception&) {
            // Without the service the local copy is all there is.
        }
    }
    if (!self)
        co_return std::nullopt;
    // Even a local draft alone sets the flag, because the service may hold a copy that failed to
    // load. A later empty snapshot then sends a removal.
    if (local || remote)
        m_remoteMayHoldCopy = m_remoteMayHoldCopy || m_remote.has_value();
    // On equal times the local draft wins: 1000 against 1000 keeps it, while a service draft at
    // 1001 replaces it here too.
    if (remote && (!local || remote->savedAt > local->savedAt)) {
        EditorDraft::save(m_preferences, m_storageKey, *remote);
        co_return remote->payload;
    }
    co_return local ? std::optional<QJsonObject>(local->payload) : std::nullopt;
}

void DraftAutosaver::discard()
{
    // Goes first, so that no delayed write brings the draft back after the removal.
    dispose();
    m_lastWritten.reset();
    EditorDraft::clear(m_preferences, m_storageKey);
    if (m_remote)
        sendRemote(std::nullopt);
}

void DraftAutosaver::dispose()
{
    m_pending.cancel();
    m_trailing.reset();
    m_throttled.reset();
}

void DraftAutosaver::releaseWhenIdle()
{
    // Also drops a snapshot held back by the interval; a forced write() just before is already in
    // flight or queued and still goes out.
    dispose();
    m_releaseWhenIdle = true;
    if (!m_remoteBusy)
        deleteLater();
}

} // namespace oravela

#include "moc_draft_autosaver.cpp"
