/*
 * Builds the widgets of the financial dashboard's analytics: charts, legend, period button and the
 * card around them. A chart maker turns its inputs into plain data and hands it to the function
 * table of a separately loaded charts module; with nothing to draw, or no module, it returns a
 * text label instead. Nothing is kept between calls: legend and period button show the state they
 * were built with and report clicks through callbacks, so a changed choice shows once they are
 * built again. The card is built with an empty box, which setChild then fills.
 */
#include "features/financial/widgets/analytics_charts.h"

#include "core/async/while_alive.h"
#include "core/desktop/on_demand_library.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/financial/widgets/analytics_breakpoint_row.h"
#include "features/financial/widgets/analytics_chart_views.h"
#include "features/financial/widgets/analytics_legend_toggle.h"
#include "features/financial/widgets/analytics_period_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Takes the chart's place when the table of chart functions is null, so the callers still get a
// widget to put in their layout.
QWidget* analyticsChartsUnavailable(QWidget* parent)
{
    return makeAnalyticsEmptyChart(QStringLiteral("Não foi possível mostrar o gráfico."), parent);
}

// A box with a tick or an empty one, then for a line a dot in its colour (pale while it is hidden).
QPixmap analyticsToggleMark(bool ticked, const QColor& emptyBox, std::optional<QColor> dot)
{
    // The dot spans 20 to 30, after a box that ends before 16, hence the two widths.
    const int width = dot ? 30 : 16;
    // Drawn at twice the size for sharp edges on dense screens. With the pixel ratio set, the
    // painter works in logical units: a mark of 30 by 16 has 60 by 32 pixels.
    QPixmap pixmap(width * 2, 16 * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor boxColor = ticked ? analyticsPaletteColor(0) : emptyBox;
    painter.setPen(QPen(boxColor, 1.5));
    painter.setBrush(ticked ? boxColor : Qt::transparent);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    if (ticked) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawPolyline(QPolygonF({ QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5) }));
    }
    if (dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ticked ? *dot : appColors().borderSoft);
        painter.drawEllipse(QRectF(20, 3, 10, 10));
    }
    return pixmap;
}

} // namespace

