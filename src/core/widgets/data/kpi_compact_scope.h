#pragma once

class QWidget;

namespace oravela {

// Makes every KpiCard inside an area compact (dense dashboards and side panels).
struct KpiCompactScope
{
    static void mark(QWidget* area);
    // True when the widget lies inside a marked area.
    static bool of(const QWidget* widget);
};

} // namespace oravela
