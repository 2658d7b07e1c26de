#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/stock/models/stock_picker_state.h"

#include <QPointer>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class StockPickerRowModel;

// The stock picker (see showStockPickerDialog): tabs, categories and search over the list on one side,
// the chosen items with their quantities on the other (below it on compact windows, only while something
// is chosen). It closes with its cart on "Concluir".
class StockPickerDialog : public AppDialog
{
    Q_OBJECT

public:
    StockPickerDialog(QWidget* context, const JsonList& items, const QString& title, StockPickerOptions options);

    const StockPickerState& state() const { return m_state; }
    QListView* list() const { return m_list; }
    StockPickerRowModel* rows() const { return m_rows; }
    QLineEdit* searchField() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column, const QString& title);
    void buildBody(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void refresh();
    void refreshBars();
    void refreshList();
    void refreshCart();
    void tapRow(const QModelIndex& index);
    void createItem();
    void updateSizing();

    StockPickerState m_state;
    StockPickerOptions m_options;
    AppSegmentedBar* m_tabs = nullptr;
    AppSegmentedBar* m_categories = nullptr;
    QLineEdit* m_search = nullptr;
    QAction* m_clearSearch = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QListView* m_list = nullptr;
    StockPickerRowModel* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QBoxLayout* m_body = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_cart = nullptr;
    QLabel* m_cartTitle = nullptr;
    QWidget* m_cartLines = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_done = nullptr;
    QPointer<QWidget> m_host;
};

} // namespace oravela
