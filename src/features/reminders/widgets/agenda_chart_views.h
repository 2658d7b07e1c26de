#pragma once

#include "features/reminders/models/agenda_report_figures.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QWidget;

namespace oravela {

// The report's chart views, built on QtCharts in data/charts.so (agenda_chart_views_qtcharts.cpp), so that
// module loads only when a report is first drawn.
struct AgendaChartViews
{
    // Lines over the labelled points, `colors` in the order of `data.lines`, the average dashed.
    QWidget* (*lines)(const AgendaChartLines& data, const QList<QColor>& colors, const QString& averageName, int height,
        QWidget* parent);
    // A donut of the entries, each with its colour and its share of `total` as its label.
    QWidget* (*donut)(
        const QList<AgendaChartEntry>& entries, const QList<QColor>& colors, int total, int size, QWidget* parent);
};

inline constexpr char agendaChartViewsEntryName[] = "oravelaAgendaChartViews";

// Null when data/charts.so cannot be loaded.
const AgendaChartViews* agendaChartViews();

} // namespace oravela
