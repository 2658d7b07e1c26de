/*
 * Draws one child's measurements for a single indicator in a column with three places: chooser and
 * summary on top, then the chart, then a caption. New data and a new choice both end in redraw,
 * which rebuilds all three from the stored growth object and indicator key, so those fields must
 * be set before it runs. The parts are placed by index, which makes the order of the steps in
 * redraw matter.
 */
#include "features/patient_record/widgets/patient_growth_chart.h"

#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "features/patient_record/models/growth_chart_model.h"
#include "features/patient_record/widgets/record_chart_views.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* growthCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("caption"));
    return label;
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
}

void PatientGrowthChart::setGrowth(const QJsonObject& growth)
{
    m_growth = growth;
    // The first data picks the starting indicator. Later data leaves it alone, even when it has no
    // points for that key; the summary is then left out.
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
    // Deleting the widget also takes it out of the column, so the chart and caption move up one
    // place until the new top goes in at 0.
    delete m_top;
    m_top = new QWidget(this);
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    QList<GrowthIndicator> measured;
    for (const GrowthIndicator& indicator : growthIndicators()) {
        if (!growthPoints(m_growth, indicator.key).isEmpty())
            measured.append(indicator);
    }
    // One measured indicator leaves nothing to choose, so there is no row; two give two chips.
    if (measured.size() >= 2) {
        auto* chips = new QWidget(m_top);
        chips->setObjectName(QStringLiteral("growthIndicatorChips"));
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const GrowthIndicator& indicator : measured) {
            auto* chip = new AppTabChip(indicator.label, indicator.key == m_indicator, std::nullopt, chips);
            chip->setDensity(AppTabChip::Density::compact);
            // The click needs its own copy of the key, since `indicator` refers into a list that
            // ends with this method.
            const QString key = indicator.key;
            connect(chip, &AppTabChip::clicked, this, [this, key] { setIndicator(key); });
            flow->addWidget(chip);
        }
        top->addWidget(chips);
    }
    const JsonList points = growthPoints(m_growth, m_indicator);
    const JsonList curves = growthCurves(m_growth, m_indicator);
    if (!points.isEmpty()) {
        auto* summary = new QLabel(growthSummary(m_indicator, points.last()), m_top);
        summary->setObjectName(QStringLiteral("growthSummary"));
        // The band is the service's text.
        summary->setTextFormat(Qt::PlainText);
        top->addWidget(summary);
    }
    if (curves.isEmpty())
        top->addWidget(
            growthCaption(QStringLiteral("Informe o sexo na ficha do paciente para ver os percentis da OMS."), m_top));
    m_column->insertWidget(0, m_top);
    m_top->show();
    drawChart();
    // Places 0 and 1 are the top and the chart, so what follows is the old caption. The first draw
    // counts 2 and skips the loop; a later one counts 3 and removes one item. takeAt gives up
    // ownership of the item, hence the two deletes.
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
    const RecordChartViews* views = recordChartViews();
    QWidget* view = views
        ? views->growth(points, curves, m_indicator, this)
        : makeRecordChartPlaceholder(QStringLiteral("Não foi possível mostrar o gráfico."), 240, this);
    // The index is read before the delete, which takes the old view out of the column. On the
    // first draw there is no view, and 1 is the place right under the top.
    const int at = m_view ? m_column->indexOf(m_view) : 1;
    delete m_view;
    m_view = view;
    m_column->insertWidget(at, m_view);
}

} // namespace oravela

#include "moc_patient_growth_chart.cpp"
