#pragma once

namespace oravela {

class ScreenRegistry;

// The inbox's pages: "AtendimentoConversasScreen" (with the address's `status`) and "AtendimentoMetricasScreen".
void registerAtendimentoScreens(ScreenRegistry& registry);

} // namespace oravela
