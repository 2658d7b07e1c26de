/*
 * Answers what the stock page may offer by asking the shared permission helpers about the user
 * held by the auth provider. Nothing is cached, so a changed session counts from the next call.
 */
#include "features/stock/models/stock_rights.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"

namespace oravela {

bool stockCanWrite() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("stock.write")); }

bool stockCanEditResource(const QString& resource)
{
    const UserMap user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("stock"), QStringLiteral("update"))
        || canTenantAction(user, QStringLiteral("stock.") + resource, QStringLiteral("update"));
}

// Either resource's right is enough, and so is the wider update right on "stock", which both calls
// accept.
bool stockCanEditCost()
{
    return stockCanEditResource(QStringLiteral("items")) || stockCanEditResource(QStringLiteral("lots"));
}

bool stockCanMarkRequested()
{
    const UserMap user = readProvider(authProvider).user();
    return stockCanWrite() || canTenantAction(user, QStringLiteral("stock.items"), QStringLiteral("update"))
        || canTenantAction(user, QStringLiteral("stock.movements"), QStringLiteral("create"));
}

bool stockCanDelete() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("stock.delete")); }

} // namespace oravela
