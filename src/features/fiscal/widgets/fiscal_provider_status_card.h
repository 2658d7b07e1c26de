#pragma once

#include "core/widgets/data/app_surface_card.h"
#include "features/fiscal/models/fiscal_status.h"

namespace oravela {

// Sums up whether the clinic (or the selected emitter) can issue: the readiness, the setup steps done, the
// certificate and the national issuer's test environment. Shows only; it calls nothing.
class FiscalProviderStatusCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    explicit FiscalProviderStatusCard(const FiscalStatus& status, QWidget* parent = nullptr);
};

} // namespace oravela
