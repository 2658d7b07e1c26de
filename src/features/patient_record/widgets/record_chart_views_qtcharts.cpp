// Part of data/charts.so: the record's charts on QtCharts (record_chart_views.h).

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "features/patient_record/models/growth_chart_model.h"
#include "features/patient_record/widgets/record_chart_views.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QSplineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// QtCharts keeps the colours it was given, so they are handed in again after a theme switch.
void paintRecordChart(QChart* chart, const QList<RecordChartSeries>& series)
{
    // Lines and series are paired by position, so the chart's lines must have been added in the
    // order of `series`. If the counts differ, the extra ones on either side are left alone.
    const AppColorsExt& colors = appColors();
    chart->legend()->setLabelColor(colors.inkMuted);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(colors.inkMuted);
        axis->setGridLineColor(colors.borderSoft);
        axis->setLinePenColor(colors.borderSoft);
    }
    const QList<QAbstractSeries*> lines = chart->series();
    for (qsizetype index = 0; index < lines.size() && index < series.size(); ++index) {
        // `colour` is a pointer to a member of the colour set, not a colour, so the same series
        // gives the new shade once the theme has changed.
        if (auto* line = qobject_cast<QLineSeries*>(lines.at(index)))
            line->setPen(QPen(colors.*(series.at(index).colour), 2.5));
    }
}

QChartView* recordChartView(QChart* chart, const QString& name, int height, QWidget* parent)
{
    // The view takes ownership of the chart, so deleting the view frees the axes and lines too.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::transparent);
    view->setFixedHeight(height);
    return view;
}

