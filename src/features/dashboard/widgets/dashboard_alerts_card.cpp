/*
 * Builds the dashboard's card of alerts: a header, sector chips when they are useful, and one
 * clickable row per alert. The constructor assembles it all once, and effectiveSector() decides
 * both the selected chip and the rows shown, so the two agree. Choosing a chip only calls back to
 * the owner with the sector; nothing is redrawn here. Opening an alert or the settings runs as a
 * coroutine that asks for a reload after a reported change.
 */
#include "features/dashboard/widgets/dashboard_alerts_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "features/dashboard/models/dashboard_alert_catalog.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/widgets/dashboard_alert_row.h"
#include "features/dashboard/widgets/dashboard_alert_settings_dialog.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"
#include "features/dashboard/widgets/dashboard_pill.h"
#include "features/dashboard/widgets/drilldown_items_dialog.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

DashboardAlertsCard::DashboardAlertsCard(DashboardAlertsInputs inputs, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("dashboardAlertsCard"));
    const DashboardCardFrame frame = fillDashboardCard(this);
    QWidget* content = frame.content;
    QVBoxLayout* layout = frame.column;
    layout->addLayout(buildHeader(content));
    m_chips = buildSectorChips(content);
    if (m_chips)
        layout->addWidget(m_chips);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    addDashboardRows(frame, m_rows, m_inputs.fillHeight);
    finishDashboardCard(frame);
    // Needs m_rows and its layout, so it runs after both exist.
    rebuildRows();
}

// A missing severity counts as info; a value not known here gets the muted ink instead.
QColor DashboardAlertsCard::severityColor(const QString& severity)
{
    // From the theme's colour set, so a dark theme draws the alerts in its own shades.
    if (severity == u"error")
        return appColors().danger;
    if (severity == u"warning")
        return appColors().gold600;
    if (severity.isEmpty() || severity == u"info")
        return appColors().blue500;
    return appColors().inkMuted;
}

// The widgets belong to the given parent, while the returned layout has no owner until the caller
// adds it to the card's column.
QHBoxLayout* DashboardAlertsCard::buildHeader(QWidget* header)
{
    // A row of the card's column, not a widget of its own: one widget fewer to style and show.
    auto* layout = new QHBoxLayout;
    layout->setSpacing(8);
    layout->addWidget(dashboardIcon(QStringLiteral("notifications_active"), appColors().gold600, 20, header));
    layout->addWidget(dashboardTitle(QStringLiteral("Alertas"), header));
    layout->addStretch(1);
    if (!m_inputs.alerts.isEmpty()) {
        // Counts all the alerts, also while a sector narrows the rows below.
        auto* count = new DashboardPill(
            QString::number(m_inputs.alerts.size()), appColors().gold700, appColors().gold50, header);
        count->setObjectName(QStringLiteral("alertsCount"));
        layout->addWidget(count);
    }
    auto* settings = new AppIconButton(AppIconKind::tune, QStringLiteral("Configurar alertas"), header, 18, 32);
    settings->setObjectName(QStringLiteral("alertsSettings"));
    connect(settings, &QAbstractButton::clicked, this, [this] { openSettings(); });
    layout->addWidget(settings);
    return layout;
}

// The chosen sector, but only while at least one alert belongs to it. If the last alert of that
// sector is gone after a reload, the card shows all alerts rather than an empty list.
// m_inputs.sector itself is left as it was.
std::optional<QString> DashboardAlertsCard::effectiveSector() const
{
    if (!m_inputs.sector)
        return std::nullopt;
    for (const QJsonObject& alert : m_inputs.alerts) {
        if (DashboardAlertCatalog::sectorOf(readText(alert, u"type")) == *m_inputs.sector)
            return m_inputs.sector;
    }
    return std::nullopt;
}

QWidget* DashboardAlertsCard::buildSectorChips(QWidget* parent)
{
    QHash<QString, int> counts;
    for (const QJsonObject& alert : m_inputs.alerts)
        ++counts[DashboardAlertCatalog::sectorOf(readText(alert, u"type"))];
    // With fewer than two sectors there is nothing to narrow, and the constructor then adds no
    // chip bar.
    if (counts.size() < 2)
        return nullptr;
    const std::optional<QString> chosen = effectiveSector();
    QList<AppTabChipItem> items;
    items.append(
        { QStringLiteral("Todos (") + QString::number(m_inputs.alerts.size()) + QLatin1Char(')'), !chosen, [this] {
             if (m_inputs.onSectorChosen)
                 m_inputs.onSectorChosen(std::nullopt);
         } });
    // The hash has no fixed order, so the chips follow sectorOrder(). Three alerts of one sector
    // and two of another give a first chip with 5, then chips with 3 and 2; sectors without alerts
    // are skipped.
    for (const QString& sector : DashboardAlertCatalog::sectorOrder()) {
        if (!counts.contains(sector))
            continue;
        items.append({ DashboardAlertCatalog::sectorLabel(sector) + QStringLiteral(" (")
                + QString::number(counts.value(sector)) + QLatin1Char(')'),
            chosen == sector, [this, sector] {
                if (m_inputs.onSectorChosen)
                    m_inputs.onSectorChosen(sector);
            } });
    }
    auto* bar = new AppTabChipBar(items, parent);
    bar->setObjectName(QStringLiteral("alertSectors"));
    return bar;
}

