/*
 * Shows one dashboard chart under a period selector and swaps its series when another period is
 * picked. redrawChart builds the chart anew each time, from the fetched series if there is one,
 * else from the overview's JSON. A pick runs onPeriodChanged, which saves the shown period, sets
 * the new one and awaits fetch; fetch locks the selector and fades the chart, then shows the
 * answer or puts the saved period back. The card can be deleted during a wait, so both coroutines
 * hold a QPointer to it and check that before touching members again.
 */
#include "features/dashboard/widgets/dashboard_chart_card.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"
#include "features/dashboard/widgets/dashboard_chart_view.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int chartHeight = 220;

// An id not listed here also answers financial; redrawChart collapses a card without a definition
// before it asks for the kind.
DashboardChartView::Kind dashboardChartKind(const QString& cardId)
{
    if (cardId == u"chart_appointments_14d")
        return DashboardChartView::Kind::appointments;
    if (cardId == u"chart_new_patients_6m")
        return DashboardChartView::Kind::patients;
    if (cardId == u"chart_appointments_status_7d")
        return DashboardChartView::Kind::status;
    return DashboardChartView::Kind::financial;
}

} // namespace

// The initialisers lean on the order of the members in the class: the definition is looked up with
// the id already moved into m_cardId, and the period is read from that definition. An id of no
// chart gets an empty definition, and the last call here then hides the card.
DashboardChartCard::DashboardChartCard(
    QString cardId, QJsonObject charts, std::function<void(const QString&)> navigate, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_cardId(std::move(cardId))
    , m_definition(dashboardChartDefinition(m_cardId).value_or(DashboardChartDefinition {}))
    , m_charts(std::move(charts))
    , m_navigate(std::move(navigate))
    , m_period(m_definition.defaultPeriod)
{
    setObjectName(QStringLiteral("dashboardChart_") + m_cardId);
    const DashboardCardFrame frame = fillDashboardCard(this, 20);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(dashboardTitle(m_definition.title, content));
    titles->addWidget(dashboardMuted(m_definition.subtitle, content));
    header->addLayout(titles, 1);
    m_selector = new AppChipSelect(QString(), content);
    m_selector->setObjectName(QStringLiteral("chartPeriod"));
    m_selector->setIcon(AppIconKind::calendar);
    header->addWidget(m_selector, 0, Qt::AlignTop);
    layout->addLayout(header);
    // A row of the column rather than a host widget: one widget fewer to style and show for each chart drawn
    // whole.
    m_chartLayout = new QVBoxLayout;
    m_chartLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_chartLayout);
    finishDashboardCard(frame);
    refreshOptions();
    // The returned task is not awaited: a QCoro task starts at once and runs on after its handle
    // is gone.
    connect(m_selector, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        if (value.isValid())
            onPeriodChanged(value.toInt());
    });
    redrawChart();
}

void DashboardChartCard::restore(const DashboardChartChoice& choice)
{
    m_period = choice.period;
    m_custom = choice.custom;
    // The optional is set even when the kept series is empty, so the redraw shows its empty text
    // rather than going back to the overview's series.
    m_fetched = choice.series;
    refreshOptions();
    redrawChart();
}

void DashboardChartCard::setOnChoice(std::function<void(const DashboardChartChoice&, bool)> onChoice)
{
    m_onChoice = std::move(onChoice);
}

// A missing or non-array value gives an empty list, and items that are not objects are skipped.
JsonList DashboardChartCard::parseSeries(const QJsonValue& value)
{
    JsonList series;
    for (const QJsonValue& item : value.toArray()) {
        if (item.isObject())
            series.append(item.toObject());
    }
    return series;
}

void DashboardChartCard::refreshOptions()
{
    QList<AppSelectOption> options;
    for (const int period : m_definition.periods)
        options.append({ period, m_definition.optionLabel(period) });
    // -1 stands for the custom range throughout this card. Its label depends on the current
    // choice, so the options are built again whenever the choice changes.
    options.append({ -1, customLabel() });
    // Without the blocker, setting the value here could reach onPeriodChanged as if the user had
    // picked it.
    const QSignalBlocker quiet(m_selector);
    m_selector->setOptions(options);
    m_selector->setValue(m_period);
    m_selector->setEnabled(!m_loading);
}

QString DashboardChartCard::customLabel() const
{
    // m_custom outlives a move to a fixed period: the label goes back to the general word, while
    // the dialog still opens on the last range.
    if (!m_custom || m_period != -1)
        return QStringLiteral("Personalizado");
    return dashboardRangeLabel(m_custom->first, m_custom->second);
}

std::pair<QDate, QDate> DashboardChartCard::effectiveRange() const
{
    if (m_period == -1 && m_custom)
        return *m_custom;
    return dashboardLastDays(m_period, readProvider(clinicClockProvider).today());
}

