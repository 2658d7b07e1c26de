/*
 * Decides whether a chip is active: five paths have rules of their own, tried first, and other
 * chips match on their base route.
 */
#include "core/navigation/module_sub_nav_rules.h"

namespace oravela {

bool isSubNavItemSelected(const AppNavItem& item, const QString& location)
{
    // Exact, because a prefix test would also light this chip on "/crm/funil".
    if (item.path == u"/crm")
        return location == u"/crm";
    if (item.path == u"/crm/funil")
        return location.startsWith(u"/crm/funil");
    if (item.path == u"/crm/dashboard")
        return location.startsWith(u"/crm/dashboard");
    if (item.path == u"/atendimento/conversas")
        return location.startsWith(u"/atendimento/conversas") || location == u"/atendimento";
    if (item.path == u"/ponto")
        return location == u"/ponto";
    const QString& base = item.base();
    return location == base || location.startsWith(base + u'/');
}

} // namespace oravela