QWidget* recordLinesView(
    const QStringList& labels, const QList<RecordChartSeries>& series, bool zeroAnchored, int height, QWidget* parent)
{
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    // One line needs no legend to tell it apart.
    chart->legend()->setVisible(series.size() > 1);
    chart->setPlotAreaBackgroundVisible(false);
    // A label every few points keeps long periods readable.
    auto* xAxis = new QCategoryAxis(chart);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Rounds up so that at most eight labels are drawn: 30 points give a step of 4 and labels at
    // 0, 4, up to 28, while 8 points or fewer are all labelled.
    const qsizetype every = std::max<qsizetype>(1, (labels.size() + 7) / 8);
    for (qsizetype index = 0; index < labels.size(); index += every)
        xAxis->append(labels.at(index), double(index));
    // Half a step is left free at both ends, so 5 points span -0.5 to 4.5 and a single point still
    // has a range with some width.
    xAxis->setRange(-0.5, double(labels.size()) - 0.5);
    auto* yAxis = new QValueAxis(chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Starting both ends at zero keeps zero inside the range. Otherwise they start at the opposite
    // extremes, so the first value replaces both.
    double low = zeroAnchored ? 0 : std::numeric_limits<double>::max();
    double high = zeroAnchored ? 0 : std::numeric_limits<double>::lowest();
    for (const RecordChartSeries& one : series) {
        auto* line = new QLineSeries(chart);
        line->setName(one.label);
        line->setPointsVisible(true);
        // A value's index is its x position, so values must stand in the order of the labels.
        for (int index = 0; index < one.values.size(); ++index) {
            line->append(index, one.values.at(index));
            low = std::min(low, one.values.at(index));
            high = std::max(high, one.values.at(index));
        }
        chart->addSeries(line);
        // A series can be attached to an axis only once both are in the chart.
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    // The margin is a tenth of the spread but at least 1, so a flat line still gets a range.
    // Values from 60 to 64 have a margin of 1 and an axis from 59 to 65; zero-anchored values up
    // to 200 have a margin of 20 and an axis from 0 to 220.
    const double pad = std::max((high - low) * 0.1, 1.0);
    yAxis->setRange(zeroAnchored ? 0 : std::floor(low - pad), std::ceil(high + pad));
    // A narrow spread gets a decimal, as whole numbers could give neighbouring ticks the same
    // label.
    yAxis->setLabelFormat(high - low > 20 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    // This rounds the range and ticks set above, so it has to follow setRange().
    yAxis->applyNiceNumbers();
    QChartView* view = recordChartView(chart, QStringLiteral("recordLineChart"), height, parent);
    // Painting reads the chart's axes and series, so it waits until they have been added.
    paintRecordChart(chart, series);
    // The view is the connection's context and owns the chart, so the captured chart pointer is
    // not used after the view is gone.
    QObject::connect(&readProvider(appThemeProvider), &AppTheme::changed, view,
        [chart, series] { paintRecordChart(chart, series); });
    return view;
}

QValueAxis* growthAxis(double min, double max, const QString& title, QChart* chart)
{
    // Colours are read once here; growth charts are rebuilt on a theme switch instead of being
    // repainted.
    auto* axis = new QValueAxis(chart);
    axis->setRange(min, max);
    axis->setTitleText(title);
    axis->setLabelsColor(appColors().inkMuted);
    axis->setTitleBrush(appColors().inkMuted);
    axis->setGridLineColor(appColors().borderSoft);
    axis->setLinePenColor(Qt::transparent);
    return axis;
}

void addGrowthCurves(QChart* chart, const JsonList& curves, const GrowthAxes& axes, double scale)
{
    // Each column of the curve rows becomes a line of its own. The median is solid and thicker,
    // the others dashed and fainter.
    for (const char* column : { "p3", "p15", "p50", "p85", "p97" }) {
        auto* line = new QSplineSeries(chart);
        const bool median = QLatin1String(column) == QLatin1String("p50");
        QColor colour = appColors().inkMuted;
        if (!median)
            colour.setAlphaF(0.55);
        QPen pen(colour, median ? 1.5 : 1.0);
        if (!median)
            pen.setDashPattern({ 4, 4 });
        line->setPen(pen);
        for (const QJsonObject& row : curves) {
            const double month = row.value(u"month").toDouble();
            // The axis limits are in months, so the month is tested before it is scaled. On an
            // axis in years, month 24 is drawn at 2.
            if (month >= axes.minX && month <= axes.maxX)
                line->append(month / scale, row.value(QLatin1String(column)).toDouble());
        }
        chart->addSeries(line);
    }
}

void showGrowthTooltip(
    const JsonList& points, const QString& indicator, double scale, const QPointF& at, QWidget* owner)
{
    // The measurement nearest to the pointer along the age axis.
    const auto nearest = std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
        // The pointer's x is in axis units, so ages are scaled before comparing: at 2.1 years, a
        // measurement at 24 months (2.0) wins over one at 30 (2.5). On a tie the earlier one in
        // the list is taken.
        return std::abs(a.value(u"age_months").toDouble() / scale - at.x())
            < std::abs(b.value(u"age_months").toDouble() / scale - at.x());
    });
    // An empty list shows no tooltip. The summary's opening words are cut by length alone, so
    // growthSummary() must keep starting with that exact prefix.
    if (nearest != points.end())
        QToolTip::showText(
            QCursor::pos(), growthSummary(indicator, *nearest).mid(QStringLiteral("Último: ").size()), owner);
}

QChart* growthChart(const JsonList& points, const JsonList& curves, const QString& indicator, QWidget* view)
{
    const GrowthAxes axes = growthAxes(points, curves);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    // Points, curves and limits all arrive in months, and everything put on the x axis is divided
    // by this. A limit of 60 months becomes 5 on an axis in years.
    const double scale = axes.inYears ? 12.0 : 1.0;
    auto* xAxis = growthAxis(axes.minX / scale, axes.maxX / scale,
        axes.inYears ? QStringLiteral("idade (anos)") : QStringLiteral("idade (meses)"), chart);
    xAxis->setTickType(QValueAxis::TicksDynamic);
    xAxis->setTickAnchor(axes.minX / scale);
    xAxis->setTickInterval(axes.labelStep / scale);
    xAxis->setLabelFormat(QStringLiteral("%d"));
    auto* yAxis = growthAxis(axes.minY, axes.maxY, QString(), chart);
    // Ticks on whole values from the whole lower end: a whole-number label then reads its tick exactly (an
    // even split of the range would round 6.25 to "6").
    yAxis->setTickType(QValueAxis::TicksDynamic);
    yAxis->setTickAnchor(axes.minY);
    // About five steps of whole size, never below 1: a range from 3 to 17 gives 14 / 5 = 2.8,
    // rounded up to 3, with ticks at 3, 6, 9, 12 and 15.
    yAxis->setTickInterval(std::max(1.0, std::ceil((axes.maxY - axes.minY) / 5.0)));
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    if (!curves.isEmpty())
        addGrowthCurves(chart, curves, axes, scale);
    // The child's line is added after the reference curves so that it is drawn over them.
    auto* child = new QLineSeries(chart);
    child->setObjectName(QStringLiteral("growthChildLine"));
    child->setPen(QPen(appColors().sage600, 3));
    child->setPointsVisible(true);
    for (const QJsonObject& point : points)
        child->append(point.value(u"age_months").toDouble() / scale, point.value(u"value").toDouble());
    chart->addSeries(child);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    // The handler keeps copies of the points and the indicator, since the hover comes long after
    // this function has returned.
    QObject::connect(child, &QLineSeries::hovered, view, [view, points, indicator, scale](const QPointF& at, bool on) {
        if (on)
            showGrowthTooltip(points, indicator, scale, at, view);
        else
            QToolTip::hideText();
    });
    return chart;
}

QWidget* recordGrowthView(const JsonList& points, const JsonList& curves, const QString& indicator, QWidget* parent)
{
    // The view starts with an empty chart only because it needs one; the first draw() replaces it.
    QChartView* view = recordChartView(new QChart, QStringLiteral("patientGrowthChartView"), 240, parent);
    const auto draw = [view, points, curves, indicator] {
        QChart* old = view->chart();
        // setChart() hands the previous chart back to the caller, so it is deleted here, after the
        // new one has taken its place.
        view->setChart(growthChart(points, curves, indicator, view));
        delete old;
    };
    draw();
    // QtCharts keeps the colours it was built with: a theme switch draws the chart again.
    QObject::connect(&readProvider(appThemeProvider), &AppTheme::changed, view, draw);
    return view;
}

// Filled by position: the order must follow the fields of RecordChartViews.
const RecordChartViews recordChartViewsOnQtCharts { recordLinesView, recordGrowthView };

} // namespace

} // namespace oravela

// C linkage keeps the exported name plain, so it must match recordChartViewsEntryName letter for
// letter. The table is static, and callers do not free it.
extern "C" Q_DECL_EXPORT const oravela::RecordChartViews* oravelaRecordChartViews()
{
    return &oravela::recordChartViewsOnQtCharts;
}
