#pragma once

#include "core/theme/app_colors.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace oravela {

struct RecordChartSeries
{
    QString label;
    AppThemeColor colour;
    QList<double> values;
};

// A line chart of values over labelled points (dates), or `emptyText` when there is nothing to draw.
// `zeroAnchored` keeps zero on the value axis. The chart takes the theme's colours again when it changes.
QWidget* makeRecordLineChart(const QStringList& labels, const QList<RecordChartSeries>& series, bool zeroAnchored,
    const QString& emptyText, int height, QWidget* parent);

} // namespace oravela
