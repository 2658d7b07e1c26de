#pragma once

namespace oravela {

class ScreenRegistry;

// "TimeClockPunchScreen" ("/ponto"), "TimeClockSettingsScreen" ("/ponto/configuracoes"),
// "TimeClockReportScreen" ("/ponto/relatorio") and the public
// "TimeClockKioskScreen" ("/ponto-kiosk", query `token`).
void registerTimeClockScreens(ScreenRegistry& registry);

} // namespace oravela
