#include "features/home/shell_duties.h"

#include "core/api/access_restricted_notifier.h"
#include "core/api/error_texts.h"
#include "core/api/notification/notification_api.h"
#include "core/api/profile/profile_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/on_demand_library.h"
#include "core/device/app_review_service.h"
#include "core/device/push_service.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/geo/geolocation.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/session_identity.h"
#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/state/app_lifecycle.h"
#include "core/state/first_frame_hold.h"
#include "core/state/provider_scope.h"
#include "core/state/recording_session_flag.h"
#include "core/state/unsaved_work_registry.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/attention_notice_dialog.h"
#include "features/home/global_search_palette.h"
#include "features/home/home_shell.h"
#include "features/home/menu_customizer.h"
#include "features/home/models/presence_beat.h"
#include "features/home/notification_tap.h"
#include "features/recording/recording_controller.h"
#include "features/recording/recording_session_guard.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/update/whats_new_dialog.h"

#include <QMetaMethod>
#include <QShortcut>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds whatsNewDelay { 2000 };

QCoro::Task<void> reportChangelogSeen(QString date)
{
    const ProfileApi& profile = readProvider(profileApiProvider);
    try {
        QCoro::Task<void> call = profile.updateChangelogSeen(date);
        co_await std::move(call);
    } catch (...) {
        // Left unrecorded: the same entries come back in a later run, which harms nobody.
    }
}

// An absent part reads "null", so leaving a unit or clinic always counts as a change.
QString dutiesRestrictionKey(const AuthNotifier& auth)
{
    const auto part = [](const std::optional<QJsonObject>& record, QStringView key) {
        return record ? jsonIdAsString(record->value(key)).value_or(QStringLiteral("null")) : QStringLiteral("null");
    };
    return part(auth.user(), u"id") + u'|' + part(auth.user(), u"current_tenant_id") + u'|'
        + part(auth.currentUnit(), u"id");
}

QString dutiesNotificationId(const QJsonObject& record)
{
    return jsonIdAsString(record.value(u"id")).value_or(QString());
}

} // namespace

ShellDuties::ShellDuties(HomeShell* shell)
    : QObject(shell)
    , m_shell(shell)
    , m_auth(readProvider(authProvider))
    , m_router(readProvider(appRouterProvider))
    , m_clock(readProvider(appClockProvider))
    , m_lifecycle(readProvider(appLifecycleProvider))
    , m_sessionKey(userAndClinicKey(m_auth.user()))
    , m_userId(m_auth.user() ? jsonIdAsString(m_auth.user()->value(u"id")) : std::nullopt)
    , m_restrictionKey(dutiesRestrictionKey(m_auth))
{
    m_presenceTimer = m_clock.start(presenceInterval, TimerRepeat::periodic, [this] { tick(); });
    connect(&m_lifecycle, &AppLifecycle::shownAgain, this, &ShellDuties::reportPresence);
    connect(&m_router, &AppRouter::currentChanged, this, &ShellDuties::followLocation);
    connect(&m_auth, &Notifier::changed, this, &ShellDuties::followSession);
    for (const QKeySequence& keys : { QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::META | Qt::Key_K) }) {
        auto* shortcut = new QShortcut(keys, shell);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &ShellDuties::openGlobalSearch);
    }
    connect(&readProvider(notificationsProvider), &Notifier::changed, this, &ShellDuties::drainSignals);
    // The bell's count is on the first frame: its load goes out with the page's.
    readProvider(notificationsProvider).ensureStarted();
    afterNextFrame(this, [this] { runStartupChecks(); });
    followLocation();
}

ShellDuties::~ShellDuties()
{
    // The palette lies over the whole window, not the shell: it goes with the shell (a session ended, a public page).
    if (m_palette)
        m_palette->dismiss();
}

void ShellDuties::runStartupChecks()
{
    setupPush();
    m_reviewTimer = m_clock.start(reviewCountDelay, TimerRepeat::once, [this] { maybeAskReview(); });
    m_surveyTimer = m_clock.start(surveyDelay, TimerRepeat::once, [this] { fetchInAppSurvey(); });
    m_whatsNewTimer = m_clock.start(whatsNewDelay, TimerRepeat::once, [this] { offerWhatsNew(); });
}

