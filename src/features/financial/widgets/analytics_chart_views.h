#pragma once

#include "features/financial/models/analytics_chart_rules.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

namespace oravela {

// What a line chart draws: the x labels, the lines (current ones first), the y axis and the click action.
struct AnalyticsLineData
{
    QStringList labels;
    QList<AnalyticsDrawnLine> lines;
    AnalyticsAxis axis;
    bool money = false;
    std::function<void()> onTap {};
};

// A group of two bars over one name.
struct AnalyticsBarGroup
{
    QString name;
    double first = 0;
    double second = 0;
};

struct AnalyticsBarsData
{
    QList<AnalyticsBarGroup> groups;
    AnalyticsAxis axis;
    bool money = false;
    QColor firstColor;
    QColor secondColor;
    // The tooltip's names of the two bars ("Atual"/"Anterior", "Receita"/"Despesa").
    QString firstName;
    QString secondName;
    // Names under the groups are elided to two lines of 70 px.
    bool elideNames = true;
    std::function<void(int group)> onTap {};
};

struct AnalyticsRingData
{
    QList<double> values;
    QList<QColor> colors;
    // The share written on each slice, empty for none.
    QStringList titles;
};

// The analytics charts, built on QtCharts in data/charts.so (analytics_chart_views_qtcharts.cpp), so that
// module loads only when the dashboard first draws a chart.
struct AnalyticsChartViews
{
    QWidget* (*lines)(const AnalyticsLineData& data, int height, QWidget* parent);
    QWidget* (*bars)(const AnalyticsBarsData& data, int height, QWidget* parent);
    QWidget* (*ring)(const AnalyticsRingData& data, int size, QWidget* parent);
};

inline constexpr char analyticsChartViewsEntryName[] = "oravelaAnalyticsChartViews";

// Null when data/charts.so cannot be loaded.
const AnalyticsChartViews* analyticsChartViews();

} // namespace oravela
