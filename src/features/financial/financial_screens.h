#pragma once

namespace oravela {

class ScreenRegistry;

// "FinancialScreen" ("/financeiro").
void registerFinancialScreens(ScreenRegistry& registry);

} // namespace oravela
