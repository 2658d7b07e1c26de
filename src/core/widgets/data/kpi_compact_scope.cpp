#include "core/widgets/data/kpi_compact_scope.h"

#include <QWidget>

namespace oravela {

namespace {
constexpr const char* kProperty = "kpiCompactScope";
}

void KpiCompactScope::mark(QWidget* area) { area->setProperty(kProperty, true); }

bool KpiCompactScope::of(const QWidget* widget)
{
    // Only a marked area holds the property, set at run time: an ancestor without it is passed by without a
    // lookup by name, which reads every property its classes declare first.
    for (const QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (ancestor->dynamicPropertyNames().contains(kProperty) && ancestor->property(kProperty).toBool())
            return true;
    }
    return false;
}

} // namespace oravela
