#pragma once

#include "core/widgets/data/app_badge.h"

namespace oravela {

// A status shown as a pill (its own label, tone and icon).
class StatusBadge : public AppBadge
{
    Q_OBJECT

public:
    using AppBadge::AppBadge;
};

} // namespace oravela
