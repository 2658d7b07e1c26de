#pragma once

namespace oravela::dev {

class DevContext;

// One function per area; each registers its endpoints and seeds its demo data.
void registerAuthRoutes(DevContext& context);
void registerPlatformRoutes(DevContext& context);
void registerSettingsRoutes(DevContext& context);
void registerAccountRoutes(DevContext& context);
void registerClinicalRoutes(DevContext& context);
void registerAgendaRoutes(DevContext& context);
void registerShellRoutes(DevContext& context);
void registerBillingRoutes(DevContext& context);

inline void registerAllRoutes(DevContext& context)
{
    registerAuthRoutes(context);
    registerPlatformRoutes(context);
    registerSettingsRoutes(context);
    registerAccountRoutes(context);
    registerClinicalRoutes(context);
    registerAgendaRoutes(context);
    registerShellRoutes(context);
    registerBillingRoutes(context);
}

} // namespace oravela::dev
