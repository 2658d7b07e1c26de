#pragma once

#include "features/stock/models/stock_screen_state.h"
#include "features/stock/models/stock_table_rows.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QProgressBar;

namespace oravela {

class AppIconButton;
class AppMultiChipSelect;
class StockTagFilterButton;
class AppChipSelect;
class AppTabBar;
class AppTabChipBar;
class ClockTimer;
class DataTable;
class FilterBar;
class KpiCard;
class PageScaffold;
class RecordCardDelegate;
class StockScreenActions;

// The clinic's stock: supplies and kits, one service page of 50 at a time, with the key figures, a search,
// filters, sorting by column and a pager. Renders its StockScreenState; what is done with a row goes
// through StockScreenActions.
class StockScreen : public QWidget
{
    Q_OBJECT

public:
    explicit StockScreen(const StockScreenInputs& inputs, QWidget* parent = nullptr);
    ~StockScreen() override;

    StockScreenState& state() const { return *m_state; }
    DataTable* table() const { return m_table; }
    // The narrow page's cards, over the table's rows.
    QListView* cards() const { return m_cards; }
    RecordCardDelegate* cardDelegate() const { return m_cardDelegate; }

    // The periodic refresh's tick: a silent reload when the page is in sight and nothing covers it.
    void autoRefreshTick();
    // "Davidadudo por IA": an invoice read and posted; the page says how many lines went in and reloads.
    void importInvoice();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildToolbar();
    QWidget* buildBody();
    QWidget* buildKpis(QWidget* parent);
    FilterBar* buildFilterBar(QWidget* parent);
    QWidget* buildNoMatch(QWidget* parent);
    QWidget* buildFooter(QWidget* parent);
    QWidget* buildRequestBar(QWidget* parent);
    void redrawRequestBar();
    void connectTable();
    QListView* buildCards(QWidget* parent);
    void rowAction(const QJsonObject& row, const QString& key);
    void cardActivated(const QJsonObject& row);
    bool compact() const;
    void showItemsLayout();
    void dimItemsArea(bool dim);
    void rebuildHeader();
    void rebuildEmptyState();
    void redraw();
    void redrawFilters();
    void redrawKpis();
    void redrawLocations();
    void redrawItemsArea();
    void showRows();
    void pickExpiresBefore();
    void startTimers();
    bool coveredOrHidden() const;

    StockScreenState* m_state;
    StockScreenActions* m_actions;
    PageScaffold* m_scaffold = nullptr;
    AppTabBar* m_tabs = nullptr;
    AppTabChipBar* m_locations = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppMultiChipSelect* m_categoryChip = nullptr;
    AppChipSelect* m_membershipChip = nullptr;
    StockTagFilterButton* m_quantityChip = nullptr;
    StockTagFilterButton* m_expiryChip = nullptr;
    QPushButton* m_expiresChip = nullptr;
    AppIconButton* m_expiresClear = nullptr;
    QPushButton* m_expiringChip = nullptr;
    QList<KpiCard*> m_kpis;
    QProgressBar* m_progress = nullptr;
    QWidget* m_requestBar = nullptr;
    QLabel* m_requestText = nullptr;
    QPushButton* m_requestSubmit = nullptr;
    QWidget* m_itemsArea = nullptr;
    DataTable* m_table = nullptr;
    QListView* m_cards = nullptr;
    RecordCardDelegate* m_cardDelegate = nullptr;
    // The table's readers share it: a row's texts are worked out once, when first drawn.
    std::shared_ptr<StockRowCells> m_cells = std::make_shared<StockRowCells>(*m_state);
    QWidget* m_noMatch = nullptr;
    QLabel* m_noMatchText = nullptr;
    QPushButton* m_otherTabButton = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QLabel* m_pageLabel = nullptr;
    AppIconButton* m_previous = nullptr;
    AppIconButton* m_next = nullptr;
    AppIconButton* m_refresh = nullptr;
    // What the table holds: the same again is not set again, as that resets its current row and selection.
    JsonList m_shownRows;
    StockRowCellsInputs m_shownCellsInputs;
    QString m_shownHeaderKey;
    QString m_shownSubtitle;
    QString m_shownEmptyKey;
    QString m_shownLocationsKey;
    std::unique_ptr<ClockTimer> m_highlightTimer;
    bool m_reportPending = false;
    std::unique_ptr<ClockTimer> m_refreshTimer;
};

} // namespace oravela