// Plain text on purpose: names that come from data show as typed, even when they look like markup.
// The role is a dynamic property, left unset when empty.
QLabel* makeAnalyticsLabel(const QString& text, const QString& role, QWidget* parent, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// The entry name comes from the header that the module includes too, and must stay equal to the
// name of the C function the module exports. The result has to be checked for null before a chart
// is made.
const AnalyticsChartViews* analyticsChartViews()
{
    return onDemandTable<AnalyticsChartViews>(QStringLiteral("charts.so"), analyticsChartViewsEntryName);
}

QWidget* makeAnalyticsEmptyChart(const QString& text, QWidget* parent)
{
    // Small muted text, as the charts' own labels.
    auto* label = makeAnalyticsLabel(text, QStringLiteral("caption"), parent);
    label->setObjectName(QStringLiteral("analyticsEmptyChart"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* makeAnalyticsSpinnerBox(int height, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analyticsSpinner"));
    box->setFixedHeight(height);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new BusySpinner(24, appColors().sage700, box), 0, Qt::AlignCenter);
    return box;
}

// The empty case is settled before the module is asked for, so a chart without labels or series
// does not load it.
QWidget* makeAnalyticsLineChart(const AnalyticsLineInputs& inputs, int height, QWidget* parent)
{
    if (inputs.labels.isEmpty() || inputs.series.isEmpty())
        return makeAnalyticsEmptyChart(
            inputs.emptyText.value_or(QString::fromUtf16(analyticsDefaultEmptyText)), parent);
    const AnalyticsChartViews* views = analyticsChartViews();
    if (!views)
        return analyticsChartsUnavailable(parent);
    // The values follow the field order of AnalyticsLineData. There is one y axis for all lines,
    // so a single money series makes the whole chart format its values as money.
    AnalyticsLineData data { inputs.labels, analyticsDrawnLines(inputs.series, inputs.showPrevious),
        analyticsLineAxis(inputs.series, inputs.fromZero, inputs.showPrevious),
        std::any_of(inputs.series.begin(), inputs.series.end(), [](const AnalyticsSeries& s) { return s.isMoney; }),
        inputs.onTap };
    return views->lines(data, height, parent);
}

QWidget* makeAnalyticsPairedBars(const AnalyticsPairedBarsInputs& inputs, int height, QWidget* parent)
{
    const QString fallback = inputs.emptyText.value_or(QString::fromUtf16(analyticsDefaultEmptyText));
    if (inputs.items.isEmpty())
        return makeAnalyticsEmptyChart(fallback, parent);
    // One axis serves both bars of each pair, so the top is the largest of all current and
    // previous values: pairs 120/80 and 40/200 give 200. Starting from 0 means negative values do
    // not count.
    double top = 0;
    for (const AnalyticsBarItem& item : inputs.items)
        top = std::max({ top, item.value, item.previous });
    // Items exist but none rises above zero, so there would be no bar to see. Money gets a text of
    // its own; other measures use the same text as an empty list.
    if (top == 0)
        return makeAnalyticsEmptyChart(
            inputs.isMoney ? QStringLiteral("Sem valor lançado no período escolhido.") : fallback, parent);
    const AnalyticsChartViews* views = analyticsChartViews();
    if (!views)
        return analyticsChartsUnavailable(parent);
    // The previous period is drawn in the same colour at 32 % opacity, which ties the two bars of
    // a pair together.
    QColor pale = inputs.color;
    pale.setAlphaF(0.32);
    // The groups start empty and are appended below in item order; the index a click passes to
    // onTap is therefore the index in inputs.items.
    AnalyticsBarsData data { {}, analyticsAxis(top, 0), inputs.isMoney, inputs.color, pale, QStringLiteral("Atual"),
        QStringLiteral("Anterior"), true, inputs.onTap };
    for (const AnalyticsBarItem& item : inputs.items)
        data.groups.append({ item.name, item.value, item.previous });
    return views->bars(data, height, parent);
}

// Unlike the paired bars, months that are all zero go on to the chart instead of a text. Month
// labels are not elided, and the bars have no click action.
QWidget* makeAnalyticsRevenueExpenseBars(const QList<AnalyticsMonth>& months, int height, QWidget* parent)
{
    if (months.isEmpty())
        return makeAnalyticsEmptyChart(QString::fromUtf16(analyticsDefaultEmptyText), parent);
    const AnalyticsChartViews* views = analyticsChartViews();
    if (!views)
        return analyticsChartsUnavailable(parent);
    double top = 0;
    for (const AnalyticsMonth& month : months)
        top = std::max({ top, month.revenue, month.expenses });
    AnalyticsBarsData data { {}, analyticsAxis(top, 0), true, appColors().success, appColors().danger,
        QStringLiteral("Receita"), QStringLiteral("Despesa"), false, {} };
    for (const AnalyticsMonth& month : months)
        data.groups.append({ month.label, month.revenue, month.expenses });
    return views->bars(data, height, parent);
}

QWidget* makeAnalyticsPie(const QList<AnalyticsSlice>& slices, QWidget* parent)
{
    if (slices.isEmpty())
        return makeAnalyticsEmptyChart(QString::fromUtf16(analyticsDefaultEmptyText), parent);
    const AnalyticsChartViews* views = analyticsChartViews();
    if (!views)
        return analyticsChartsUnavailable(parent);
    // The total is needed before the loop below, since each slice's title depends on its share of
    // the whole.
    double total = 0;
    for (const AnalyticsSlice& slice : slices)
        total += slice.value;
    AnalyticsRingData ring;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        ring.values.append(slices.at(i).value);
        ring.colors.append(analyticsPaletteColor(i));
        // A slice without a title gets an empty string, not a gap: the three lists are read by the
        // same index, and the ring writes no label for an empty title.
        ring.titles.append(analyticsSliceTitle(slices.at(i).value, total).value_or(QString()));
    }
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analyticsPie"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(views->ring(ring, 170, box), 0, Qt::AlignVCenter);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(4);
    // The legend stops at eight lines while the ring draws every slice: of ten slices, the last
    // two have no line here. The dot takes the palette colour of the same index as the ring, so
    // both must keep the order of `slices`.
    for (qsizetype i = 0; i < std::min<qsizetype>(8, slices.size()); ++i) {
        const AnalyticsSlice& slice = slices.at(i);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* dot = new QLabel(box);
        QPixmap pixmap(20, 20);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label; a pixmap
            // should not be copied while it is still being painted.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(analyticsPaletteColor(i));
            painter.drawEllipse(QRectF(0, 0, 10, 10));
        }
        dot->setPixmap(pixmap);
        line->addWidget(dot);
        // A long name goes on to a second line rather than under the amount beside it.
        auto* name = makeAnalyticsLabel(slice.name, QString(), box, true);
        name->setObjectName(QStringLiteral("analyticsPieName"));
        name->setMinimumWidth(40);
        // Ignored drops the width the text would ask for, so the name takes what the amount
        // leaves, down to 40 px. A new policy replaces the one word wrap had set on the label, so
        // height-for-width is switched on again; without it the layout would not make room for the
        // second line.
        QSizePolicy namePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        namePolicy.setHeightForWidth(true);
        name->setSizePolicy(namePolicy);
        line->addWidget(name, 1);
        // Whole counts lose their decimals: 3.0 is written as 3, while 2.5 goes through the
        // decimal format.
        const QString count = slice.count == std::floor(slice.count) ? QString::number(qint64(slice.count))
                                                                     : analyticsDecimalText(slice.count);
        auto* amount = makeAnalyticsLabel(
            AppMasks::formatCurrency(slice.value) + QStringLiteral(" · ") + count, QStringLiteral("caption"), box);
        amount->setObjectName(QStringLiteral("analyticsPieAmount"));
        amount->setStyleSheet(QStringLiteral("font-weight: 600;"));
        line->addWidget(amount);
        legend->addLayout(line);
    }
    legend->addStretch(1);
    row->addLayout(legend, 1);
    return box;
}

// Makes one row for each group, with the group's own toggle first and its series after it. A
// series with an empty group name shares a row that has no group toggle.
QWidget* makeAnalyticsSeriesLegend(const AnalyticsLegendInputs& inputs, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analyticsLegend"));
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Groups keep the order of their first series, and a group's series need not be adjacent: A,
    // B, A gives a row for A with two series, then one for B.
    QStringList groups;
    for (const AnalyticsSeries& series : inputs.series) {
        if (!groups.contains(series.group))
            groups.append(series.group);
    }
    for (const QString& group : groups) {
        auto* row = new QWidget(box);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* flow = new FlowLayout(row, 12, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<AnalyticsSeries> members;
        for (const AnalyticsSeries& series : inputs.series) {
            if (series.group == group)
                members.append(series);
        }
        if (!group.isEmpty()) {
            // Ticked only when every series of the group is visible. `members` has at least one
            // entry here, because the group names were taken from the same list.
            const bool all = std::all_of(members.begin(), members.end(),
                [&](const AnalyticsSeries& s) { return inputs.visibleKeys.contains(s.key); });
            // A group's empty box keeps the deep green of its ticked one.
            auto* toggle = new AnalyticsLegendToggle(group,
                { analyticsToggleMark(all, analyticsPaletteColor(0), std::nullopt), appColors().ink, true }, row);
            toggle->setObjectName(QStringLiteral("analyticsGroupToggle"));
            toggle->setProperty("ticked", all);
            // Asks for the opposite of what was shown at build time: with one of three series
            // hidden the box is empty and a click asks to show all; with all three visible it asks
            // to hide them. The callback and values are copied, as `inputs` may be gone by the
            // time of the click.
            QObject::connect(toggle, &QPushButton::clicked, toggle, [onGroup = inputs.onGroupToggle, group, all] {
                if (onGroup)
                    onGroup(group, !all);
            });
            flow->addWidget(toggle);
        }
        for (const AnalyticsSeries& series : members) {
            const bool visible = inputs.visibleKeys.contains(series.key);
            // A hidden series stays in the legend, with an empty box, a pale dot and muted text,
            // so it can be switched on again. The trailing part is worked out once, here, and is
            // left out when no function was given.
            auto* toggle = new AnalyticsLegendToggle(series.label,
                { analyticsToggleMark(visible, appColors().inkMuted, series.color),
                    visible ? appColors().ink : appColors().inkMuted, false,
                    inputs.trailing ? inputs.trailing(series) : std::nullopt },
                row);
            toggle->setObjectName(QStringLiteral("analyticsSeriesToggle"));
            toggle->setProperty("ticked", visible);
            toggle->setProperty("seriesKey", series.key);
            // Passes only the key; which series are visible is for the owner of `visibleKeys` to
            // decide.
            QObject::connect(toggle, &QPushButton::clicked, toggle, [onToggle = inputs.onToggle, key = series.key] {
                if (onToggle)
                    onToggle(key);
            });
            flow->addWidget(toggle);
        }
        column->addWidget(row);
    }
    return box;
}

QPushButton* makeAnalyticsPeriodButton(
    const AnalyticsPeriod& period, std::function<void(AnalyticsPeriod)> onChanged, bool compact, QWidget* parent)
{
    auto* button = new QPushButton(themedIcon(u"tune", appColors().ink), period.shortLabel(), parent);
    button->setObjectName(QStringLiteral("analyticsPeriodButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Período: ") + period.longLabel());
    // A pill: a radius over half the height would draw square corners instead.
    const int vertical = compact ? 4 : 6;
    // Half the button's height: the taller of text and 16 px icon, the padding above and below,
    // and 2 px of border. A compact button with text 18 px high gets (18 + 8 + 2) / 2 = 14.
    // Integer division rounds down, so an odd height stays under the half. Padding, border or icon
    // size changed elsewhere in this function must be changed here too.
    const int radius = (std::max(QFontMetrics(button->font()).height(), 16) + 2 * vertical + 2) / 2;
    button->setStyleSheet(QStringLiteral("QPushButton { padding: %1px %2px; border: 1px solid %3; border-radius: %4px; "
                                         "font-weight: 600; background: %5; min-height: 0px; }")
                              .arg(vertical)
                              .arg(compact ? 8 : 12)
                              .arg(appColors().border.name())
                              .arg(radius)
                              .arg(appColors().surface.name()));
    // The period is copied, so the dialog opens on the one this button shows. A dialog that ends
    // without a choice calls nothing.
    QObject::connect(button, &QPushButton::clicked, button, [button, period, onChanged] {
        // The button may be drawn anew while the dialog is open; the choice still counts.
        whileAlive(button->window(), showAnalyticsPeriodDialog(button, period),
            [onChanged](std::optional<AnalyticsPeriod> chosen) {
                if (chosen && onChanged)
                    onChanged(*chosen);
            });
    });
    return button;
}

// Builds the whole frame: a header with texts and controls, and below it the empty box for the
// chart. m_column is made on m_capture, and members are initialised in the order of their
// declaration, so m_capture must stay declared before it.
AnalyticsCard::AnalyticsCard(const AnalyticsCardInputs& inputs, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_title(inputs.title)
    , m_capture(new QWidget(this))
    , m_column(new QVBoxLayout(m_capture))
    , m_childBox(nullptr)
    , m_height(inputs.height)
{
    setObjectName(QStringLiteral("analyticsCard"));
    m_capture->setObjectName(QStringLiteral("analyticsCapture"));
    // The picture of the card needs a filled background, not the window behind it.
    m_capture->setAutoFillBackground(true);
    QPalette palette = m_capture->palette();
    palette.setColor(QPalette::Window, appColors().surface);
    m_capture->setPalette(palette);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);

    // Each part built where it is shown: a tree moved to another parent once styled is styled all over again.
    // The title takes what the controls leave, and they at most 60 % of the header.
    auto* head = new AnalyticsBreakpointRow(520, 8, m_capture, 1, 0);
    // The cap applies from 520 px on: in a header of 600 px the controls get at most 360 and wrap
    // inside that. Narrower, they go below the title and may use the full width.
    head->setSecondMostShare(0.6);
    auto* texts = new QWidget(head);
    // With its width hint ignored, a long title wraps in the room it is given instead of pushing
    // the controls aside.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    QLabel* title = makeAnalyticsLabel(inputs.title, QStringLiteral("subtitle"), texts);
    title->setObjectName(QStringLiteral("analyticsCardTitle"));
    title->setWordWrap(true);
    textColumn->addWidget(title);
    if (inputs.subtitle) {
        QLabel* subtitle = makeAnalyticsLabel(*inputs.subtitle, QStringLiteral("caption"), texts);
        subtitle->setWordWrap(true);
        textColumn->addWidget(subtitle);
    }
    auto* controls = new QWidget(head);
    auto* flow = new FlowLayout(controls, 8, 4, Qt::AlignRight);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each action is a function that builds its widget with `controls` as parent. They keep their
    // given order, and the period button comes last.
    for (const AnalyticsCardAction& action : inputs.actions)
        flow->addWidget(action(controls));
    flow->addWidget(makeAnalyticsPeriodButton(inputs.period, inputs.onPeriodChanged, true, controls));
    // Given only now that both parts are filled, which also puts them into the header's layout in
    // their order: texts first, controls second.
    head->setParts(texts, controls);
    m_column->addWidget(head);
    m_childBox = new QWidget(m_capture);
    auto* childLayout = new QVBoxLayout(m_childBox);
    childLayout->setContentsMargins(0, 0, 0, 0);
    // With a height given, the box keeps it whatever it holds, so the card does not jump when its
    // child changes; without one, the child decides.
    if (m_height)
        m_childBox->setFixedHeight(*m_height);
    m_column->addWidget(m_childBox);
    setContent(m_capture);
}

// Adds the child below whatever the box already holds; nothing is removed here. Adding it to the
// layout leaves the widget owned by the box, so it is deleted with the card.
void AnalyticsCard::setChild(QWidget* child)
{
    // Given its own parent again, a widget not shown yet would be styled again.
    if (child->parentWidget() != m_childBox)
        child->setParent(m_childBox);
    m_childBox->layout()->addWidget(child);
}

} // namespace oravela

#include "moc_analytics_charts.cpp"