void ShellDuties::followUser()
{
    const std::optional<QString> id = m_auth.user() ? jsonIdAsString(m_auth.user()->value(u"id")) : std::nullopt;
    if (id == m_userId)
        return;
    m_userId = id;
    if (!id)
        return;
    // Another person signed in under the same shell: their notifications and their device registration.
    readProvider(notificationsProvider).ensureStarted();
    setupPush();
}

void ShellDuties::followRestrictionKey()
{
    const QString key = dutiesRestrictionKey(m_auth);
    if (key == m_restrictionKey)
        return;
    m_restrictionKey = key;
    // A restriction belongs to the user, clinic and unit it was answered for.
    readProvider(accessRestrictedProvider).clear();
}

void ShellDuties::followSession()
{
    followRestrictionKey();
    followUser();
    const QString key = userAndClinicKey(m_auth.user());
    if (key == m_sessionKey)
        return;
    // Nothing read for the old session (its position, its last beat) goes out for the new one.
    m_sessionKey = key;
    ++m_generation;
    m_position.reset();
    m_lastGeoRead.reset();
    m_geoInFlight = false;
    m_lastBeat.reset();
}

void ShellDuties::tick()
{
    if (presenceBeatDue(m_lifecycle.inBackground(), m_lastBeat, m_clock.now()))
        reportPresence();
}

void ShellDuties::followLocation()
{
    const QString path = m_router.current().state.path();
    if (path == m_lastPath)
        return;
    m_lastPath = path;
    m_locationLabel = labelForLocation(path, m_shell->visibleItems());
    afterNextFrame(this, [this] { reportPresence(); });
}

void ShellDuties::reportPresence()
{
    // The beat, and the position it reads, wait until the first screen is up with its data: one beat then.
    FirstFrameHold& start = readProvider(firstFrameHoldProvider);
    if (start.isHeld()) {
        if (!std::exchange(m_beatAfterStart, true))
            start.whenClear(this, [this] { reportPresence(); });
        return;
    }
    if (m_lastPath.isEmpty() || !m_auth.user())
        return;
    m_lastBeat = m_clock.now();
    refreshPresenceGeo();
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Checked as the beat leaves: a position read before a support session began never goes out in it.
    if (m_auth.isImpersonated()) {
        m_position.reset();
    } else if (m_position) {
        latitude = presenceCoordinate(m_position->latitude);
        longitude = presenceCoordinate(m_position->longitude);
    }
    const QWidget* window = m_shell->window();
    const std::optional<QString> label
        = m_locationLabel.isEmpty() ? std::nullopt : std::optional<QString>(m_locationLabel);
    whileAlive(
        this,
        readProvider(notificationApiProvider)
            .sendPresenceHeartbeat(presenceFormFactor(window->size()), label, latitude, longitude),
        [] {},
        // A lost heartbeat changes nothing; the next one follows.
        [](std::exception_ptr) {});
}

void ShellDuties::refreshPresenceGeo()
{
    if (m_geoInFlight)
        return;
    const std::chrono::milliseconds now = m_clock.now();
    if (m_lastGeoRead && now - *m_lastGeoRead < presenceGeoSpacing)
        return;
    if (m_auth.isImpersonated()) {
        m_position.reset();
        return;
    }
    m_geoInFlight = true;
    const quint64 generation = m_generation;
    // QtPositioning, in the library the position is read through (core/geo/geo_facility.cpp), loads on a thread:
    // on the UI thread it held it for some 2 M instructions just after the first frame. The read starts only if
    // these duties and their session are still there once it is in: it asks whichever scope is current then.
    whileAlive(this, loadOnDemandLibraryApart(QStringLiteral("positioning.so")), [this, generation] {
        if (generation == m_generation)
            readPresenceGeo(generation);
    });
}

void ShellDuties::readPresenceGeo(quint64 generation)
{
    // A support session that began while the library loaded reads nothing, as one begun before.
    if (m_auth.isImpersonated()) {
        m_position.reset();
        m_geoInFlight = false;
        return;
    }
    whileAlive(this, getGrantedGeoPosition(), [this, generation](std::optional<GeoPosition> position) {
        if (generation != m_generation)
            return;
        m_position = position;
        m_lastGeoRead = m_clock.now();
        m_geoInFlight = false;
    });
}

