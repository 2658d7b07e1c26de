#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One named line of an analytics chart: reais for money lines, plain numbers otherwise, one value per x label.
struct AnalyticsSeries
{
    QString key;
    QString label;
    QList<double> values;
    QList<double> previousValues;
    QColor color;
    QString group;
    bool isMoney = false;
    bool dashed = false;
};

// A line as drawn: the current values of a series, or its previous period's.
struct AnalyticsDrawnLine
{
    bool previous = false;
    AnalyticsSeries series;
};

// The y axis: grid and label step, top and bottom.
struct AnalyticsAxis
{
    double interval = 0;
    double max = 0;
    double min = 0;
    bool operator==(const AnalyticsAxis&) const = default;
};

// A round grid step near x: a power of ten times 1, 2, 5 or 10 (1 for x ≤ 0).
double analyticsNiceStep(double x);
// An axis that hugs the values with a margin (at least one unit).
AnalyticsAxis analyticsFitAxis(double max, double min);
// An axis that holds zero and keeps the top value below the top line.
AnalyticsAxis analyticsAxis(double max, double min);

// Every series' current line, then (with `showPrevious`) the previous lines of those that have them.
QList<AnalyticsDrawnLine> analyticsDrawnLines(const QList<AnalyticsSeries>& series, bool showPrevious);
// The y axis of a line chart over all values, also those past the last label.
AnalyticsAxis analyticsLineAxis(const QList<AnalyticsSeries>& series, bool fromZero, bool showPrevious);
// Every how many x positions a bottom label stands (at most about nine labels).
int analyticsLabelInterval(qsizetype labelCount);
// The same, widened until labels `labelWidth` wide (gap included) fit side by side over `plotWidth` pixels.
int analyticsLabelIntervalFor(qsizetype labelCount, int labelWidth, int plotWidth);
// A curve through the values at x = 0, 1, …: `steps` points a segment (the values themselves at every `steps`-th),
// monotone between neighbours, so it never swings past either end of a segment.
QList<QPointF> analyticsCurvePoints(const QList<double>& values, int steps);
// The bottom label at `position`, or none (outside the labels, off the interval, the last one off it).
std::optional<QString> analyticsBottomLabel(const QStringList& labels, int position, int interval);

// A point under the pointer: the drawn line it belongs to and where it is.
struct AnalyticsTouchedPoint
{
    int line = 0;
    double x = 0;
    double y = 0;
};
// One text per touched point (empty: not shown): the five highest are listed, the first shown one carries
// the x label above it and "+N" for the hidden ones below it.
QStringList analyticsTooltipItems(
    const QList<AnalyticsTouchedPoint>& points, const QList<AnalyticsDrawnLine>& lines, const QStringList& labels);

// The exact text of a value: money as "R$ 1.234,50", else "1.234" or "2,5".
QString analyticsValueText(bool money, double value);
// The short axis text: "1,5 mil", "2 mi", "R$ 1,5 mil".
QString analyticsAxisText(bool money, double value);
// The pt_BR decimal text with at most three decimals.
QString analyticsDecimalText(double value);

// A pie slice's share as "30%", or none below 6 % or with nothing in the pie.
std::optional<QString> analyticsSliceTitle(double value, double total);

// The ten colours of lines and slices, by position modulo ten.
QColor analyticsPaletteColor(qsizetype index);

} // namespace oravela
