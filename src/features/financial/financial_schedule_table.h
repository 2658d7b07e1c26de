#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "features/financial/models/financial_schedule_rules.h"
#include "features/financial/models/schedule_range.h"
#include "features/financial/models/schedule_row_view.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;

namespace oravela {

class ScheduleCardDelegate;
class ScheduleCellDelegate;
class ScheduleCheckBox;
class ScheduleFilterRow;
class ScheduleFiltersDialog;
class ScheduleHeaderRow;
class ScheduleTableModel;
enum class ScheduleHit;
struct ScheduleChoiceFields;
struct ScheduleFilterChoices;

using ScheduleEntryAction = std::function<void(const QJsonObject&)>;

// What the page gives the schedule table. Optional actions change what is offered: without `onCharge` no
// row offers "Cobrança automática", without `onLinkPlan` no row offers "Vincular ao plano", without
// `onShowReceipt` a paid row offers no "Recibo", and without `selectedIds` there is no batch selection.
struct FinancialScheduleInputs
{
    JsonList entries;
    // One per entry when the page has read them already (`scheduleRangeEntries`); else the table reads them.
    std::vector<ScheduleRangeEntry> read = {};
    // Instead of `read`: a reading the page keeps, shared rather than copied row by row.
    ScheduleReading sharedRead = nullptr;
    // The categories of the schedule's type, for the category filter.
    JsonList categories;
    std::optional<AppSelectManage> categoryManage = std::nullopt;
    bool isIncome = false;
    ScheduleEntryAction onRegisterPayment = {};
    ScheduleEntryAction onEdit = {};
    ScheduleEntryAction onDelete = {};
    bool canDelete = false;
    ScheduleEntryAction onShowReceipt = {};
    ScheduleEntryAction onCharge = {};
    std::optional<QString> highlightedEntryId = std::nullopt;
    // The page's own items of a row's "Mais ações" menu, and what runs their values.
    std::function<QList<ScheduleMenuItem>(const QJsonObject&)> menuItemsFor = {};
    std::function<void(const QJsonObject&, const QString&)> onMenuAction = {};
    // The ticked open rows (the page owns the set); the table reports the whole new set.
    std::optional<QSet<QString>> selectedIds = std::nullopt;
    std::function<void(const QSet<QString>&)> onSelectionChanged = {};
    // Told the status label chosen in the status filter, none when it is cleared.
    std::function<void(const std::optional<QString>&)> onStatusFilterChanged = {};
    ScheduleEntryAction onLinkPlan = {};
};

// The table of financial entries of the receivables and payables schedules: due date, person, category,
// description, method, amount, status and actions per row; sorted by a title, filtered by column and by a
// search, with a batch selection of open rows. Below 600 px of its own width it turns into a list of
// cards with a "Filtros" dialog. It keeps its filters and sort while the page hands it new inputs, and
// never calls the service: every action goes back to the page, except the links, which open the patient's
// record, the treatment plan or the agenda.
class FinancialScheduleTable : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialScheduleTable(FinancialScheduleInputs inputs, QWidget* parent = nullptr);
    ~FinancialScheduleTable() override;

    void setInputs(FinancialScheduleInputs inputs);
    const ScheduleFilters& filters() const { return m_filters; }
    const ScheduleSort& sort() const { return m_sort; }
    // The rows shown, in their order (made anew: a count is visibleCount()).
    JsonList visibleRows() const;
    qsizetype visibleCount() const { return qsizetype(m_shown.size()); }
    bool isCompact() const;
    // The width the table lays itself out in (inside any content margins its page gives it).
    int offeredWidth() const;
    int scrollGutter() const;
    // Where a part of a shown row lies, in the coordinates of the list it is drawn in; empty when not shown.
    QRect partRect(const QString& entryId, ScheduleHit hit) const;
    QWidget* rowsViewport() const;
    QString emptyMessage() const;

    ScheduleHeaderRow* header() const { return m_header; }
    ScheduleFilterRow* filterRow() const { return m_filterRow; }
    // The cards' parts are null until the table is first shown too narrow for its columns.
    QLineEdit* compactSearch() const { return m_compactSearch; }
    QPushButton* filtersButton() const { return m_filtersButton; }
    ScheduleCheckBox* compactSelectAll() const { return m_compactCheck; }
    QTableView* tableView() const { return m_view; }
    QListView* listView() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWide();
    void buildCompact();
    void showCompactState();
    // Whether the cards, rather than the columns, are what the table shows now.
    bool compactShown() const;
    void connectFilterSignals();
    void bindChoiceFields(const ScheduleChoiceFields& fields);
    void refresh();
    // Everything refresh() shows but the rows: ticks, highlight, titles, filters, the empty text, the cards.
    void showAroundRows();
    void readEntryKeys();
    void layOut();
    ScheduleFilterChoices filterChoices() const;
    void setSearch(const QString& text);
    void setStatus(const std::optional<QString>& label);
    void changeFilters(const std::function<void(ScheduleFilters&)>& change);
    void clearFilters();
    void toggleAll();
    void toggleEntry(const QString& id);
    void zoneClicked(int row, ScheduleHit hit, const QRect& zone);
    // What a click on the part `hit` of a row does; `zone` is where the part lies (the menu opens under it).
    void runPart(const ScheduleRowView& view, ScheduleHit hit, const QRect& zone);
    void rowClicked(int row);
    void watchRowKeys(QAbstractItemView* view);
    // From the keyboard the menu lists the row's painted parts first, as they would be clicked.
    void showRowMenu(const ScheduleRowView& row, const QRect& zone, bool fromKeyboard);
    void openOrigin(const QJsonObject& entry);
    void openCompactFilters();

    FinancialScheduleInputs m_inputs;
    ScheduleReading m_read; // one per entry of m_inputs
    ScheduleFilters m_filters;
    ScheduleSort m_sort;
    std::vector<qsizetype> m_shown; // the entries shown, in their order
    ScheduleRowContext m_context; // what the rows were drawn for
    // Read from the entries once per inputs: the people at once, the keys when a filter first needs them.
    QStringList m_people;
    std::vector<ScheduleEntryKeys> m_keys;
    bool m_keysRead = false;
    ScheduleTickState m_tick;
    bool m_zoneClick = false;

    ScheduleTableModel* m_model;
    QStackedWidget* m_stack;
    QScrollArea* m_wideScroll = nullptr;
    QWidget* m_wideContent = nullptr;
    ScheduleHeaderRow* m_header = nullptr;
    ScheduleFilterRow* m_filterRow = nullptr;
    QTableView* m_view = nullptr;
    ScheduleCellDelegate* m_cellDelegate = nullptr;
    QLabel* m_wideEmpty = nullptr;
    QWidget* m_compact = nullptr;
    ScheduleCheckBox* m_compactCheck = nullptr;
    QLineEdit* m_compactSearch = nullptr;
    QPushButton* m_filtersButton = nullptr;
    QListView* m_list = nullptr;
    ScheduleCardDelegate* m_cardDelegate = nullptr;
    QLabel* m_compactEmpty = nullptr;
    QPointer<ScheduleFiltersDialog> m_filtersDialog;
};

} // namespace oravela
