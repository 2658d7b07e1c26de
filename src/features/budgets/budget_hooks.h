#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// What the budget editors take from features they cannot reach on their own; given by the application.
struct BudgetHooks
{
    // The procedures catalogue, to be shown over an item's procedure select; without it no manage entry.
    std::function<QWidget*()> proceduresManageContent {};
};

extern const Provider<BudgetHooks> budgetHooksProvider;

} // namespace oravela
