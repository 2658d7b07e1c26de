#include "routes/routes.h"

#include "dev_context.h"

namespace oravela::dev {

void registerSettingsRoutes(DevContext& context)
{
    Q_UNUSED(context);
}

} // namespace oravela::dev
