#pragma once

#include "core/api/dashboard/dashboard_api.h"
#include "core/json/json_read.h"
#include "core/widgets/data/app_surface_card.h"
#include "features/dashboard/models/dashboard_chart_definition.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppChipSelect;

// A period the user picked on a chart card with the series fetched for it: the page keeps it across its redraws.
struct DashboardChartChoice
{
    int period = 0;
    std::optional<std::pair<QDate, QDate>> custom;
    JsonList series;
};

// A chart of the overview with its period selector: the overview's series first, the service's series for
// another period once picked. A failed fetch puts the selector back on the period the chart shows and says
// so; while a fetch runs the selector is locked.
class DashboardChartCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    DashboardChartCard(
        QString cardId, QJsonObject charts, std::function<void(const QString&)> navigate, QWidget* parent);

    static JsonList parseSeries(const QJsonValue& value);
    int period() const { return m_period; }
    // Shows a choice the page kept from a card it replaced.
    void restore(const DashboardChartChoice& choice);
    // Told each time a picked period's series arrives; `cardGone` when the card left the page meanwhile.
    void setOnChoice(std::function<void(const DashboardChartChoice& choice, bool cardGone)> onChoice);

private:
    void redrawChart();
    void refreshOptions();
    QString customLabel() const;
    std::pair<QDate, QDate> effectiveRange() const;
    QCoro::Task<> onPeriodChanged(int value);
    QCoro::Task<> fetch(DashboardChartQuery query, int shownPeriod, std::optional<std::pair<QDate, QDate>> shownCustom);

    QString m_cardId;
    DashboardChartDefinition m_definition;
    QJsonObject m_charts;
    std::function<void(const QString&)> m_navigate;
    std::function<void(const DashboardChartChoice&, bool)> m_onChoice;
    int m_period = 0;
    std::optional<std::pair<QDate, QDate>> m_custom;
    std::optional<JsonList> m_fetched;
    bool m_loading = false;
    AppChipSelect* m_selector = nullptr;
    QVBoxLayout* m_chartLayout = nullptr;
};

} // namespace oravela
