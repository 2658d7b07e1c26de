#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/models/stock_report_csv.h"
#include "features/stock/models/stock_report_rules.h"

#include <QHash>
#include <QSet>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

namespace oravela {

class AppChipSelect;
class AppTabBar;
class AppTabChip;
class KpiCard;
class StockDateField;

using StockReportExport = std::function<void(const StockReportExportSelection&)>;

// What the stock page hands its report: which tab it shows, its three exports and the lists it loaded.
struct StockReportArgs
{
    bool kitsTab = false;
    StockReportExport onPrint;
    StockReportExport onExportCsv;
    StockReportExport onExportJson;
    JsonList stockCategories;
    JsonList stockLocations;
    JsonList physicalLocations;
    JsonList stockUnits;
};

struct StockReportReply
{
    QJsonObject summary;
    JsonList items;
    int periodDays = 30;
};

// Every item of the page's tab with its balance and its entries and exits over a period, narrowed locally
// by category, stock, status and expiry, an item's lots on unfolding, and the stock's movements in a
// second tab. It only reads; the exports are the page's.
class StockReportDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockReportDialog(QWidget* context, StockReportArgs args);

    const StockReportPeriod& period() const { return m_period; }
    const StockReportFilters& filters() const { return m_filters; }
    JsonList shownItems() const;
    StockReportExportSelection exportSelection() const;
    QTreeView* itemsView() const { return m_view; }
    QStandardItemModel* itemsModel() const { return m_model; }
    AppTabBar* tabs() const { return m_tabs; }
    QPushButton* exportButton() const { return m_export; }

    void setPreset(int days);
    void setCustomStart(std::optional<QDate> day);
    void setCustomEnd(std::optional<QDate> day);
    void setFilters(const StockReportFilters& filters);
    void load();

private:
    QWidget* buildOverview();
    QWidget* buildPeriodRow();
    QWidget* buildFilterRow();
    AppChipSelect* filterChip(
        const QString& label, const QString& name, std::optional<QString> StockReportFilters::*field);
    void redraw();
    void redrawFilters();
    void redrawItems();
    void fillLots(int row);
    void unfolded(const QModelIndex& index);
    void showTab(int index);

    StockReportArgs m_args;
    StockReportPeriod m_period;
    StockReportFilters m_filters;
    LoadState<StockReportReply> m_report;
    QHash<QString, JsonList> m_lots;
    QSet<QString> m_lotsLoading;
    QSet<QString> m_unfolded;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<AppTabChip*> m_presets;
    StockDateField* m_from = nullptr;
    StockDateField* m_to = nullptr;
    AppChipSelect* m_category = nullptr;
    AppChipSelect* m_location = nullptr;
    AppChipSelect* m_status = nullptr;
    AppChipSelect* m_expiry = nullptr;
    QPushButton* m_clearFilters = nullptr;
    QList<KpiCard*> m_kpis;
    QStackedWidget* m_list = nullptr;
    QTreeView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_export = nullptr;
};

// Opens the report over `context`; completes when it closes.
QCoro::Task<> showStockReportDialog(QWidget* context, StockReportArgs args);

} // namespace oravela