void DashboardChartCard::redrawChart()
{
    // Deleting a layout item leaves its widget alive, so the widget is deleted first, by itself.
    while (QLayoutItem* item = m_chartLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const JsonList series = m_fetched ? *m_fetched : parseSeries(m_charts.value(m_definition.overviewKey));
    // A card of no chart, or whose overview brought no series, takes no room; a fetched empty series is drawn,
    // with its empty text.
    const bool drawn = dashboardChartDefinition(m_cardId).has_value() && (m_fetched || !series.isEmpty());
    if (!drawn) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    auto* view
        = new DashboardChartView(dashboardChartKind(m_cardId), series, m_navigate, m_chartLayout->parentWidget());
    const auto [from, to] = effectiveRange();
    view->setRange(from, to);
    if (m_loading) {
        // The view owns the effect, so the fade goes with it: the redraw after the fetch makes a
        // new view at full strength.
        auto* fade = new QGraphicsOpacityEffect(view);
        fade->setOpacity(0.5);
        view->setGraphicsEffect(fade);
    }
    if (view->kind() != DashboardChartView::Kind::appointments) {
        view->setFixedHeight(chartHeight);
        m_chartLayout->addWidget(view);
        return;
    }
    // Each bar keeps 48 px; a longer series scrolls sideways, opened at its newest days.
    view->setMinimumWidth(int(series.size()) * 48 + 44);
    // The scroll area keeps the view's whole height above its scroll bar, which its host of the chart's height
    // leaves out of sight below the day labels.
    auto* host = new QWidget(m_chartLayout->parentWidget());
    host->setFixedHeight(chartHeight);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    // Made where it is shown: a styled widget moved to another parent is styled all over again.
    auto* scroll = new QScrollArea(host);
    scroll->setObjectName(QStringLiteral("dashboardBarsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(view);
    scroll->setMinimumHeight(view->minimumHeight() + scroll->horizontalScrollBar()->sizeHint().height());
    QScrollBar* bar = scroll->horizontalScrollBar();
    // The range is known only once the area is laid out, so the jump to the end waits for this
    // signal. A resize that changes the range jumps again.
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int maximum) { bar->setValue(maximum); });
    // Labels are drawn only whole, so the part that comes into view is not enough to draw again.
    connect(bar, &QScrollBar::valueChanged, view, qOverload<>(&QWidget::update));
    column->addWidget(scroll);
    m_chartLayout->addWidget(host);
}

QCoro::Task<> DashboardChartCard::onPeriodChanged(int value)
{
    QPointer<DashboardChartCard> self(this);
    // Saved before anything changes: this is what the chart shows now, and what fetch puts back on
    // failure.
    const int shownPeriod = m_period;
    const std::optional<std::pair<QDate, QDate>> shownCustom = m_custom;
    if (value == -1) {
        const QDate today = readProvider(clinicClockProvider).today();
        std::optional<DateRange> initial;
        if (m_custom)
            initial = DateRange { m_custom->first, m_custom->second };
        // With today in 2025 the dialog offers 2020-01-01 to 2026-12-31.
        auto ask = showCompactDateRangeDialog(
            this, initial, { .firstDate = QDate(today.year() - 5, 1, 1), .lastDate = QDate(today.year() + 1, 12, 31) });
        const std::optional<DateRange> picked = co_await std::move(ask);
        if (!self)
            co_return;
        // Cancelled: m_period never changed, but the selector already stands on the custom entry,
        // so it is set back.
        if (!picked) {
            refreshOptions();
            co_return;
        }
        m_period = -1;
        m_custom = std::pair { picked->start, picked->end };
        const DashboardChartQuery query {
            .chart = m_definition.serviceChart, .from = picked->start, .to = picked->end
        };
        co_await fetch(query, shownPeriod, shownCustom);
        co_return;
    }
    // Picking the period already shown asks nothing of the service; a custom range, handled above,
    // is fetched each time it is confirmed.
    if (value == m_period)
        co_return;
    m_period = value;
    DashboardChartQuery query { .chart = m_definition.serviceChart };
    // The same number is sent in the chart's own unit: 6 on a monthly chart asks for 6 months, 14
    // on another for 14 days.
    if (m_definition.monthly)
        query.months = value;
    else
        query.days = value;
    co_await fetch(query, shownPeriod, shownCustom);
}

// The arguments are taken by value because the coroutine goes on after its first wait, when a
// reference to a caller's temporary could dangle.
QCoro::Task<> DashboardChartCard::fetch(
    DashboardChartQuery query, int shownPeriod, std::optional<std::pair<QDate, QDate>> shownCustom)
{
    QPointer<DashboardChartCard> self(this);
    // The page is told of the answer even when it has replaced this card meanwhile.
    const auto onChoice = m_onChoice;
    // Period and range are copied before the wait, as the members are gone if the card is deleted
    // meanwhile.
    const DashboardChartChoice asked { m_period, m_custom, {} };
    // Set before the two calls below, which read it to lock the selector and fade the chart.
    m_loading = true;
    refreshOptions();
    redrawChart();
    try {
        auto request = readProvider(dashboardApiProvider).getDashboardChart(query);
        JsonList series = co_await std::move(request);
        if (onChoice)
            onChoice(DashboardChartChoice { asked.period, asked.custom, series }, !self);
        // Checked after the callback, so a card deleted during the wait or by the callback itself
        // is not touched.
        if (!self)
            co_return;
        m_fetched = std::move(series);
    } catch (...) {
        if (!self)
            co_return;
        // The selector goes back to the period the chart still shows.
        m_period = shownPeriod;
        m_custom = shownCustom;
        AppNotice::show(this, QString::fromUtf8("Não foi possível carregar o gráfico desse período."));
    }
    // Cleared before the refresh and the redraw, or the selector would stay locked and the chart
    // faded.
    m_loading = false;
    refreshOptions();
    redrawChart();
}

} // namespace oravela

#include "moc_dashboard_chart_card.cpp"