bool ShellDuties::isOnTop() const
{
    return m_shell->isVisible() && !m_palette && readProvider(promptTurnsProvider).isFree();
}

bool ShellDuties::mayRemindToPunch() const
{
    return isOnTop() && !m_auth.isImpersonated() && !isRecordingActive()
        && !m_router.current().state.path().startsWith(u"/ponto");
}

bool ShellDuties::isRecordingActive() const
{
    // The open flag rises only once the service session exists: a recording still starting counts too.
    return readProvider(recordingSessionOpenProvider).isOpen() || readProvider(recordingProvider).isActive();
}

void ShellDuties::drainSignals()
{
    drainAttentions();
    drainNudges();
}

QCoro::Task<void> ShellDuties::drainAttentions()
{
    if (m_attentionShowing)
        co_return;
    NotificationsController& controller = readProvider(notificationsProvider);
    const JsonList pending = controller.pendingAttentions();
    // Left queued: the next change of the controller tries again.
    if (pending.isEmpty() || !isOnTop())
        co_return;
    m_attentionShowing = true;
    const QJsonObject attention = pending.first();
    const QString id = dutiesNotificationId(attention);
    QPointer<ShellDuties> self(this);
    try {
        co_await showAttentionNotice(m_shell, attention);
    } catch (...) {
        // The call stays unread, and a later call can still show.
        if (self)
            m_attentionShowing = false;
        reportUnexpectedError(std::current_exception());
        co_return;
    }
    // Gone with the shell (logout): the call stays unread for the next session's list.
    if (!self)
        co_return;
    controller.consumeAttention(id);
    m_attentionShowing = false;
    drainAttentions();
}

void ShellDuties::drainNudges()
{
    // A nudge is read once something shows it; until a screen listens they stay unread.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ShellDuties::teamChatNudged)))
        return;
    NotificationsController& controller = readProvider(notificationsProvider);
    for (const QJsonObject& nudge : controller.pendingNudges()) {
        const QString conversation
            = jsonIdAsString(nudge.value(u"data").toObject().value(u"conversation_id")).value_or(QString());
        if (!conversation.isEmpty()) {
            // The nudge may come from a conversation the list has not seen yet: its name and count with it.
            readProvider(teamChatConversationsProvider).refresh();
            Q_EMIT teamChatNudged(conversation);
        }
        if (const QString id = dutiesNotificationId(nudge); !id.isEmpty())
            controller.consumeNudge(id);
    }
}

QCoro::Task<void> ShellDuties::setupPush()
{
    PushService& push = readProvider(pushServiceProvider);
    QPointer<ShellDuties> self(this);
    const auto onMessage = [self](const QJsonObject&) {
        if (self) {
            readProvider(notificationsProvider).refresh();
            if (readProvider(teamChatConversationsProvider).isStarted())
                readProvider(teamChatConversationsProvider).refresh();
        }
    };
    const auto onOpened = [self](const QJsonObject& message) {
        if (self) {
            handleNotificationTap(message.value(u"data").toObject(), message.value(u"link").toString(),
                message.value(u"type").toString());
        }
    };
    // Push failures change nothing on screen.
    try {
        co_await push.registerDevice();
        if (!self)
            co_return;
        co_await push.bindHandlers(onMessage, onOpened);
    } catch (...) {
    }
}

void ShellDuties::maybeAskReview()
{
    whileAlive(
        this, readProvider(notificationApiProvider).getPatientConfirmationsCount(),
        [](qint64 count) {
            readProvider(appReviewServiceProvider)
                .onPatientConfirmations(readProvider(preferencesProvider), int(count));
        },
        // The review prompt is a nicety: without the count nothing is asked.
        [](std::exception_ptr) {});
}

