/*
 * Chooses between a line chart from the on-demand charts module and a centred text in its place.
 * makeRecordLineChart() looks up the module's function table through recordChartViews() and falls
 * back to the placeholder when there are no labels or no table.
 */
#include "features/patient_record/widgets/record_line_chart.h"

#include "core/desktop/on_demand_library.h"
#include "features/patient_record/widgets/record_chart_views.h"

#include <QLabel>

namespace oravela {

const RecordChartViews* recordChartViews()
{
    return onDemandTable<RecordChartViews>(QStringLiteral("charts.so"), recordChartViewsEntryName);
}

QWidget* makeRecordChartPlaceholder(const QString& text, int height, QWidget* parent)
{
    auto* empty = new QLabel(text, parent);
    empty->setObjectName(QStringLiteral("recordChartEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(height);
    empty->setProperty("textRole", QStringLiteral("muted"));
    return empty;
}

QWidget* makeRecordLineChart(const QStringList& labels, const QList<RecordChartSeries>& series, bool zeroAnchored,
    const QString& emptyText, int height, QWidget* parent)
{
    // Tested before the lookup, so an empty record does not load the charts module.
    if (labels.isEmpty())
        return makeRecordChartPlaceholder(emptyText, height, parent);
    const RecordChartViews* views = recordChartViews();
    // The table is null when the module cannot be loaded, so it is tested before its function is
    // called.
    if (!views)
        return makeRecordChartPlaceholder(QStringLiteral("Não foi possível mostrar o gráfico."), height, parent);
    return views->lines(labels, series, zeroAnchored, height, parent);
}

} // namespace oravela
