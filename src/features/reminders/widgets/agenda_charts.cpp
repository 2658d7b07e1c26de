/*
 * Builds the agenda report's line and donut blocks: it picks the colours, writes the legends and
 * percentages, and leaves the plots to a table of functions loaded from charts.so. Both builders
 * check their data first and ask for the table second, so a chart without data does not need the
 * library. If either is missing, a text label takes the chart's place. Plot and legend are matched
 * by index, so both must receive the same colour list in the same order.
 */
#include "features/reminders/widgets/agenda_charts.h"

#include "core/desktop/on_demand_library.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/reminders/widgets/agenda_chart_views.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Plain text format keeps the message from being read as markup. The callers pass the height of
// the chart it replaces, so the report keeps its layout.
QLabel* emptyChart(const QString& text, int height, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(height);
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setObjectName(QStringLiteral("agendaChartEmpty"));
    return label;
}

QString agendaChartsUnavailable() { return QStringLiteral("Não foi possível mostrar o gráfico."); }

// True as soon as one line has one value. A stored 0 is a value, so a period of zeros is drawn as
// a flat line and not reported as having no data.
bool hasAnyValue(const AgendaChartLines& data)
{
    return std::any_of(data.lines.begin(), data.lines.end(), [](const auto& line) {
        return std::any_of(line.second.begin(), line.second.end(), [](const auto& v) { return v.has_value(); });
    });
}

// A legend's swatch: a rounded shape of the series colour, painted at its exact size.
QLabel* legendSwatch(const QColor& color, QSize size, QWidget* parent)
{
    // The pixmap is made in device pixels and then told its ratio: a 12 x 3 swatch on a screen
    // with ratio 2 has 24 x 6 pixels and still measures 12 x 3.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Half the shorter side rounds the ends fully: 12 x 3 gives a bar with radius 1.5, and 10 x 10
    // gives a circle.
    const qreal radius = std::min(size.width(), size.height()) / 2.0;
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    // Painting must end before the pixmap is handed to the label.
    painter.end();
    auto* swatch = new QLabel(parent);
    swatch->setObjectName(QStringLiteral("agendaLegendSwatch"));
    swatch->setFixedSize(size);
    swatch->setPixmap(pixmap);
    return swatch;
}

// One legend entry: the swatch, 4 px, then the text.
QWidget* legendItem(const QColor& color, QSize swatchSize, const QString& text, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(legendSwatch(color, swatchSize, item), 0, Qt::AlignVCenter);
    auto* label = new ElidedLabel(text, item);
    label->setObjectName(QStringLiteral("agendaLegendText"));
    row->addWidget(label, 1);
    return item;
}

QWidget* legendOf(const QStringList& names, const QList<QColor>& colors, QWidget* parent)
{
    auto* legend = new QWidget(parent);
    auto* flow = new FlowLayout(legend, 12, 4);
    for (qsizetype i = 0; i < names.size(); ++i)
        flow->addWidget(legendItem(colors.value(i), QSize(12, 3), names.at(i), legend));
    return legend;
}

} // namespace

// The order decides which series gets which colour. The list must never be empty, because callers
// take an index modulo its size.
QList<QColor> agendaSeriesColors()
{
    const AppColorsExt& c = appColors();
    const AccentPalette& accent = currentAccent();
    // A palette without a valid tertiary colour uses its secondary one in that place, so the list
    // keeps its length.
    const QColor tertiary = accent.tertiary.isValid() ? accent.tertiary : accent.secondary;
    return { accent.primary, c.gold500, c.info, c.success, tertiary, accent.secondary, c.inkMuted };
}

// The average takes the danger colour and uses up no palette entry: for the names A, average, B
// the result is primary, danger, gold500. After the last palette colour the choice starts again
// from the first.
QList<QColor> agendaLineColors(const QStringList& names, const QString& averageName)
{
    const QList<QColor> palette = agendaSeriesColors();
    QList<QColor> colors;
    int next = 0;
    for (const QString& name : names)
        colors.append(name == averageName ? appColors().danger : palette.at(next++ % palette.size()));
    return colors;
}

// Rounds halves up: 1 of 8 is 12.5 and gives 13. Each share is rounded alone, so three equal parts
// give 33 each and add up to 99. A total of zero or less gives 0 instead of a division by zero.
int agendaSharePercent(int count, int total)
{
    return total > 0 ? int(std::floor(double(count) * 100.0 / total + 0.5)) : 0;
}

