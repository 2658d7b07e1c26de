// Part of data/charts.so: the financial dashboard's charts on QtCharts (analytics_chart_views.h).

#include "core/theme/app_colors.h"
#include "features/financial/widgets/analytics_chart_views.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

QChartView* analyticsChartView(QChart* chart, int height, QWidget* parent)
{
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setVisible(false);
    // No animation: every redraw makes the charts anew, and the export takes their picture at once.
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    // The application's sheet clears its background: a sheet of its own would style it, and its scroll bars,
    // all over again, at every drawing of the dashboard.
    view->setProperty("transparentChart", true);
    return view;
}

// A point's dot: 3 across its radius in the line's colour, in a ring of 1.5 in the card's colour.
constexpr qreal analyticsDotSize = 9;

QImage analyticsDot(const QColor& color)
{
    constexpr int scale = 4;
    QImage dot(int(analyticsDotSize) * scale, int(analyticsDotSize) * scale, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().surface);
    painter.drawEllipse(QRectF(dot.rect()));
    painter.setBrush(color);
    const qreal ring = 1.5 * scale;
    painter.drawEllipse(QRectF(dot.rect()).adjusted(ring, ring, -ring, -ring));
    return dot;
}

// Points of the curve between two values: fewer where there are many values, whose curves are short.
int analyticsCurveSteps(qsizetype values)
{
    return int(std::clamp<qsizetype>(480 / std::max<qsizetype>(values, 1), 1, 8));
}

// Dots only on the values themselves, not on the curve's points between them.
QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> analyticsDotsOnValues(int points, int steps)
{
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> hidden;
    for (int i = 0; i < points; ++i) {
        if (i % steps != 0)
            hidden.insert(i, { { QXYSeries::PointConfiguration::Visibility, false } });
    }
    return hidden;
}

// A chart's tooltip, one item a line. The tooltip's label is plain text like every label, so the names the
// service gave are handed over as they are (escaped markup would show its tags).
void analyticsShowLineTip(const QStringList& items)
{
    if (items.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), items.join(u'\n'));
}

// The left axis: one compact label at every interval, horizontal grid lines only.
QCategoryAxis* analyticsYAxis(QChart* chart, const AnalyticsAxis& axis, bool money)
{
    auto* y = new QCategoryAxis(chart);
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int steps = axis.interval > 0 ? int(std::lround((axis.max - axis.min) / axis.interval)) : 0;
    for (int i = 0; i <= steps && i <= 200; ++i) {
        const double value = axis.min + i * axis.interval;
        y->append(analyticsAxisText(money, value), value);
    }
    y->setRange(axis.min, axis.max);
    y->setLineVisible(false);
    y->setGridLineColor(appColors().border);
    y->setLabelsColor(appColors().inkMuted);
    return y;
}

// A name under a bar group: at most two lines of `width`, the second cut with "…"; written as text, since the
// toolkit reads axis labels as markup.
QString analyticsGroupName(const QFont& font, const QString& name, int width)
{
    if (name.isEmpty())
        return name;
    QTextLayout layout(name, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    layout.endLayout();
    const QString head = name.mid(first.textStart(), first.textLength()).trimmed();
    if (!second.isValid())
        return head.toHtmlEscaped();
    const QFontMetrics metrics(font);
    const QString tail = metrics.elidedText(name.mid(second.textStart()).trimmed(), Qt::ElideRight, width);
    return head.toHtmlEscaped() + QStringLiteral("<br>") + tail.toHtmlEscaped();
}

// Runs the chart's click action when a press ends anywhere on the plot, on a line or between them.
class AnalyticsPlotTap : public QObject
{
public:
    AnalyticsPlotTap(QChartView* view, std::function<void()> tap)
        : QObject(view)
        , m_view(view)
        , m_tap(std::move(tap))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton
                && m_view->chart()->plotArea().contains(m_view->mapToScene(mouse->position().toPoint())))
                m_tap();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QChartView* m_view;
    std::function<void()> m_tap;
};

