#pragma once

#include "core/navigation/permissions.h"

class QWidget;

namespace oravela {

// Whether the signed-in user sees the financial page's "Convênios" (reading the financial module).
bool canSeeInsuranceBilling(const UserMap& user);
// That tab: guides, batches and the summary by insurer.
QWidget* createInsuranceBillingTab(QWidget* parent);

} // namespace oravela
