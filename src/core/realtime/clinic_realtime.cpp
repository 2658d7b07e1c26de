/*
 * Keeps one realtime hub matched to the clinic of the signed-in user. Each change of the session
 * is compared with the clinic in use, and only a different clinic replaces the hub. There is a hub
 * even without a clinic, one that never connects, so atual() can be called at any time.
 */
#include "core/realtime/clinic_realtime.h"

#include "core/api/api_config.h"
#include "core/api/notification/notification_api.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/realtime/tempo_real.h"
#include "core/state/first_frame_hold.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

namespace oravela {

const Provider<ClinicRealtime> tempoRealProvider { "tempoRealProvider",
    [](ProviderScope& scope) {
        AppClock& clock = scope.read(appClockProvider);
        const ConectarTempoReal connector = scope.read(conectarTempoRealProvider);
        const QUrl origin = scope.read(apiConfigProvider).origin;
        NotificationApi& api = scope.read(notificationApiProvider);
        FirstFrameHold& start = scope.read(firstFrameHoldProvider);
        // Runs once per hub, long after this provider function has returned, so the services
        // captured by reference must outlive ClinicRealtime.
        auto makeHub
            = [&clock, &api, &start, connector, origin](const std::optional<QString>& clinicId, QObject* parent) {
                  TempoReal::ObterUrl obterUrl;
                  if (clinicId)
                      obterUrl = [&api] { return api.getRealtimeUrl(); };
                  auto* hub = new TempoReal(std::move(obterUrl), connector, clock, origin, parent);
                  // The socket (and the TLS it loads) opens once the first screen is up with its data.
                  if (start.isHeld()) {
                      // Held before the hub is handed out, so the first listener cannot open the
                      // socket early.
                      hub->setHeld(true);
                      start.whenClear(hub, [hub] { hub->setHeld(false); });
                  }
                  return hub;
              };
        return std::make_unique<ClinicRealtime>(scope.read(authProvider), std::move(makeHub));
    } };

ClinicRealtime::ClinicRealtime(AuthNotifier& auth, HubFactory makeHub, QObject* parent)
    : Notifier(parent)
    , m_auth(auth)
    , m_makeHub(std::move(makeHub))
    , m_clinicId(clinicOf(auth))
    , m_hub(m_makeHub(m_clinicId, this))
{
    connect(&m_auth, &Notifier::changed, this, &ClinicRealtime::follow);
}

ClinicRealtime::~ClinicRealtime() = default;

std::optional<QString> ClinicRealtime::clinicOf(const AuthNotifier& auth)
{
    if (!auth.user())
        return std::nullopt;
    // A user without a tenant object counts as having no clinic, the same as nobody signed in.
    const QJsonValue tenant = auth.user()->value(u"tenant");
    return tenant.isObject() ? jsonIdAsString(tenant.toObject().value(u"id")) : std::nullopt;
}

void ClinicRealtime::follow()
{
    const std::optional<QString> clinic = clinicOf(m_auth);
    // Other session changes, even another user of the same clinic, keep the socket and its
    // listeners.
    if (clinic == m_clinicId)
        return;
    m_clinicId = clinic;
    TempoReal* old = m_hub;
    old->dispose();
    // Deleted later: a listener of the old hub may be on the stack.
    old->deleteLater();
    // The new hub is in place before listeners are told, since they call atual() at once.
    // dispose() has dropped their old subscriptions.
    m_hub = m_makeHub(m_clinicId, this);
    notifyChanged();
}

} // namespace oravela

#include "moc_clinic_realtime.cpp"
