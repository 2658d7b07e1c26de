#pragma once

#include "core/json/json_read.h"
#include "features/patient_record/widgets/record_line_chart.h"

class QWidget;

namespace oravela {

// The record's chart views, built on QtCharts in data/charts.so (record_chart_views_qtcharts.cpp), so that
// module loads only when a chart is first drawn. Both take the theme's colours again when it changes.
struct RecordChartViews
{
    // Lines of values over the labelled points (named "recordLineChart").
    QWidget* (*lines)(const QStringList& labels, const QList<RecordChartSeries>& series, bool zeroAnchored, int height,
        QWidget* parent);
    // A child's measurements of `indicator` over the reference curves (named "patientGrowthChartView"); a
    // hovered point tells its measurement.
    QWidget* (*growth)(const JsonList& points, const JsonList& curves, const QString& indicator, QWidget* parent);
};

inline constexpr char recordChartViewsEntryName[] = "oravelaRecordChartViews";

// Null when data/charts.so cannot be loaded.
const RecordChartViews* recordChartViews();
// What stands in a chart's place when it cannot be drawn.
QWidget* makeRecordChartPlaceholder(const QString& text, int height, QWidget* parent);

} // namespace oravela
