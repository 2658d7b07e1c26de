#pragma once

#include "core/json/json_read.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace oravela {

class AppClock;
class AppLifecycle;
class AuthNotifier;
class ClockTimer;
class NotificationApi;
class RealtimeChangeListener;

// The signed-in user's in-app notifications: polled every 20 s while a window is on screen (and on the
// clinic's socket's change signals then), the unread count, read marks, and the attention calls and nudges
// that arrive during the session, queued for the shell. One per program. A read mark made while a list is on
// its way sets that list aside and asks again, so the mark never comes undone.
//
// A change of user or clinic resets it: the old session's timer stops and an answer still on its way is
// dropped, so nothing of the old session shows in the new one.
class NotificationsController : public Notifier
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pollInterval { 20'000 };

    NotificationsController(
        NotificationApi& api, AuthNotifier& auth, AppClock& clock, AppLifecycle& lifecycle, QObject* parent = nullptr);
    ~NotificationsController() override;
    Q_DISABLE_COPY_MOVE(NotificationsController)

    const JsonList& notifications() const { return m_notifications; }
    int unreadCount() const { return m_unreadCount; }
    bool isLoading() const { return m_loading; }
    bool isStarted() const { return m_started; }
    bool isOpen() const { return m_isOpen; }
    JsonList pendingAttentions() const { return m_pendingAttentions; }
    JsonList pendingNudges() const { return m_pendingNudges; }

    // Starts polling once per session.
    void ensureStarted();
    // Never fails: a failure keeps the list shown. Asked again while loading, it loads once more after.
    QCoro::Task<void> refresh();
    // Marked at once; the service is told afterwards (also for an unknown or read id).
    QCoro::Task<void> markRead(QString id);
    QCoro::Task<void> markAllRead();
    void consumeAttention(const QString& id);
    void consumeNudge(const QString& id);
    void open();
    void close();
    void toggle();
    // Forgets the session: list, count, queues, panel, timer; a refresh in flight is dropped.
    void reset();

private:
    void startRefresh();
    void tick();
    void take(const QJsonObject& answer);
    void collectSignals();
    void markedDuringLoad();
    void followSession();

    NotificationApi& m_api;
    AuthNotifier& m_auth;
    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    RealtimeChangeListener* m_realtime = nullptr;
    std::unique_ptr<ClockTimer> m_pollTimer;
    QString m_sessionKey;
    quint64 m_generation = 0;

    JsonList m_notifications;
    int m_unreadCount = 0;
    bool m_loading = false;
    bool m_refreshAgain = false;
    // A read mark came while the load was on its way: its answer predates the mark.
    bool m_loadOutdated = false;
    bool m_started = false;
    bool m_isOpen = false;
    bool m_primed = false;
    QSet<QString> m_seenAttentions;
    JsonList m_pendingAttentions;
    QSet<QString> m_seenNudges;
    JsonList m_pendingNudges;
};

extern const Provider<NotificationsController> notificationsProvider;

} // namespace oravela
