#include "features/patient_record/widgets/record_line_chart.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

namespace oravela {

namespace {

// QtCharts keeps the colours it was given, so they are handed in again after a theme switch.
void paintRecordChart(QChart* chart, const QList<RecordChartSeries>& series)
{
    const AppColorsExt& colors = appColors();
    chart->legend()->setLabelColor(colors.inkMuted);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(colors.inkMuted);
        axis->setGridLineColor(colors.borderSoft);
        axis->setLinePenColor(colors.borderSoft);
    }
    const QList<QAbstractSeries*> lines = chart->series();
    for (qsizetype index = 0; index < lines.size() && index < series.size(); ++index) {
        if (auto* line = qobject_cast<QLineSeries*>(lines.at(index)))
            line->setPen(QPen(colors.*(series.at(index).colour), 2.5));
    }
}

} // namespace

QWidget* makeRecordLineChart(const QStringList& labels, const QList<RecordChartSeries>& series, bool zeroAnchored,
    const QString& emptyText, int height, QWidget* parent)
{
    if (labels.isEmpty()) {
        auto* empty = new QLabel(emptyText, parent);
        empty->setObjectName(QStringLiteral("recordChartEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(height);
        empty->setProperty("textRole", QStringLiteral("muted"));
        return empty;
    }
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setVisible(series.size() > 1);
    chart->setPlotAreaBackgroundVisible(false);
    // A label every few points keeps long periods readable.
    auto* xAxis = new QCategoryAxis(chart);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const qsizetype every = std::max<qsizetype>(1, (labels.size() + 7) / 8);
    for (qsizetype index = 0; index < labels.size(); index += every)
        xAxis->append(labels.at(index), double(index));
    xAxis->setRange(-0.5, double(labels.size()) - 0.5);
    auto* yAxis = new QValueAxis(chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    double low = zeroAnchored ? 0 : std::numeric_limits<double>::max();
    double high = zeroAnchored ? 0 : std::numeric_limits<double>::lowest();
    for (const RecordChartSeries& one : series) {
        auto* line = new QLineSeries(chart);
        line->setName(one.label);
        line->setPointsVisible(true);
        for (int index = 0; index < one.values.size(); ++index) {
            line->append(index, one.values.at(index));
            low = std::min(low, one.values.at(index));
            high = std::max(high, one.values.at(index));
        }
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    const double pad = std::max((high - low) * 0.1, 1.0);
    yAxis->setRange(zeroAnchored ? 0 : std::floor(low - pad), std::ceil(high + pad));
    yAxis->setLabelFormat(high - low > 20 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    yAxis->applyNiceNumbers();
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("recordLineChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::transparent);
    view->setFixedHeight(height);
    paintRecordChart(chart, series);
    QObject::connect(&readProvider(appThemeProvider), &AppTheme::changed, view,
        [chart, series] { paintRecordChart(chart, series); });
    return view;
}

} // namespace oravela