// The bottom labels every `interval` positions.
void labelBottomAxis(QCategoryAxis* x, const QStringList& labels, int interval)
{
    for (const QString& shown : x->categoriesLabels())
        x->remove(shown);
    for (int i = 0; i < labels.size(); ++i) {
        if (const std::optional<QString> label = analyticsBottomLabel(labels, i, interval))
            x->append(*label, double(i));
    }
    x->setProperty("labelInterval", interval);
}

// The bottom axis shows labels only; both axes go on the chart and hold every series.
void analyticsAttachAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const QList<QAbstractSeries*>& series)
{
    x->setGridLineVisible(false);
    x->setLineVisible(false);
    x->setLabelsColor(appColors().inkMuted);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* one : series) {
        one->attachAxis(x);
        one->attachAxis(y);
    }
}

QWidget* analyticsLinesView(const AnalyticsLineData& data, int height, QWidget* parent)
{
    auto* chart = new QChart;
    const int count = int(data.labels.size());
    QList<QXYSeries*> drawn;
    for (const AnalyticsDrawnLine& line : data.lines) {
        const QList<double>& values = line.previous ? line.series.previousValues : line.series.values;
        // A curve of its own: the toolkit's spline swings past the points (below zero between two zeros).
        auto* series = new QLineSeries(chart);
        series->setName(line.series.label);
        QColor color = line.series.color;
        if (line.previous)
            color.setAlphaF(0.55);
        QPen pen(color, line.previous ? 2.0 : 2.5);
        if (line.previous || line.series.dashed)
            pen.setDashPattern({ 6 / pen.widthF(), 4 / pen.widthF() });
        series->setPen(pen);
        const qsizetype points = std::min<qsizetype>(values.size(), count);
        const int steps = analyticsCurveSteps(points);
        series->append(analyticsCurvePoints(values.first(points), steps));
        const bool dotted = !line.previous && points <= 40;
        series->setPointsVisible(dotted);
        if (dotted) {
            series->setMarkerSize(analyticsDotSize);
            series->setLightMarker(analyticsDot(line.series.color));
            series->setPointsConfiguration(analyticsDotsOnValues(series->count(), steps));
        }
        chart->addSeries(series);
        drawn.append(series);
    }
    auto* x = new QCategoryAxis(chart);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labelBottomAxis(x, data.labels, analyticsLabelInterval(count));
    x->setRange(0, std::max(0, count - 1));
    // The labels spread out as far as the plot's width needs, so none is cut short with "…".
    QObject::connect(chart, &QChart::plotAreaChanged, x, [x, labels = data.labels](const QRectF& plot) {
        const QFontMetrics metrics(x->labelsFont());
        int widest = 0;
        for (const QString& label : labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        const int interval = analyticsLabelIntervalFor(labels.size(), widest + 12, int(plot.width()));
        if (interval != x->property("labelInterval").toInt())
            labelBottomAxis(x, labels, interval);
    });
    analyticsAttachAxes(chart, x, analyticsYAxis(chart, data.axis, data.money), chart->series());
    // Every line's value at the x under the pointer makes one tooltip.
    for (QXYSeries* series : drawn) {
        QObject::connect(series, &QXYSeries::hovered, series, [data](const QPointF& point, bool entered) {
            if (!entered) {
                QToolTip::hideText();
                return;
            }
            const int at = int(std::lround(point.x()));
            QList<AnalyticsTouchedPoint> touched;
            for (int line = 0; line < data.lines.size(); ++line) {
                const AnalyticsDrawnLine& one = data.lines.at(line);
                const QList<double>& values = one.previous ? one.series.previousValues : one.series.values;
                if (at >= 0 && at < values.size() && at < data.labels.size())
                    touched.append({ line, double(at), values.at(at) });
            }
            QStringList shown = analyticsTooltipItems(touched, data.lines, data.labels);
            shown.removeAll(QString());
            analyticsShowLineTip(shown);
        });
    }
    QChartView* view = analyticsChartView(chart, height, parent);
    view->setObjectName(QStringLiteral("analyticsLineChart"));
    if (data.onTap) {
        view->setCursor(Qt::PointingHandCursor);
        new AnalyticsPlotTap(view, data.onTap);
    }
    return view;
}

QWidget* analyticsBarsView(const AnalyticsBarsData& data, int height, QWidget* parent)
{
    auto* chart = new QChart;
    auto* series = new QBarSeries(chart);
    auto* first = new QBarSet(data.firstName, series);
    auto* second = new QBarSet(data.secondName, series);
    first->setColor(data.firstColor);
    first->setBorderColor(data.firstColor);
    second->setColor(data.secondColor);
    second->setBorderColor(data.secondColor);
    for (const AnalyticsBarGroup& group : data.groups) {
        first->append(group.first);
        second->append(group.second);
    }
    series->append(first);
    series->append(second);
    series->setBarWidth(std::min(0.8, 0.2 * std::max<qsizetype>(1, 8 / std::max<qsizetype>(1, data.groups.size()))));
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis(chart);
    analyticsAttachAxes(chart, x, analyticsYAxis(chart, data.axis, data.money), { series });
    // Named once on the chart, in the font its theme gave the labels.
    QStringList names;
    for (const AnalyticsBarGroup& group : data.groups)
        names.append(
            data.elideNames ? analyticsGroupName(x->labelsFont(), group.name, 70) : group.name.toHtmlEscaped());
    x->setCategories(names);
    QObject::connect(series, &QBarSeries::hovered, series, [data, first](bool status, int index, QBarSet* set) {
        if (!status || index < 0 || index >= data.groups.size()) {
            QToolTip::hideText();
            return;
        }
        const AnalyticsBarGroup& group = data.groups.at(index);
        const bool isFirst = set == first;
        analyticsShowLineTip({ group.name + u'\n' + (isFirst ? data.firstName : data.secondName) + QStringLiteral(": ")
            + analyticsValueText(data.money, isFirst ? group.first : group.second) });
    });
    if (data.onTap) {
        QObject::connect(series, &QBarSeries::clicked, series, [tap = data.onTap](int index, QBarSet*) { tap(index); });
    }
    QChartView* view = analyticsChartView(chart, height, parent);
    view->setObjectName(QStringLiteral("analyticsBarChart"));
    return view;
}

QWidget* analyticsRingView(const AnalyticsRingData& data, int size, QWidget* parent)
{
    auto* chart = new QChart;
    auto* series = new QPieSeries(chart);
    series->setHoleSize(38.0 / 85.0);
    series->setPieSize(1.0);
    for (qsizetype i = 0; i < data.values.size(); ++i) {
        auto* slice = series->append(data.titles.value(i), data.values.at(i));
        slice->setColor(data.colors.value(i));
        slice->setBorderColor(appColors().surface);
        slice->setBorderWidth(1);
        if (!data.titles.value(i).isEmpty()) {
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelInsideNormal);
            slice->setLabelColor(Qt::white);
            QFont font = slice->labelFont();
            font.setPixelSize(11);
            font.setWeight(QFont::Bold);
            slice->setLabelFont(font);
        }
    }
    chart->addSeries(series);
    QChartView* view = analyticsChartView(chart, size, parent);
    view->setObjectName(QStringLiteral("analyticsRingChart"));
    view->setFixedWidth(size);
    return view;
}

const AnalyticsChartViews analyticsChartViewsOnQtCharts { analyticsLinesView, analyticsBarsView, analyticsRingView };

} // namespace

} // namespace oravela

extern "C" Q_DECL_EXPORT const oravela::AnalyticsChartViews* oravelaAnalyticsChartViews()
{
    return &oravela::analyticsChartViewsOnQtCharts;
}
