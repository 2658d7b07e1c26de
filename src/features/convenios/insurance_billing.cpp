/*
 * Keeps the permission check apart from building the tab: creating it checks nothing, so the
 * caller asks first.
 */
#include "features/convenios/insurance_billing.h"

#include "features/convenios/widgets/insurance_billing_tab.h"

namespace oravela {

bool canSeeInsuranceBilling(const UserMap& user)
{
    return canTenantAction(user, QStringLiteral("financial"), QStringLiteral("read"));
}

QWidget* createInsuranceBillingTab(QWidget* parent) { return new InsuranceBillingTab(parent); }

} // namespace oravela