void DashboardAlertsCard::rebuildRows()
{
    // takeAt() hands over the item, so both widget and item are deleted here. A stretch has no
    // widget, and deleting null does nothing.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_inputs.alerts.isEmpty()) {
        m_rowsLayout->addWidget(buildEmpty(m_rows));
        return;
    }
    const std::optional<QString> sector = effectiveSector();
    for (const QJsonObject& alert : m_inputs.alerts) {
        // No row is left out when no sector is in effect; otherwise effectiveSector() has already
        // made sure that at least one alert matches.
        if (!sector || DashboardAlertCatalog::sectorOf(readText(alert, u"type")) == *sector)
            m_rowsLayout->addWidget(buildRow(alert, m_rows));
    }
    // Takes up spare height, so the rows stay together at the top.
    m_rowsLayout->addStretch(1);
}

QWidget* DashboardAlertsCard::buildRow(const QJsonObject& alert, QWidget* parent)
{
    DashboardAlertRow::Content content;
    content.color = severityColor(readText(alert, u"severity"));
    content.iconName = DashboardAlertCatalog::iconNameFor(readText(alert, u"type"));
    content.title = readText(alert, u"title");
    content.summary = readText(alert, u"summary", readText(alert, u"message"));
    const QJsonArray items = alert.value(u"items").toArray();
    // The alert's own count wins over the number of items it carries: a count of 40 with 10 items
    // shows 40, and without a usable count the pill shows 10. An alert with no items gets no pill,
    // whatever its count says.
    if (!items.isEmpty())
        content.count = QString::number(jsonWholePart(alert.value(u"count")).value_or(items.size()));
    auto* row = new DashboardAlertRow(std::move(content), parent);
    // The alert is copied into the lambda, so the row does not depend on the list it was built
    // from. The returned task can be dropped because a QCoro task starts at once and runs on
    // without its handle.
    connect(row, &PressableWidget::clicked, this, [this, alert] { openGroup(alert); });
    return row;
}

QWidget* DashboardAlertsCard::buildEmpty(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(4);
    layout->addWidget(dashboardIcon(QStringLiteral("check_circle"), appColors().success, 32, box), 0, Qt::AlignHCenter);
    QLabel* title = dashboardTitle(QStringLiteral("Tudo em dia!"), box);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* text = dashboardMuted(QStringLiteral("Nenhum aviso importante no momento."), box);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return box;
}

// Taken by value so that the coroutine keeps its own alert: the row that started it may be deleted
// while the dialog is open.
QCoro::Task<> DashboardAlertsCard::openGroup(QJsonObject alert)
{
    const JsonList items = toJsonList(alert.value(u"items").toArray());
    const JsonList tabs = toJsonList(alert.value(u"tabs").toArray());
    const QString route = readText(alert, u"route");
    // With nothing to list, the alert is a plain link. It is followed only if internalRoute()
    // accepts the route and the owner gave a navigate callback; otherwise the click does nothing.
    // Tabs alone are enough to open the dialog.
    if (items.isEmpty() && tabs.isEmpty()) {
        const std::optional<QString> location = DashboardOverviewRules::internalRoute(route);
        if (location && m_inputs.navigate)
            m_inputs.navigate(*location);
        co_return;
    }
    DrilldownInputs inputs;
    inputs.iconName = DashboardAlertCatalog::iconNameFor(readText(alert, u"type"));
    inputs.color = severityColor(readText(alert, u"severity"));
    inputs.title = readText(alert, u"title", QStringLiteral("Alertas"));
    inputs.summary = readText(alert, u"summary");
    inputs.items = items;
    inputs.tabs = tabs;
    inputs.route = route;
    // The dialog outlives a redraw of the card: its change still reloads what the page shows.
    const std::function<void()> reload = m_inputs.reload;
    auto dialog = DrilldownItemsDialog::show(this, inputs);
    const std::optional<bool> changed = co_await std::move(dialog);
    // From here on only locals are used, since the card may already be replaced. A dismissed
    // dialog gives nullopt and, like false, causes no reload.
    if (changed && *changed && reload)
        reload();
}

QCoro::Task<> DashboardAlertsCard::openSettings()
{
    // Copied before the wait for the same reason as in openGroup(): m_inputs may be gone when the
    // dialog closes.
    const std::function<void()> reload = m_inputs.reload;
    auto dialog = DashboardAlertSettingsDialog::show(this);
    const std::optional<bool> changed = co_await std::move(dialog);
    if (changed && *changed && reload)
        reload();
}

} // namespace oravela

#include "moc_dashboard_alerts_card.cpp"
