#include "core/widgets/data/kpi_compact_scope.h"

#include <QWidget>

namespace oravela {

namespace {
constexpr const char* kProperty = "kpiCompactScope";
}

void KpiCompactScope::mark(QWidget* area) { area->setProperty(kProperty, true); }

bool KpiCompactScope::of(const QWidget* widget)
{
    for (const QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (ancestor->property(kProperty).toBool())
            return true;
    }
    return false;
}

} // namespace oravela
