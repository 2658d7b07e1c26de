#pragma once

namespace oravela::dev {

class DevContext;

// One function per area; each loads the area's demo data and generic routes (DevContext::loadArea), then
// registers the endpoints that have behaviour of their own.
void registerAuthRoutes(DevContext& context);
void registerPlatformRoutes(DevContext& context);
void registerSettingsRoutes(DevContext& context);
void registerAccountRoutes(DevContext& context);
void registerClinicalRoutes(DevContext& context);
void registerAgendaRoutes(DevContext& context);

inline void registerAllRoutes(DevContext& context)
{
    registerAuthRoutes(context);
    registerPlatformRoutes(context);
    registerSettingsRoutes(context);
    registerAccountRoutes(context);
    registerClinicalRoutes(context);
    registerAgendaRoutes(context);
}

} // namespace oravela::dev
