/*
 * Registers the two inbox pages by name, each with a factory that builds the screen under the
 * given parent; only the conversations page uses the request, for its `status` query and for `go`,
 * which navigating receives with the new screen.
 */
#include "features/atendimento/atendimento_screens.h"

#include "core/screens/screen_registry.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/screens/atendimento_metricas_screen.h"

namespace oravela {

void registerAtendimentoScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AtendimentoConversasScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new AtendimentoConversasScreen(r.state.query(QStringLiteral("status")), parent), r.go);
    });
    registry.add(QStringLiteral("AtendimentoMetricasScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new AtendimentoMetricasScreen(parent); });
}

} // namespace oravela
