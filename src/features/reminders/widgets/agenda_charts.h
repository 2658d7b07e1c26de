#pragma once

#include "features/reminders/models/agenda_report_figures.h"

#include <QColor>
#include <QList>

class QWidget;

namespace oravela {

// The report's seven chart colours, in order.
QList<QColor> agendaSeriesColors();
// One colour per series: the average in red, the others through the palette.
QList<QColor> agendaLineColors(const QStringList& names, const QString& averageName);

// Series over labelled points (220 px), the average dashed, with a legend from two series; "Sem dados no
// período escolhido." when nothing has a value.
QWidget* makeAgendaLineChart(const AgendaChartLines& data, const QString& averageName, QWidget* parent);
// A donut of counted entries with a legend of counts and percentages, or its empty text.
QWidget* makeAgendaPieChart(
    const QList<AgendaChartEntry>& entries, const QString& caption, const QString& emptyText, QWidget* parent);
// The percentage shown for one slice (a half goes up).
int agendaSharePercent(int count, int total);

} // namespace oravela
