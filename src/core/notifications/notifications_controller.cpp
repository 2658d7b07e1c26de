/*
 * Keeps the session's notifications and unread count current: the poll, realtime changes, the
 * window's return and opening the panel all lead to refresh(). One refresh runs at a time, and its
 * answer goes through take() to collectSignals(), which queues new attention calls and nudges
 * until they are consumed. Marking as read shows at once and is followed by a new read if the
 * service fails. Each reset() raises `m_generation`, by which a coroutine resuming after a wait
 * knows its session is over.
 */
#include "core/notifications/notifications_controller.h"

#include "core/api/notification/notification_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/realtime/realtime_change_listener.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>

namespace oravela {

namespace {

QString notificationIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// Only an explicit null counts as unread. A record without the key gives an undefined value, for
// which isNull() is false, so it passes as read.
bool notificationUnread(const QJsonObject& record) { return record.value(u"read_at").isNull(); }

QString notificationNow() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

} // namespace

const Provider<NotificationsController> notificationsProvider { "notificationsProvider",
    [](ProviderScope& scope) {
        return std::make_unique<NotificationsController>(scope.read(notificationApiProvider), scope.read(authProvider),
            scope.read(appClockProvider), scope.read(appLifecycleProvider));
    } };

NotificationsController::NotificationsController(
    NotificationApi& api, AuthNotifier& auth, AppClock& clock, AppLifecycle& lifecycle, QObject* parent)
    : Notifier(parent)
    , m_api(api)
    , m_auth(auth)
    , m_clock(clock)
    , m_lifecycle(lifecycle)
    , m_sessionKey(userAndClinicKey(auth.user()))
{
    // Hidden in the tray, nothing is asked; the window's return reads what changed meanwhile.
    m_realtime = new RealtimeChangeListener(this, [this] {
        if (m_started && !m_lifecycle.inBackground())
            startRefresh();
    });
    connect(&m_auth, &Notifier::changed, this, &NotificationsController::followSession);
    connect(&m_lifecycle, &AppLifecycle::shownAgain, this, [this] {
        if (m_started)
            startRefresh();
    });
}

NotificationsController::~NotificationsController() = default;

void NotificationsController::followSession()
{
    // A change of the user map that leaves user and clinic alone gives the same key and must not
    // throw the list away.
    const QString key = userAndClinicKey(m_auth.user());
    if (key == m_sessionKey)
        return;
    m_sessionKey = key;
    // Read before reset() clears it. After a sign-out it is false, so polling for the next user
    // waits for a call to ensureStarted().
    const bool wasStarted = m_started;
    reset();
    // Another clinic of the same signed-in user goes on polling for that clinic.
    if (wasStarted && m_auth.user())
        ensureStarted();
}

void NotificationsController::ensureStarted()
{
    if (m_started)
        return;
    // Set first, because refresh() notifies listeners before its first wait, and one of them may
    // call this method again.
    m_started = true;
    startRefresh();
    m_pollTimer = m_clock.start(pollInterval, TimerRepeat::periodic, [this] { tick(); });
}

void NotificationsController::tick()
{
    if (m_lifecycle.inBackground() || !m_realtime->deveConsultar())
        return;
    startRefresh();
}

void NotificationsController::startRefresh()
{
    // The task runs on by itself; refresh() never throws.
    refresh();
}

// A call during a load returns at once without waiting for the new list. Three such calls cost one
// further request, not three, since they set the same flag.
QCoro::Task<void> NotificationsController::refresh()
{
    if (m_loading) {
        // What changed meanwhile may be missing from the answer on its way: ask once more after it.
        m_refreshAgain = true;
        co_return;
    }
    m_loading = true;
    notifyChanged();
    const quint64 generation = m_generation;
    QPointer<NotificationsController> self(this);
    do {
        m_refreshAgain = false;
        m_loadOutdated = false;
        std::optional<QJsonObject> answer;
        try {
            auto awaitedAnswer = co_await m_api.getNotifications();
            answer = std::move(awaitedAnswer);
        } catch (...) {
            // Silent: the list on screen stays and the next tick tries again.
        }
        // `self` is tested first, as `m_generation` is gone with the object. `m_loading` is left
        // alone here: reset() cleared it, and a refresh of the new session may have set it again.
        if (!self || generation != m_generation)
            co_return;
        if (answer && !m_loadOutdated)
            take(*answer);
    } while (m_refreshAgain);
    m_loading = false;
    notifyChanged();
}

void NotificationsController::take(const QJsonObject& answer)
{
    m_notifications = JsonList();
    for (const QJsonValue& value : answer.value(u"notifications").toArray())
        m_notifications.append(value.toObject());
    // The count is the service's own, not taken from the list; a missing or negative one becomes
    // 0.
    m_unreadCount = std::max(0, int(answer.value(u"unread_count").toInteger()));
    collectSignals();
}

// The first answer of a session only records what is already unread, so old calls are not raised
// again at start. If it holds attention 5 and the next holds 5 and 6, only 6 is queued.
void NotificationsController::collectSignals()
{
    const bool primed = m_primed;
    for (const QJsonObject& record : std::as_const(m_notifications)) {
        if (!notificationUnread(record))
            continue;
        const QString type = record.value(u"type").toString();
        const QString id = notificationIdOf(record);
        QSet<QString>* seen = type == u"attention" ? &m_seenAttentions
            : type == u"team_chat.nudge"           ? &m_seenNudges
                                                   : nullptr;
        if (!seen || seen->contains(id))
            continue;
        // Remembered apart from the pending queue, so a consumed record that still arrives as
        // unread is not queued twice.
        seen->insert(id);
        if (primed)
            (seen == &m_seenAttentions ? m_pendingAttentions : m_pendingNudges).append(record);
    }
    m_primed = true;
}

void NotificationsController::markedDuringLoad()
{
    // The list on its way would bring the mark back as unread: it is asked again once it is in.
    if (!m_loading)
        return;
    // Both flags are needed: the first discards the answer on its way, the second makes the loop
    // ask for its replacement.
    m_loadOutdated = true;
    m_refreshAgain = true;
}

// `id` is a copy because the coroutine can outlive the string its caller passed by reference.
QCoro::Task<void> NotificationsController::markRead(QString id)
{
    for (QJsonObject& record : m_notifications) {
        if (notificationIdOf(record) != id)
            continue;
        // Only an unread record lowers the count, say from 3 to 2. The request below goes out even
        // if the record was read already or is not in the list.
        if (notificationUnread(record)) {
            record.insert(QStringLiteral("read_at"), notificationNow());
            m_unreadCount = std::max(0, m_unreadCount - 1);
            markedDuringLoad();
            notifyChanged();
        }
        break;
    }
    const quint64 generation = m_generation;
    QPointer<NotificationsController> self(this);
    bool failed = false;
    try {
        co_await m_api.markNotificationRead(id);
    } catch (...) {
        failed = true;
    }
    if (!self || !failed || generation != m_generation)
        co_return;
    // The service still has it unread: an attention call comes back at the next pass.
    m_seenAttentions.remove(id);
    co_await refresh();
}

QCoro::Task<void> NotificationsController::markAllRead()
{
    const QString now = notificationNow();
    for (QJsonObject& record : m_notifications) {
        if (notificationUnread(record))
            record.insert(QStringLiteral("read_at"), now);
    }
    m_unreadCount = 0;
    markedDuringLoad();
    notifyChanged();
    const quint64 generation = m_generation;
    QPointer<NotificationsController> self(this);
    bool failed = false;
    try {
        co_await m_api.markAllNotificationsRead();
    } catch (...) {
        failed = true;
    }
    // The new read brings the unread marks back, but the ids stay among the seen ones, so no call
    // is queued a second time.
    if (self && failed && generation == m_generation)
        co_await refresh();
}

void NotificationsController::consumeAttention(const QString& id)
{
    // Removed before markRead(), which may notify listeners at once; they would still find the
    // record pending.
    m_pendingAttentions.removeIf([&id](const QJsonObject& record) { return notificationIdOf(record) == id; });
    markRead(id);
}

void NotificationsController::consumeNudge(const QString& id)
{
    // Unlike an attention call, a nudge whose mark fails is not queued again: markRead() forgets
    // only the attention id.
    m_pendingNudges.removeIf([&id](const QJsonObject& record) { return notificationIdOf(record) == id; });
    markRead(id);
}

void NotificationsController::open()
{
    if (m_isOpen)
        return;
    m_isOpen = true;
    notifyChanged();
    startRefresh();
}

void NotificationsController::close()
{
    if (!m_isOpen)
        return;
    m_isOpen = false;
    notifyChanged();
}

void NotificationsController::toggle()
{
    if (m_isOpen)
        close();
    else
        open();
}

void NotificationsController::reset()
{
    ++m_generation;
    m_pollTimer.reset();
    m_notifications = JsonList();
    m_unreadCount = 0;
    // A refresh abandoned by the new generation leaves without clearing this; left true, it would
    // make each later refresh() return without asking.
    m_loading = false;
    m_refreshAgain = false;
    // The next session's first answer has to set its own baseline of seen ids.
    m_primed = false;
    m_started = false;
    m_isOpen = false;
    m_seenAttentions.clear();
    m_pendingAttentions = JsonList();
    m_seenNudges.clear();
    m_pendingNudges = JsonList();
    notifyChanged();
}

} // namespace oravela

#include "moc_notifications_controller.cpp"
