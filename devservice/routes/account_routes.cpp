#include "routes/routes.h"

#include "dev_context.h"

namespace oravela::dev {

void registerAccountRoutes(DevContext& context)
{
    Q_UNUSED(context);
}

} // namespace oravela::dev