void ShellDuties::fetchInAppSurvey()
{
    // Nothing would show the survey: it is not fetched only to be dropped.
    if (m_auth.isImpersonated() || !isSignalConnected(QMetaMethod::fromSignal(&ShellDuties::inAppSurveyDue)))
        return;
    whileAlive(
        this, readProvider(notificationApiProvider).getPendingInAppSurvey(),
        [this](std::optional<QJsonObject> survey) {
            if (!survey)
                return;
            m_survey = *survey;
            lookForSurveyMoment(0);
        },
        // Nothing pending is worth a message.
        [](std::exception_ptr) {});
}

void ShellDuties::lookForSurveyMoment(int attempt)
{
    ++m_surveyLooks;
    // A consultation being recorded is not interrupted by a survey; it is looked for again later.
    if (isOnTop() && !isRecordingActive()) {
        Q_EMIT inAppSurveyDue(m_survey);
        return;
    }
    if (attempt >= surveyMaxRetries)
        return;
    m_surveyTimer
        = m_clock.start(surveyRetryInterval, TimerRepeat::once, [this, attempt] { lookForSurveyMoment(attempt + 1); });
}

QCoro::Task<void> ShellDuties::answerInAppSurvey(QJsonObject survey, QJsonObject answers)
{
    const QString id = jsonIdAsString(survey.value(u"id")).value_or(QString());
    co_await readProvider(notificationApiProvider).answerInAppSurvey(id, answers);
}

QCoro::Task<void> ShellDuties::snoozeInAppSurvey(QJsonObject survey)
{
    const QString id = jsonIdAsString(survey.value(u"id")).value_or(QString());
    try {
        co_await readProvider(notificationApiProvider).snoozeInAppSurvey(id);
    } catch (...) {
        // The dialog is closed already; the service asks again another time.
    }
}

void ShellDuties::offerWhatsNew()
{
    readProvider(promptTurnsProvider).whenFree(this, [this] {
        if (!m_auth.user() || m_auth.isImpersonated())
            return;
        const QString lastSeen = m_auth.user()->value(u"last_seen_changelog").toString();
        whileAlive(this, WhatsNewDialog::maybeShow(m_shell, lastSeen, reportChangelogSeen), [] {});
    });
}

void ShellDuties::openGlobalSearch()
{
    if (m_palette)
        return;
    m_palette = GlobalSearchPalette::open(m_shell);
}

QCoro::Task<void> ShellDuties::logout()
{
    // One at a time: a second "Sair" while the first asks or finishes a recording adds no question or logout.
    if (m_loggingOut)
        co_return;
    m_loggingOut = true;
    QPointer<ShellDuties> self(this);
    QCoro::Task<void> leaving = leaveSession();
    co_await std::move(leaving);
    if (self)
        m_loggingOut = false;
}

QCoro::Task<void> ShellDuties::leaveSession()
{
    QPointer<ShellDuties> self(this);
    const bool recordingFinished = co_await finishRecordingBeforeLeaving(m_shell);
    if (!self || !recordingFinished)
        co_return;
    UnsavedWorkRegistry& unsaved = readProvider(unsavedWorkProvider);
    if (unsaved.anyUnsaved()) {
        const ConfirmOptions question { .title = QStringLiteral("Sair sem salvar?"),
            .message = QStringLiteral("Há editores abertos ou anotações guardadas que ainda não foram salvos. "
                                      "Ao sair, eles serão descartados."),
            .confirmLabel = QStringLiteral("Sair e descartar"),
            .destructive = true };
        const bool discard = co_await confirmAction(m_shell, question);
        if (!self || !discard)
            co_return;
    }
    readProvider(accessRestrictedProvider).clear();
    unsaved.discardAll();
    try {
        co_await m_auth.logout();
    } catch (...) {
        if (self)
            AppNotice::error(m_shell, errorNotice(QStringLiteral("Não foi possível sair"), std::current_exception()));
    }
}

void ShellDuties::openMenuCustomizer()
{
    // One customiser at a time: a double click on "Ajustar" opens it once.
    if (m_customizing)
        return;
    m_customizing = true;
    const auto done = [this] { m_customizing = false; };
    whileAlive(this, showMenuCustomizer(m_shell, m_shell->visibleItems()), done, [done](std::exception_ptr error) {
        done();
        reportUnexpectedError(error);
    });
}

} // namespace oravela

#include "moc_shell_duties.cpp"
