#pragma once

#include "core/api/stock/stock_api.h"
#include "core/json/json_read.h"
#include "core/json/json_records.h"
#include "core/state/load_state.h"
#include "features/stock/models/stock_history_columns.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QListView;
class QTableView;

namespace oravela {

class AppSegmentedBar;
class LoadingState;
struct AppSegmentedItem;
class StockDateField;
class StockHistoryGeneralFilters;
class StockHistoryUserBox;
class StockHistoryCompactModel;
class StockHistoryTableModel;

// What a host hands the history: an item id for one item's movements (none: the whole stock) and the
// option lists of the whole-stock filters.
struct StockMovementsHistoryArgs
{
    std::optional<QString> itemId = std::nullopt;
    JsonList categories = {};
    JsonList stocks = {};
    JsonList places = {};
};

// The movements the service returns for the chosen dates, type and responsible user, shown with three levels
// of detail and exported as PDF (laid out by the service), CSV or JSON (the rows shown).
class StockMovementsHistoryView : public QWidget
{
    Q_OBJECT

public:
    explicit StockMovementsHistoryView(StockMovementsHistoryArgs args, QWidget* parent = nullptr);
    ~StockMovementsHistoryView() override;

    bool isGeneral() const { return !m_args.itemId.has_value(); }
    StockHistoryMode mode() const { return m_mode; }
    void setMode(StockHistoryMode mode);
    QList<StockHistoryColumn> columns() const;
    const JsonList& movements() const;
    QTableView* table() const { return m_table; }
    // The whole stock's item, category, stock, place and patient filters; null in an item's history.
    StockHistoryGeneralFilters* generalFilters() const { return m_general; }
    // The entries shown instead of the table on a narrow window.
    QListView* compactList() const { return m_compact; }
    static constexpr int compactWidth = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;

public:
    QJsonObject filterQuery() const;
    void load();
    void exportText(const QString& kind);
    void exportPdf();

private:
    struct Reply
    {
        JsonRecords movements;
        JsonList itemOptions;
    };

    QWidget* buildFilters();
    QList<AppSegmentedItem> modeItems();
    void redraw();
    StockMovementFilter filter() const;

    StockMovementsHistoryArgs m_args;
    StockHistoryMode m_mode = StockHistoryMode::simple;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    std::optional<QString> m_type;
    std::optional<qint64> m_userId;
    LoadState<Reply> m_load;
    StockHistoryTableModel* m_model = nullptr;
    AppSegmentedBar* m_modes = nullptr;
    QComboBox* m_typeBox = nullptr;
    StockHistoryUserBox* m_userBox = nullptr;
    QStackedWidget* m_body = nullptr;
    LoadingState* m_spinner = nullptr;
    QLabel* m_waiting = nullptr;
    QPushButton* m_retry = nullptr;
    QTableView* m_table = nullptr;
    StockHistoryGeneralFilters* m_general = nullptr;
    StockHistoryCompactModel* m_compactModel = nullptr;
    QListView* m_compact = nullptr;
};

} // namespace oravela
