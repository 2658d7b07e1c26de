#pragma once

#include "core/geo/geo_position.h"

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
// only outside support sessions), starting the notifications after the first frame, the search palette
// (one at a time, Ctrl+K), the what's-new dialog shortly after the start, the menu customiser and the logout, which
// asks before unsaved work outside the pages is dropped. Everything it runs ends with the shell.
class ShellDuties : public QObject
{
    Q_OBJECT

public:
    explicit ShellDuties(HomeShell* shell);
    ~ShellDuties() override;
    Q_DISABLE_COPY_MOVE(ShellDuties)

    void openGlobalSearch();
    GlobalSearchPalette* palette() const { return m_palette; }
    QCoro::Task<void> logout();
    void openMenuCustomizer();
    // Sends one heartbeat now (also run by the timer, on a change of page and when the window is back).
    void reportPresence();

private:
    void tick();
    void followLocation();
    void followSession();
    void refreshPresenceGeo();
    void offerWhatsNew();

    HomeShell* m_shell;
    AuthNotifier& m_auth;
    AppRouter& m_router;
    AppClock& m_clock;
    AppLifecycle& m_lifecycle;
    std::unique_ptr<ClockTimer> m_presenceTimer;
    std::unique_ptr<ClockTimer> m_whatsNewTimer;
    std::optional<std::chrono::milliseconds> m_lastBeat;
    QString m_lastPath;
    QString m_locationLabel;
    QString m_sessionKey;
    std::optional<GeoPosition> m_position;
    std::optional<std::chrono::milliseconds> m_lastGeoRead;
    bool m_geoInFlight = false;
    quint64 m_generation = 0;
    QPointer<GlobalSearchPalette> m_palette;
    bool m_loggingOut = false;
};

} // namespace oravela
