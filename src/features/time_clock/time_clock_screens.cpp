/*
 * Registers the time clock's four screens by name, each with a factory that makes the widget under
 * the parent it is handed. The kiosk factory alone looks at the request; the other three pass on
 * nothing but the parent.
 */
#include "features/time_clock/time_clock_screens.h"

#include "core/screens/screen_registry.h"
#include "features/time_clock/screens/time_clock_kiosk_screen.h"
#include "features/time_clock/screens/time_clock_punch_screen.h"
#include "features/time_clock/screens/time_clock_report_screen.h"
#include "features/time_clock/screens/time_clock_settings_screen.h"

namespace oravela {

void registerTimeClockScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TimeClockPunchScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new TimeClockPunchScreen(parent); });
    registry.add(QStringLiteral("TimeClockSettingsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new TimeClockSettingsScreen(parent); });
    registry.add(QStringLiteral("TimeClockReportScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new TimeClockReportScreen(parent); });
    // Without a `token` in the query the kiosk screen is still made, with an empty string as its
    // token.
    registry.add(QStringLiteral("TimeClockKioskScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new TimeClockKioskScreen(r.state.queryOr(QStringLiteral("token"), QString()), parent);
    });
}

} // namespace oravela
