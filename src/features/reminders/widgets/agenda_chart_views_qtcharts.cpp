// Part of data/charts.so: the agenda report's charts on QtCharts (agenda_chart_views.h).

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/reminders/widgets/agenda_chart_views.h"
#include "features/reminders/widgets/agenda_charts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QPieSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// The common shell of both charts: transparent, without margins, and without the built-in legend,
// as the legends are separate widgets made in agenda_charts.cpp. The returned view owns the chart.
QChartView* agendaChartView(QChart* chart, int height, QWidget* parent)
{
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setVisible(false);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    return view;
}

// Call it after the series are in the chart, since it attaches the axes to those it finds there.
// It needs at least one point, because the clamp below has no valid range for zero, and a label
// for each point.
void addAgendaChartAxes(QChart* chart, qsizetype points, const QStringList& labels, double top)
{
    auto* xAxis = new QCategoryAxis(chart);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Rounds points / 6 up, so at most six labels are written: 30 points give a step of 5 and
    // labels at 0, 5, 10, 15, 20 and 25, while 7 points give a step of 2 and four labels.
    const qsizetype step = std::clamp<qsizetype>((points + 5) / 6, 1, points);
    for (qsizetype i = 0; i < points; i += step)
        xAxis->append(labels.at(i), double(i));
    // A single point would give a range from 0 to 0, so the axis is at least 1 wide.
    xAxis->setRange(0, std::max<double>(1, double(points - 1)));
    xAxis->setGridLineVisible(false);
    auto* yAxis = new QValueAxis(chart);
    // Leaves 15% free above the highest value: a top of 10 gives 11.5, and the ticks then stand
    // every 3, at 0, 3, 6 and 9. With only zeros the axis runs from 0 to 1.
    const double upper = top > 0 ? top * 1.15 : 1;
    yAxis->setRange(0, upper);
    // Ticks from 0 in whole steps: a label written as an integer stands at that value, never at 2.875.
    yAxis->setTickType(QValueAxis::TicksDynamic);
    yAxis->setTickAnchor(0);
    yAxis->setTickInterval(std::max(1.0, std::ceil(upper / 4)));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // An axis can be attached to a series only once both belong to the same chart, so this follows
    // the two addAxis() calls.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(appColors().inkMuted);
        axis->setGridLineColor(withOpacity(appColors().border, 0.4));
        axis->setLineVisible(false);
    }
}

QWidget* agendaLinesView(
    const AgendaChartLines& data, const QList<QColor>& colors, const QString& averageName, int height, QWidget* parent)
{
    auto* chart = new QChart;
    double top = 0;
    for (qsizetype s = 0; s < data.lines.size(); ++s) {
        const QString& name = data.lines.at(s).first;
        auto* series = new QLineSeries(chart);
        series->setName(name);
        // value() yields a default colour instead of failing if there are fewer colours than
        // lines.
        QPen pen(colors.value(s), 2);
        // The average is recognised by its name alone. Dash lengths count in pen widths, so 3 and
        // 2 at width 2 draw 6 px and skip 4.
        if (name == averageName)
            pen.setDashPattern({ 3, 2 });
        series->setPen(pen);
        series->setPointsVisible(data.labels.size() < 32);
        const auto& values = data.lines.at(s).second;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // A missing value adds no point, but the next one keeps its own index: 4, nothing, 6
            // becomes (0, 4) and (2, 6), joined by a straight line.
            if (values.at(i)) {
                series->append(double(i), *values.at(i));
                top = std::max(top, *values.at(i));
            }
        }
        chart->addSeries(series);
        // The name and unit are copied because `data` belongs to the caller and is not kept until
        // the mouse moves over the line.
        QObject::connect(
            series, &QLineSeries::hovered, series, [name, unit = data.unit](const QPointF& point, bool entered) {
                if (entered)
                    QToolTip::showText(QCursor::pos(), agendaLineTooltip(name, point.y(), unit));
                else
                    QToolTip::hideText();
            });
    }
    addAgendaChartAxes(chart, data.labels.size(), data.labels, top);
    return agendaChartView(chart, height, parent);
}

QWidget* agendaDonutView(
    const QList<AgendaChartEntry>& entries, const QList<QColor>& colors, int total, int size, QWidget* parent)
{
    auto* chart = new QChart;
    auto* series = new QPieSeries(chart);
    // Slices 52 px deep around a hole of 44 px radius, in the donut's box.
    const qreal outer = 44.0 + 52.0;
    // In a 200 px box the pie takes 192 / 200 = 0.96 and the hole 88 / 200 = 0.44. The limit of 1
    // matters for boxes smaller than 192 px.
    series->setPieSize(std::min(1.0, 2 * outer / size));
    // Both sizes are shares of the box, not of each other.
    series->setHoleSize(std::min(1.0, 2 * 44.0 / size));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const AgendaChartEntry& entry = entries.at(i);
        auto* slice = series->append(QStringLiteral("%1%").arg(agendaSharePercent(entry.count, total)), entry.count);
        slice->setColor(colors.value(i));
        slice->setBorderColor(appColors().surface);
        slice->setBorderWidth(2);
        // The share is written on the slice itself, in white.
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelInsideNormal);
        slice->setLabelColor(Qt::white);
        QFont font = slice->labelFont();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        slice->setLabelFont(font);
    }
    chart->addSeries(series);
    auto* view = agendaChartView(chart, size, parent);
    view->setFixedWidth(size);
    return view;
}

// The order must match the fields of AgendaChartViews: lines first, then donut.
const AgendaChartViews agendaChartViewsOnQtCharts { agendaLinesView, agendaDonutView };

} // namespace

} // namespace oravela

// C linkage keeps the symbol's name plain, so it can be found by the text in
// agendaChartViewsEntryName; the two must stay equal.
extern "C" Q_DECL_EXPORT const oravela::AgendaChartViews* oravelaAgendaChartViews()
{
    return &oravela::agendaChartViewsOnQtCharts;
}
