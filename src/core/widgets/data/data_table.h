#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/data_column.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractItemDelegate;
class QKeyEvent;
class QLabel;
class QTableView;

namespace oravela {

class DataTableExpandableRows;
class DataTablePinnedColumn;
class JsonRecordFilterProxy;
class JsonRecordModel;
struct DataColumnRoom;

// The table every list of records uses: a QTableView over a JsonRecordModel through a
// JsonRecordFilterProxy, with the kit's cells (pills, amounts, dates, icon buttons), sorting by a click on
// a header and a placeholder text when no row is left to show. The columns fill the table's width; when it
// is short the column that names the rows keeps its minimum, the others shrink (their texts elided, the
// whole text in a tooltip), and past their minimums the table scrolls sideways with the name column and
// the buttons held at its edges (and a column kept in view, DataColumn::keptInView, beside the buttons).
class DataTable : public QWidget
{
    Q_OBJECT

public:
    explicit DataTable(QWidget* parent = nullptr);
    ~DataTable() override;
    Q_DISABLE_COPY_MOVE(DataTable)

    void setColumns(QList<DataColumn> columns);
    void setRecords(JsonList records);
    // The same, with the current row (and its selection) kept on its record when it is still listed.
    void setRecordsKeepingCurrent(JsonList records);
    void setPlaceholderText(const QString& text);
    // For pages the service sorts: a header click marks its column (a second click flips the direction)
    // and asks for that order through sortRequested instead of sorting the rows held.
    void setServerSort(bool serverSort);
    void clearSortMark();
    // Marks the column of `key` as the one the rows are sorted by (server sort).
    void setSortMark(const QString& key, Qt::SortOrder order);
    std::optional<int> sortMarkColumn() const { return m_markColumn; }
    // Columns (by key) edited in place: a click there asks for the editor instead of activating the row.
    void setEditableColumns(QStringList keys);
    // Where the user sees the cell of `record`'s row in the column `key`, in view coordinates; empty when
    // the row or column is not shown.
    QRect cellRect(const QString& recordId, const QString& key) const;
    // Where the user sees the cell of the `row`-th row shown and `column`, pinned or not, in view coordinates.
    QRect shownCellRect(int row, int column) const;
    // The column that names the rows (DataColumn::namesRows), or -1.
    int nameColumn() const;
    // The last column of buttons, or -1.
    int actionsColumn() const;
    QString placeholderText() const;
    // Lets the user pick several rows (Ctrl or Shift with a click); such a click selects without
    // activating. The choice survives new records for the ids still listed.
    void setMultiSelection(bool on);
    QList<QJsonObject> selectedRecords() const;
    QStringList selectedIds() const;
    void selectIds(const QStringList& ids);
    void clearSelection();

    JsonRecordModel* model() const { return m_model; }
    JsonRecordFilterProxy* proxy() const { return m_proxy; }
    QTableView* view() const { return m_view; }

Q_SIGNALS:
    // A row was clicked (outside its icon buttons) or Enter was pressed on it.
    void rowActivated(const QJsonObject& record);
    void actionTriggered(const QJsonObject& record, const QString& key);
    // A click on an editable cell; `cell` in the coordinates of the view's viewport.
    void cellEditRequested(const QJsonObject& record, const QString& key, const QRect& cell);
    // Server sort only: the column's key and the direction asked for.
    void sortRequested(const QString& key, Qt::SortOrder order);
    // A click on the check box of a check column (DataColumn::checkBoxes): the row's tick is to flip.
    void checkToggled(const QJsonObject& record);
    // A click on a check column's title box (DataColumn::headerChecked): every row it stands for is to flip.
    void headerCheckToggled();
    // A right click (or the menu key) on a row, at `globalPos`: the row's menu is asked for.
    void rowMenuRequested(const QJsonObject& record, const QPoint& globalPos);
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpView();
    void installDelegates();
    QAbstractItemDelegate* delegateFor(const DataColumn& column, QTableView* view);
    void applyColumnWidths();
    int settledViewportWidth() const;
    void followRowCount();
    DataColumnRoom roomOf(int column, bool namesRows) const;
    int contentFloor(DataCellKind kind) const;
    void holdEdgeColumns(bool overflows, const QList<int>& widths);
    // The widths of the widest texts of the columns that keep them whole, for the records held.
    void measureWholeTexts();
    void measureWholeTextsOf(int rows);
    DataTablePinnedColumn* pinnedAt(DataTablePinnedColumn*& pinned, Qt::Edge edge);
    void sortByHeader(int section, Qt::SortOrder order);
    void markServerSort(int section);
    void showSortMark();
    void activate(const QModelIndex& index);
    void updatePlaceholder();
    bool selectingClick() const;
    void followExpandableColumns();
    bool toggleCurrentExpandable(const QKeyEvent& press);

    JsonRecordModel* m_model;
    JsonRecordFilterProxy* m_proxy;
    QTableView* m_view;
    QLabel* m_placeholder;
    QList<QAbstractItemDelegate*> m_columnDelegates;
    // Only while a column grows row by row (DataColumn::expandable): every other table keeps one row height.
    DataTableExpandableRows* m_expandableRows = nullptr;
    DataTablePinnedColumn* m_pinnedStart = nullptr;
    DataTablePinnedColumn* m_pinnedEnd = nullptr;
    // The column kept in view, pinned just before the buttons.
    DataTablePinnedColumn* m_pinnedKept = nullptr;
    // Set while a click on an icon button is being handled, so the same click does not activate its row.
    bool m_actionClick = false;
    bool m_serverSort = false;
    bool m_multiSelection = false;
    // Columns overflowed while the table was hidden: its pinned views are made once it is shown.
    bool m_pinsWaiting = false;
    // The viewport width the columns were last laid out for.
    int m_laidWidth = -1;
    QStringList m_editableColumns;
    // Per column, the width its whole texts need (0 for the columns that may cut theirs).
    QList<int> m_wholeTextWidths;
    // Each measuring of the records; a later one drops the rest of an earlier one.
    int m_wholeTextRound = 0;
    std::optional<int> m_markColumn;
    Qt::SortOrder m_markOrder = Qt::AscendingOrder;
};

} // namespace oravela
