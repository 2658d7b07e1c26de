#pragma once

#include "core/geo/geo_position.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace oravela {

class AppClock;
class AppLifecycle;
class AppRouter;
class AuthNotifier;
class ClockTimer;
class GlobalSearchPalette;
class HomeShell;

// What the logged-in shell runs besides drawing the frame: the presence heartbeat (with a coarse position
// only outside support sessions), the checks after the first frame (notifications, push, store review,
// in-app survey, the what's-new dialog), colleagues' calls for attention shown one at a time while nothing
// lies over the shell, team-chat nudges, the search palette (one at a time, Ctrl+K), the menu customiser and
// the logout, which asks before unsaved work outside the pages is dropped. Everything it runs ends with the shell.
class ShellDuties : public QObject
{
    Q_OBJECT

public:
    explicit ShellDuties(HomeShell* shell);
    ~ShellDuties() override;
    Q_DISABLE_COPY_MOVE(ShellDuties)

    void openGlobalSearch();
    QCoro::Task<void> logout();
    void openMenuCustomizer();
    // Sends one heartbeat now (also run by the timer, on a change of page and when the window is back).
    void reportPresence();
    bool isAttentionShowing() const { return m_attentionShowing; }
    // No dialog, palette or other page lies over the shell.
    bool isOnTop() const;
    // The punch reminder may open now: the shell is on top, no consultation is being recorded (or started,
    // paused or stopped), the session is not a support session and the page is not a time-clock one.
    bool mayRemindToPunch() const;
    // Counts every look for a quiet moment to show the pending survey, for tests.
    int surveyLooks() const { return m_surveyLooks; }

    static constexpr std::chrono::milliseconds surveyDelay { 25'000 };
    // The review prompt's count is asked once the first page has had its own requests answered.
    static constexpr std::chrono::milliseconds reviewCountDelay { 1'500 };
    static constexpr std::chrono::milliseconds surveyRetryInterval { 30'000 };
    static constexpr int surveyMaxRetries = 20;
    // The two actions of the survey dialog for the survey it was given.
    QCoro::Task<void> answerInAppSurvey(QJsonObject survey, QJsonObject answers);
    QCoro::Task<void> snoozeInAppSurvey(QJsonObject survey);

Q_SIGNALS:
    // The pending survey found a quiet moment; the survey dialog opens from here.
    void inAppSurveyDue(const QJsonObject& survey);
    // A colleague nudged the user in a team-chat conversation (the chat dock opens it flashing).
    void teamChatNudged(const QString& conversationId);

private:
    QCoro::Task<void> leaveSession();
    void runStartupChecks();
    void drainSignals();
    QCoro::Task<void> drainAttentions();
    void drainNudges();
    QCoro::Task<void> setupPush();
    void maybeAskReview();
    void fetchInAppSurvey();
    void lookForSurveyMoment(int attempt);
    void followRestrictionKey();
    void followUser();
    void tick();
    void followLocation();
    void followSession();
    void refreshPresenceGeo();
    void readPresenceGeo(quint64 generation);
    void offerWhatsNew();
    bool isRecordingActive() const;

    HomeShell* m_shell;
    AuthNotifier& m_auth;
    AppRouter& m_router;
    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    std::unique_ptr<ClockTimer> m_presenceTimer;
    std::unique_ptr<ClockTimer> m_whatsNewTimer;
    std::unique_ptr<ClockTimer> m_reviewTimer;
    std::optional<std::chrono::milliseconds> m_lastBeat;
    QString m_lastPath;
    QString m_locationLabel;
    QString m_sessionKey;
    std::optional<QString> m_userId;
    std::optional<GeoPosition> m_position;
    std::optional<std::chrono::milliseconds> m_lastGeoRead;
    bool m_geoInFlight = false;
    bool m_beatAfterStart = false;
    quint64 m_generation = 0;
    QPointer<GlobalSearchPalette> m_palette;
    bool m_loggingOut = false;
    bool m_customizing = false;
    bool m_attentionShowing = false;
    QString m_restrictionKey;
    std::unique_ptr<ClockTimer> m_surveyTimer;
    QJsonObject m_survey;
    int m_surveyLooks = 0;
};

} // namespace oravela
