#include "features/patient_record/widgets/patient_growth_chart.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/patient_record/models/growth_chart_model.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QSplineSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace oravela {

namespace {

QLabel* growthCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
}

QValueAxis* growthAxis(double min, double max, const QString& title, QChart* chart)
{
    auto* axis = new QValueAxis(chart);
    axis->setRange(min, max);
    axis->setTitleText(title);
    axis->setLabelsColor(appColors().inkMuted);
    axis->setTitleBrush(appColors().inkMuted);
    axis->setGridLineColor(appColors().borderSoft);
    axis->setLinePenColor(Qt::transparent);
    return axis;
}

} // namespace

PatientGrowthChart::PatientGrowthChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientGrowthChart"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_top = new QWidget(this);
    m_column->addWidget(m_top);
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("patientGrowthChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFixedHeight(240);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::transparent);
    m_column->addWidget(m_view);
    // QtCharts keeps the colours it was built with: a theme switch draws the chart again.
    connect(&readProvider(appThemeProvider), &AppTheme::changed, this, [this] {
        if (!m_growth.isEmpty())
            drawChart();
    });
}

void PatientGrowthChart::setGrowth(const QJsonObject& growth)
{
    m_growth = growth;
    if (m_indicator.isEmpty())
        m_indicator = initialGrowthIndicator(growth);
    redraw();
}

void PatientGrowthChart::setIndicator(const QString& indicator)
{
    m_indicator = indicator;
    redraw();
}

void PatientGrowthChart::redraw()
{
    delete m_top;
    m_top = new QWidget(this);
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    QList<AppSegmentedItem> choices;
    for (const GrowthIndicator& indicator : growthIndicators()) {
        if (growthPoints(m_growth, indicator.key).isEmpty())
            continue;
        const QString key = indicator.key;
        choices.append({ indicator.label, key == m_indicator, [this, key] { setIndicator(key); }, std::nullopt });
    }
    if (choices.size() >= 2)
        top->addWidget(new AppSegmentedBar(choices, m_top));
    const JsonList points = growthPoints(m_growth, m_indicator);
    const JsonList curves = growthCurves(m_growth, m_indicator);
    if (!points.isEmpty()) {
        auto* summary = new QLabel(growthSummary(m_indicator, points.last()), m_top);
        summary->setObjectName(QStringLiteral("growthSummary"));
        top->addWidget(summary);
    }
    if (curves.isEmpty())
        top->addWidget(
            growthCaption(QStringLiteral("Informe o sexo na ficha do paciente para ver os percentis da OMS."), m_top));
    m_column->insertWidget(0, m_top);
    m_top->show();
    drawChart();
    while (m_column->count() > 2) {
        QLayoutItem* item = m_column->takeAt(2);
        delete item->widget();
        delete item;
    }
    m_column->addWidget(growthCaption(curves.isEmpty()
            ? growthIndicator(m_indicator).unit + QStringLiteral(" por idade")
            : QStringLiteral("Linha cinza: mediana (P50). Tracejadas: P3, P15, P85 e P97 da OMS (2006 até 5 anos, 2007 "
                             "de 5 a 19). Com pontos, a criança."),
        this));
}

void PatientGrowthChart::drawChart()
{
    const JsonList points = growthPoints(m_growth, m_indicator);
    const JsonList curves = growthCurves(m_growth, m_indicator);
    const GrowthAxes axes = growthAxes(points, curves);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    const double scale = axes.inYears ? 12.0 : 1.0;
    auto* xAxis = growthAxis(axes.minX / scale, axes.maxX / scale,
        axes.inYears ? QStringLiteral("idade (anos)") : QStringLiteral("idade (meses)"), chart);
    xAxis->setTickType(QValueAxis::TicksDynamic);
    xAxis->setTickAnchor(axes.minX / scale);
    xAxis->setTickInterval(axes.labelStep / scale);
    xAxis->setLabelFormat(QStringLiteral("%d"));
    auto* yAxis = growthAxis(axes.minY, axes.maxY, QString(), chart);
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    const auto attach = [chart, xAxis, yAxis](QXYSeries* series) {
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    };
    for (const char* column : { "p3", "p15", "p50", "p85", "p97" }) {
        if (curves.isEmpty())
            break;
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
            if (month >= axes.minX && month <= axes.maxX)
                line->append(month / scale, row.value(QLatin1String(column)).toDouble());
        }
        attach(line);
    }
    auto* child = new QLineSeries(chart);
    child->setObjectName(QStringLiteral("growthChildLine"));
    child->setPen(QPen(appColors().sage600, 3));
    child->setPointsVisible(true);
    for (const QJsonObject& point : points)
        child->append(point.value(u"age_months").toDouble() / scale, point.value(u"value").toDouble());
    attach(child);
    const QString indicator = m_indicator;
    connect(child, &QLineSeries::hovered, this, [this, points, indicator, scale](const QPointF& at, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        // The measurement nearest to the pointer along the age axis.
        const auto nearest = std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
            return std::abs(a.value(u"age_months").toDouble() / scale - at.x())
                < std::abs(b.value(u"age_months").toDouble() / scale - at.x());
        });
        if (nearest != points.end())
            QToolTip::showText(
                QCursor::pos(), growthSummary(indicator, *nearest).mid(QStringLiteral("Último: ").size()), this);
    });
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

} // namespace oravela

#include "moc_patient_growth_chart.cpp"
