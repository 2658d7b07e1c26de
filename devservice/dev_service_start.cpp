/*
 * Starts listening before it registers the routes, and registers none when the port cannot be
 * opened.
 */
#include "dev_service_start.h"

#include "dev_context.h"
#include "fake_service.h"
#include "routes/routes.h"

namespace oravela::dev {

bool startDevService(DevContext& context, quint16 port)
{
    if (!context.server().start(port))
        return false;
    registerAllRoutes(context);
    return true;
}

} // namespace oravela::dev
