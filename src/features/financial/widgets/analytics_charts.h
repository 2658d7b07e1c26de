#pragma once

#include "core/widgets/data/app_surface_card.h"
#include "features/financial/models/analytics_chart_rules.h"
#include "features/financial/models/analytics_period.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

inline constexpr auto analyticsDefaultEmptyText = u"Nada no período escolhido.";

// A plain-text label in a text role of the style ("muted", "caption", …; empty: none).
QLabel* makeAnalyticsLabel(const QString& text, const QString& role, QWidget* parent, bool wrap = false);

// The empty state of every analytics chart: the text centred and muted.
QWidget* makeAnalyticsEmptyChart(const QString& text, QWidget* parent);

struct AnalyticsLineInputs
{
    QStringList labels;
    // Only the lines shown, in drawing order.
    QList<AnalyticsSeries> series;
    bool fromZero = true;
    std::function<void()> onTap {};
    bool showPrevious = false;
    std::optional<QString> emptyText {};
};
QWidget* makeAnalyticsLineChart(const AnalyticsLineInputs& inputs, int height, QWidget* parent);

struct AnalyticsBarItem
{
    QString name;
    double previous = 0;
    double value = 0;
};
struct AnalyticsPairedBarsInputs
{
    QList<AnalyticsBarItem> items;
    bool isMoney = false;
    QColor color;
    std::optional<QString> emptyText {};
    std::function<void(int)> onTap {};
};
// Each item's value beside its previous period's, the previous bar pale.
QWidget* makeAnalyticsPairedBars(const AnalyticsPairedBarsInputs& inputs, int height, QWidget* parent);

struct AnalyticsSlice
{
    double count = 0;
    QString name;
    double value = 0;
};
// A ring of shares with the first eight slices listed beside it.
QWidget* makeAnalyticsPie(const QList<AnalyticsSlice>& slices, QWidget* parent);

struct AnalyticsMonth
{
    double expenses = 0;
    QString label;
    double revenue = 0;
};
QWidget* makeAnalyticsRevenueExpenseBars(const QList<AnalyticsMonth>& months, int height, QWidget* parent);

struct AnalyticsLegendInputs
{
    QList<AnalyticsSeries> series;
    QSet<QString> visibleKeys;
    std::function<void(const QString& key)> onToggle;
    std::function<void(const QString& group, bool visible)> onGroupToggle {};
    std::function<std::optional<QString>(const AnalyticsSeries&)> trailing {};
};
// One wrapping row per group (in the order of their first series), each series a toggle.
QWidget* makeAnalyticsSeriesLegend(const AnalyticsLegendInputs& inputs, QWidget* parent);

// The pill that shows a period and changes it through the period dialog.
QPushButton* makeAnalyticsPeriodButton(
    const AnalyticsPeriod& period, std::function<void(AnalyticsPeriod)> onChanged, bool compact, QWidget* parent);

// Makes one of a card's controls in the parent it is shown in.
using AnalyticsCardAction = std::function<QWidget*(QWidget* parent)>;

struct AnalyticsCardInputs
{
    QString title;
    std::optional<QString> subtitle {};
    AnalyticsPeriod period;
    std::function<void(AnalyticsPeriod)> onPeriodChanged;
    QList<AnalyticsCardAction> actions {};
    std::optional<int> height {};
};

// A chart card: title and controls over the chart; its capture box has an opaque background so the PDF
// gets a clean picture.
class AnalyticsCard : public AppSurfaceCard
{
    Q_OBJECT

public:
    AnalyticsCard(const AnalyticsCardInputs& inputs, QWidget* parent = nullptr);

    // The chart, spinner or empty state (ownership taken), best built in childParent(): it is then not moved,
    // and so not styled again.
    void setChild(QWidget* child);
    QWidget* childParent() const { return m_childBox; }
    // What the export takes a picture of.
    QWidget* captureBox() const { return m_capture; }
    QString title() const { return m_title; }

private:
    QString m_title;
    QWidget* m_capture;
    QVBoxLayout* m_column;
    QWidget* m_childBox;
    std::optional<int> m_height;
};

// A spinner centred in a box of the given height.
QWidget* makeAnalyticsSpinnerBox(int height, QWidget* parent);

} // namespace oravela
