#pragma once

namespace oravela {

class ScreenRegistry;

// "FiscalScreen" ("/fiscal").
void registerFiscalScreens(ScreenRegistry& registry);

} // namespace oravela