// Callers must test the result for null before using either function pointer.
const AgendaChartViews* agendaChartViews()
{
    return onDemandTable<AgendaChartViews>(QStringLiteral("charts.so"), agendaChartViewsEntryName);
}

QWidget* makeAgendaLineChart(const AgendaChartLines& data, const QString& averageName, QWidget* parent)
{
    // Tested before the library is asked for; it also guarantees the axis code at least one label.
    if (data.labels.isEmpty() || !hasAnyValue(data))
        return emptyChart(QStringLiteral("Sem dados no período escolhido."), 220, parent);
    const AgendaChartViews* views = agendaChartViews();
    if (!views)
        return emptyChart(agendaChartsUnavailable(), 220, parent);
    QStringList names;
    for (const auto& line : data.lines)
        names.append(line.first);
    const QList<QColor> colors = agendaLineColors(names, averageName);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(views->lines(data, colors, averageName, 220, box));
    // A single line needs no legend to tell it apart.
    if (names.size() >= 2)
        column->addWidget(legendOf(names, colors, box));
    return box;
}

// Lays the donut with its total on the left and a legend naming each entry with its count and
// share on the right. Entries that are all zero count as no data and show `emptyText`.
QWidget* makeAgendaPieChart(
    const QList<AgendaChartEntry>& entries, const QString& caption, const QString& emptyText, QWidget* parent)
{
    // Summed in a wider type so that large counts cannot overflow an int; the total is cut to the
    // int range further down.
    long long sum = 0;
    for (const auto& entry : entries)
        sum += entry.count;
    if (entries.isEmpty() || sum <= 0)
        return emptyChart(emptyText, 200, parent);
    const AgendaChartViews* views = agendaChartViews();
    if (!views)
        return emptyChart(agendaChartsUnavailable(), 200, parent);
    const int total = int(std::min<long long>(sum, std::numeric_limits<int>::max()));
    const QList<QColor> palette = agendaSeriesColors();
    QStringList names;
    QList<QColor> colors;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& entry = entries.at(i);
        // Uses the same share function and total as the slices, so legend and donut show the same
        // percentage. An entry of 5 in a total of 20 ends in "5 (25%)".
        names.append(QStringLiteral("%1: %2 (%3%)")
                         .arg(entry.label)
                         .arg(entry.count)
                         .arg(agendaSharePercent(entry.count, total)));
        // Colours repeat once the entries outnumber the palette.
        colors.append(palette.at(i % palette.size()));
    }
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* donut = new QWidget(box);
    auto* donutColumn = new QVBoxLayout(donut);
    donutColumn->setContentsMargins(0, 0, 0, 0);
    // The total sits in the hole: the label shares the donut's cell and lets the mouse through.
    auto* cell = new QGridLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    // The total label goes into this same grid cell and is created after the donut, which places
    // it on top.
    cell->addWidget(views->donut(entries, colors, total, 200, donut), 0, 0);
    auto* totalLabel = new QLabel(donut);
    totalLabel->setObjectName(QStringLiteral("agendaDonutTotal"));
    // The label reads markup for the bold number and the small caption, so the caption is escaped
    // to appear exactly as written.
    showOwnMarkup(
        totalLabel, QStringLiteral("<b>%1</b><br/><small>%2</small>").arg(total).arg(caption.toHtmlEscaped()));
    totalLabel->setAlignment(Qt::AlignCenter);
    totalLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->addWidget(totalLabel, 0, 0, Qt::AlignCenter);
    donutColumn->addLayout(cell);
    row->addWidget(donut);
    auto* legend = new QWidget(box);
    auto* legendColumn = new QVBoxLayout(legend);
    legendColumn->setContentsMargins(0, 0, 0, 0);
    legendColumn->setSpacing(4);
    for (qsizetype i = 0; i < names.size(); ++i)
        legendColumn->addWidget(legendItem(colors.at(i), QSize(10, 10), names.at(i), legend));
    // Keeps the entries together at the top when the donut is taller than the legend.
    legendColumn->addStretch(1);
    row->addWidget(legend, 1);
    return box;
}

} // namespace oravela
