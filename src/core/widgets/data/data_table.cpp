/*
 * Shows JSON records as a table: the records live in a model, a proxy sorts and filters them, and
 * one main view paints them through delegates chosen by column kind. Column widths are worked out
 * again when columns, measured texts, the viewport or the need for a scroll bar change, and each
 * such pass also decides which columns are held at the edges in extra pinned views. Those views
 * share the main view's header order and selection path, so clicks from either end in `activate`.
 * Sorting runs through the main header's indicator, and is done by the proxy or requested from
 * outside.
 */
#include "core/widgets/data/data_table.h"

#include "core/utils/after_next_frame.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/badge_cell_delegate.h"
#include "core/widgets/data/check_cell_delegate.h"
#include "core/widgets/data/current_record_keeper.h"
#include "core/widgets/data/data_column_widths.h"
#include "core/widgets/data/data_table_expandable_rows.h"
#include "core/widgets/data/data_table_header.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/data_table_pinned_column.h"
#include "core/widgets/data/date_cell_delegate.h"
#include "core/widgets/data/expandable_text_cell_delegate.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/money_cell_delegate.h"
#include "core/widgets/data/table_rows_in_sight.h"
#include "core/widgets/data/widest_text_meter.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A title holding a box is clicked to tick, not to sort.
bool sortsRows(const DataColumn& column) { return column.sortable() && !column.headerChecked; }

} // namespace

// `m_placeholder` is created on the viewport of `m_view`, so the view has to be initialized before
// it.
DataTable::DataTable(QWidget* parent)
    : QWidget(parent)
    , m_model(new JsonRecordModel(this))
    , m_proxy(new JsonRecordFilterProxy(this))
    , m_view(new QTableView(this))
    , m_placeholder(new QLabel(QStringLiteral("Nenhum registro encontrado."), m_view->viewport()))
{
    setObjectName(QStringLiteral("dataTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_proxy->setRecordModel(m_model);
    m_view->setModel(m_proxy);
    // Has to follow `setModel`: the view gets a new selection model there, and `setUpView`
    // connects to that one.
    setUpView();

    m_placeholder->setObjectName(QStringLiteral("dataTablePlaceholder"));
    m_placeholder->setProperty("textRole", QStringLiteral("muted"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // Lets clicks and context menus pass through the label to the viewport it covers.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->viewport()->installEventFilter(this);
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_proxy, signal, this, &DataTable::followRowCount);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataTable::followRowCount);
    // A changed layout refreshes the placeholder alone, while inserted, removed or reset rows also
    // check whether the scroll bar comes or goes.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataTable::updatePlaceholder);
    updatePlaceholder();
}

DataTable::~DataTable() = default;

void DataTable::setUpView()
{
    m_view->setObjectName(QStringLiteral("dataTableView"));
    m_view->setItemDelegate(new KitCellDelegate(m_view));
    m_view->setAlternatingRowColors(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    DataTableHeader* header = setUpDataTableView(m_view);
    header->setSortIndicatorShown(true);
    // Section -1 shows no column as sorted. It is set before `sortByHeader` is connected, so this
    // first change asks for no sorting.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &DataTable::sortByHeader);
    // A valid check state on the header section marks a title with a box. The click is reported as
    // a toggle here, while sorting listens to the indicator's signal instead.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_model->headerData(section, Qt::Horizontal, Qt::CheckStateRole).isValid())
            Q_EMIT headerCheckToggled();
    });
    connect(m_view, &QTableView::clicked, this, &DataTable::activate);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataTable::selectionChanged);
    m_view->installEventFilter(this);
    // A photo that arrives after its row was painted shows at once.
    if (NetworkImageCache* photos = currentImageCache())
        connect(photos, &NetworkImageCache::imageReady, m_view->viewport(), qOverload<>(&QWidget::update));
}

// The order of the steps matters: `delegateFor` needs `m_expandableRows` to be settled before it
// builds growing text cells, and `roomOf` reads the widths measured just before. The last call
// lays out the new columns even when the measuring finds no change and so skips its own layout.
void DataTable::setColumns(QList<DataColumn> columns)
{
    // The pinned views hold delegates of the old columns.
    for (DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned)
            pinned->pin({});
    }
    m_model->setColumns(std::move(columns));
    followExpandableColumns();
    installDelegates();
    measureWholeTexts();
    applyColumnWidths();
}

void DataTable::followExpandableColumns()
{
    const QList<DataColumn>& columns = m_model->columns();
    const bool grows = std::any_of(columns.cbegin(), columns.cend(), [](const DataColumn& column) {
        return (column.kind == DataCellKind::text && column.expandable.has_value())
            || (column.kind == DataCellKind::actions && column.stackedActions);
    });
    // The helper for growing rows exists exactly while some column can grow. If it already matches
    // the new columns, it is kept along with the views that follow it.
    if (grows == (m_expandableRows != nullptr))
        return;
    if (!grows) {
        // Cell delegates may have been built with this object, so `installDelegates` has to
        // replace them afterwards, as `setColumns` does.
        delete std::exchange(m_expandableRows, nullptr);
        // Rows may have been left taller by growing texts, so every view, pinned ones included,
        // goes back to the standard row height.
        for (QTableView* view : { m_view, m_pinnedStart ? m_pinnedStart->view() : nullptr,
                 m_pinnedKept ? m_pinnedKept->view() : nullptr, m_pinnedEnd ? m_pinnedEnd->view() : nullptr }) {
            for (int row = 0; view && row < view->verticalHeader()->count(); ++row)
                view->verticalHeader()->resizeSection(row, dataTableMetrics::rowHeight);
        }
        return;
    }
    m_expandableRows = new DataTableExpandableRows(m_view, m_model);
    for (DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned)
            m_expandableRows->follow(pinned->view());
    }
}

void DataTable::measureWholeTexts()
{
    // Makes a full measuring still waiting from an earlier call stale: it compares the number it
    // captured with this one and does nothing if they differ. Two quick calls to `setRecords` with
    // long lists thus lead to one full pass, for the latest records.
    ++m_wholeTextRound;
    const int rows = m_model->rowCount();
    const int inSight = tableRowsEverInSight(*m_view);
    if (rows <= inSight) {
        measureWholeTextsOf(rows);
        return;
    }
    // The rows a first frame can show now, every row once that frame is out: a long list read whole held its
    // first frame for tens of milliseconds. A column the rest widen grows then, before any is scrolled to.
    measureWholeTextsOf(inSight);
    afterNextFrame(this, [this, round = m_wholeTextRound] {
        if (round == m_wholeTextRound)
            measureWholeTextsOf(m_model->rowCount());
    });
}

// The widths of the columns that keep their texts whole, from the first `rows` rows in the order shown.
void DataTable::measureWholeTextsOf(int rows)
{
    const QList<int> before = m_wholeTextWidths;
    m_wholeTextWidths = QList<int>(m_model->columnCount(), 0);
    // When all rows are read their order does not matter, so the records are taken straight from
    // the model, including those the proxy hides. Otherwise the proxy's first rows are mapped back
    // to their records, and a row the proxy does not have gives a record below 0 and is skipped.
    const bool all = rows >= m_model->rowCount();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const DataColumn& shown = m_model->column(column);
        if (!shown.keepsWholeText)
            continue;
        // Semi-bold texts run wider than the view's font measures them.
        QFont font = m_view->font();
        if (shown.strongText || shown.strongAmounts)
            font.setWeight(QFont::DemiBold);
        WidestTextMeter meter(font);
        for (int row = 0; row < rows; ++row) {
            const int record = all ? row : m_proxy->mapToSource(m_proxy->index(row, 0)).row();
            if (record < 0)
                continue;
            // A cell of two lines is as wide as its widest.
            for (const QString& line : shown.displayText(m_model->record(record)).split(u'\n'))
                meter.add(line);
        }
        // A pixel more: the shaped line runs a fraction past the whole ones.
        m_wholeTextWidths[column] = meter.widest() + 2 * dataTableMetrics::cellPaddingX + 2;
    }
    // Laying out again is costly and is skipped when the second, full pass finds nothing wider
    // than the first.
    if (m_wholeTextWidths != before)
        applyColumnWidths();
}

void DataTable::setRecords(JsonList records)
{
    // The selected ids are read before the records are replaced and selected again in the new
    // ones. In single selection nothing is put back here; `setRecordsKeepingCurrent` covers the
    // current row.
    const QStringList kept = m_multiSelection ? selectedIds() : QStringList();
    m_model->setRecords(std::move(records));
    if (!kept.isEmpty())
        selectIds(kept);
    measureWholeTexts();
}

void DataTable::setRecordsKeepingCurrent(JsonList records)
{
    // Has to be created before `setRecords`, because it takes its note from the view while the old
    // rows are still there.
    const CurrentRecordKeeper kept(*m_view);
    setRecords(std::move(records));
    kept.restore(*m_view, *m_model, *m_proxy);
}

void DataTable::setMultiSelection(bool on)
{
    m_multiSelection = on;
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    for (DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned)
            pinned->follow();
    }
}

QList<QJsonObject> DataTable::selectedRecords() const
{
    QList<QJsonObject> records;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        records.append(index.data(JsonRecordModel::RecordRole).toJsonObject());
    return records;
}

// Records without a usable id are left out, so this list can be shorter than `selectedRecords`.
QStringList DataTable::selectedIds() const
{
    QStringList ids;
    for (const QJsonObject& record : selectedRecords()) {
        if (const auto id = jsonIdAsString(record.value(u"id")))
            ids.append(*id);
    }
    return ids;
}

// Replaces the selection: an empty list clears it. Ids that are not in the model, or whose rows
// the proxy hides, are passed over. One cell per row is enough, as the `Rows` flag widens it to
// the whole row.
void DataTable::selectIds(const QStringList& ids)
{
    QItemSelection selection;
    for (const QString& id : ids) {
        if (const std::optional<int> row = m_model->rowOfId(id)) {
            const QModelIndex index = m_proxy->mapFromSource(m_model->index(*row, 0));
            if (index.isValid())
                selection.select(index, index);
        }
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataTable::clearSelection() { m_view->clearSelection(); }

bool DataTable::selectingClick() const
{
    return m_multiSelection && (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
}

void DataTable::setPlaceholderText(const QString& text) { m_placeholder->setText(text); }

QString DataTable::placeholderText() const { return m_placeholder->text(); }

// Each view needs delegates of its own, made as its children, so this runs once for the main view
// and again for every column pinned. Null means the column has no special delegate and the view's
// general one paints it.
QAbstractItemDelegate* DataTable::delegateFor(const DataColumn& column, QTableView* view)
{
    switch (column.kind) {
    case DataCellKind::badge:
        return new BadgeCellDelegate(view);
    case DataCellKind::money: {
        auto* money = new MoneyCellDelegate(view);
        if (column.strongAmounts)
            money->setWeight(QFont::DemiBold);
        return money;
    }
    case DataCellKind::date:
        return new DateCellDelegate(view);
    case DataCellKind::check:
        return new CheckCellDelegate(view);
    case DataCellKind::actions: {
        auto* actions = new ActionsCellDelegate(column.actions, view, column.stackedActions);
        connect(
            actions, &ActionsCellDelegate::actionTriggered, this, [this](const QModelIndex& index, const QString& key) {
                // Pressing a button is also a click on its cell. The flag tells `activate` to
                // swallow that click, so the row does not open as well; growing texts below use it
                // the same way.
                m_actionClick = true;
                Q_EMIT actionTriggered(index.data(JsonRecordModel::RecordRole).toJsonObject(), key);
            });
        return actions;
    }
    case DataCellKind::text:
        if (column.expandable && m_expandableRows) {
            auto* grows = new ExpandableTextCellDelegate(*column.expandable, m_expandableRows, view);
            if (column.strongText)
                grows->setTextWeight(QFont::DemiBold);
            connect(grows, &ExpandableTextCellDelegate::toggleRequested, this, [this](const QModelIndex& index) {
                m_actionClick = true;
                m_expandableRows->toggle(index);
            });
            return grows;
        }
        if (column.strongText) {
            auto* strong = new KitCellDelegate(view);
            strong->setTextWeight(QFont::DemiBold);
            return strong;
        }
        break;
    }
    return nullptr;
}

void DataTable::installDelegates()
{
    // The view is made to let go of the delegates before they are deleted, since it keeps plain
    // pointers to them. The list can hold nulls for columns without a special delegate, and
    // deleting those does nothing.
    for (int column = 0; column < m_columnDelegates.size(); ++column)
        m_view->setItemDelegateForColumn(column, nullptr);
    qDeleteAll(m_columnDelegates);
    m_columnDelegates.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QAbstractItemDelegate* delegate = delegateFor(m_model->column(column), m_view);
        m_columnDelegates.append(delegate);
        m_view->setItemDelegateForColumn(column, delegate);
    }
}

// A column marked `namesRows` wins at once. Failing that comes the first text column that shares
// the room, then the first text column of all, then -1. For a badge, a text 200 wide and a text of
// width 0, the result is column 2.
int DataTable::nameColumn() const
{
    int firstText = -1;
    int firstSharing = -1;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const DataColumn& shown = m_model->column(column);
        if (shown.namesRows)
            return column;
        if (shown.kind != DataCellKind::text)
            continue;
        if (firstText < 0)
            firstText = column;
        if (firstSharing < 0 && shown.width == 0)
            firstSharing = column;
    }
    return firstSharing >= 0 ? firstSharing : firstText;
}

// Searches from the end, so with several columns of buttons the last one is taken.
int DataTable::actionsColumn() const
{
    for (int column = m_model->columnCount() - 1; column >= 0; --column) {
        if (m_model->column(column).kind == DataCellKind::actions)
            return column;
    }
    return -1;
}

// Amounts and dates are never cut: a figure read in part reads wrong.
int DataTable::contentFloor(DataCellKind kind) const
{
    const QFontMetrics metrics(m_view->font());
    const int padding = 2 * dataTableMetrics::cellPaddingX;
    switch (kind) {
    case DataCellKind::money:
        return metrics.horizontalAdvance(QStringLiteral("R$ 00.000,00")) + padding;
    case DataCellKind::date:
        return metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + padding;
    case DataCellKind::badge:
        return dataTableMetrics::badgeColumnMinWidth;
    case DataCellKind::text:
    case DataCellKind::actions:
    case DataCellKind::check:
        break;
    }
    return 0;
}

// Turns a column's settings into what `layOutDataColumns` expects, where a preferred width of 0
// means sharing. Returning the same number as preferred width and minimum keeps a column at that
// width however short the room is.
DataColumnRoom DataTable::roomOf(int column, bool namesRows) const
{
    const DataColumn& shown = m_model->column(column);
    if (shown.kind == DataCellKind::check)
        return { shown.width, shown.width };
    if (shown.kind == DataCellKind::actions) {
        // Buttons are never squeezed: a cut one could not be pressed.
        const int full = shown.width > 0
            ? shown.width
            : ActionButtonStrip(shown.actions, shown.stackedActions).fullWidth() + dataTableMetrics::cellPaddingX;
        return { full, full };
    }
    // The cast relies on `setUpDataTableView` having given the view a `DataTableHeader`.
    const auto* header = static_cast<const DataTableHeader*>(m_view->horizontalHeader());
    int minimum = shown.minWidth > 0
        ? shown.minWidth
        : std::max({ dataTableMetrics::columnMinWidth, header->titleRoom(shown.title), contentFloor(shown.kind) });
    int preferred = shown.width;
    // A column that keeps its texts whole is at least as wide as its widest, when it has room too.
    if (const int whole = column < m_wholeTextWidths.size() ? m_wholeTextWidths.at(column) : 0; whole > 0) {
        minimum = std::max(minimum, whole);
        // A preferred width of 0 has to stay 0, or a sharing column would turn into a fixed one.
        // With a minimum of 80 and a widest text of 180, a column 120 wide becomes 180 and 180,
        // while a sharing one becomes 0 and 180.
        preferred = preferred > 0 ? std::max(preferred, whole) : 0;
    }
    if (namesRows) {
        minimum = std::max(minimum, dataTableMetrics::nameColumnMinWidth);
        preferred = preferred > 0 ? std::max(preferred, minimum) : 0;
    }
    return { preferred, minimum, shown.share };
}

void DataTable::applyColumnWidths()
{
    QHeaderView* header = m_view->horizontalHeader();
    header->setStretchLastSection(false);
    const int name = nameColumn();
    QList<DataColumnRoom> rooms;
    for (int column = 0; column < m_model->columnCount(); ++column)
        rooms.append(roomOf(column, column == name));
    // Kept so that `followRowCount` can tell whether a change of rows calls for another layout.
    m_laidWidth = settledViewportWidth();
    const DataColumnWidths laid = layOutDataColumns(rooms, m_laidWidth);
    bool resized = false;
    {
        // The view would otherwise relay itself out and redraw from a timer, after the frame now due.
        const QSignalBlocker quiet(header);
        for (int column = 0; column < m_model->columnCount(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            // Compared before resizing, as the old size is gone afterwards.
            resized = resized || header->sectionSize(column) != laid.widths[column];
            header->resizeSection(column, laid.widths[column]);
        }
    }
    if (resized) {
        // With the header's signals blocked, the view has not heard of the new sizes, so its
        // scroll bars and geometry are updated here. `updateGeometries` is a protected slot of the
        // view, hence the call by name.
        QMetaObject::invokeMethod(m_view, "updateGeometries", Qt::DirectConnection);
        m_view->viewport()->update();
    }
    holdEdgeColumns(laid.overflows, laid.widths);
    // A new width wraps the texts of rows that grow with them anew.
    if (m_expandableRows)
        m_expandableRows->measure();
}

// Rows taller than the view bring its vertical scroll bar, which narrows the viewport only once the view
// lays its rows out, after the first frame. Laying the columns out for that width at once spares a second
// layout and the repaints it brings.
int DataTable::settledViewportWidth() const
{
    // For example, 100 rows of 40 pixels need 4000; in a viewport 800 wide and 600 high the bar is
    // sure to come, so with a bar of 12 the columns are laid out for 788. A bar that is transient
    // or not shown as needed leaves the width as it is.
    const int width = m_view->viewport()->width();
    const QSize bare = m_view->maximumViewportSize();
    const QScrollBar* bar = m_view->verticalScrollBar();
    const bool barTakesRoom = m_view->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && !m_view->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar);
    // Already narrowed (the bar is there), or the rows fit without it.
    if (!barTakesRoom || width < bare.width()
        || qint64(m_proxy->rowCount()) * m_view->verticalHeader()->defaultSectionSize() <= bare.height())
        return width;
    return width - bar->sizeHint().width();
}

// Rows that come or go before the view lays them out may bring or take away the bar the columns were laid
// out for, with no resize of the viewport to lay them out again.
void DataTable::followRowCount()
{
    updatePlaceholder();
    // Comparing with the width last used keeps most row changes from costing a layout, such as one
    // row added to a list that already scrolls.
    if (settledViewportWidth() != m_laidWidth)
        applyColumnWidths();
}

// Past the columns' minimums the rows scroll sideways: the name column goes first (after the tick column that
// leads the rows) and the buttons last, each held at its edge so that every row still says what it is, can be
// ticked and can be acted on; a column kept in view (the row's status) is held just before the buttons.
void DataTable::holdEdgeColumns(bool overflows, const QList<int>& widths)
{
    QHeaderView* header = m_view->horizontalHeader();
    const int count = m_model->columnCount();
    const int name = overflows ? nameColumn() : -1;
    const int actions = overflows ? actionsColumn() : -1;
    // The tick column is held when it is the first one and the name column comes after it.
    const int tick = name > 0 && m_model->column(0).kind == DataCellKind::check ? 0 : -1;
    int kept = -1;
    // If several columns ask to be kept in view, the last of them is held. One already held as
    // name, buttons or tick is not taken twice.
    for (int column = 0; overflows && column < count; ++column) {
        if (m_model->column(column).keptInView && column != name && column != actions && column != tick)
            kept = column;
    }
    // Sections are first put back in the model's order, since an earlier pass may have moved them.
    // The moves that follow then build on a known order: for tick, status (kept), name, text,
    // buttons they give 0 2 1 3 4, then 0 2 3 4 1 and finally 0 2 3 1 4. Moving the buttons last
    // is what leaves the kept column just before them.
    for (int column = 0; column < count; ++column)
        header->moveSection(header->visualIndex(column), column);
    if (name >= 0)
        header->moveSection(header->visualIndex(name), tick >= 0 ? 1 : 0);
    if (kept >= 0)
        header->moveSection(header->visualIndex(kept), count - 1);
    if (actions >= 0 && actions != name)
        header->moveSection(header->visualIndex(actions), count - 1);
    QList<int> start;
    for (const int column : { tick, name }) {
        if (column >= 0)
            start.append(column);
    }
    QList<int> end;
    if (actions >= 0 && actions != name)
        end.append(actions);
    QList<int> inView;
    if (kept >= 0)
        inView.append(kept);
    // `pinned` refers to the member itself, so that `pinnedAt` can store a newly made view in it.
    // The kept column is inset by the width of the buttons, as both are held at the right edge.
    const struct
    {
        DataTablePinnedColumn*& pinned;
        Qt::Edge edge;
        QList<int> columns;
        int inset;
    } edges[] = { { m_pinnedStart, Qt::LeftEdge, start, 0 }, { m_pinnedEnd, Qt::RightEdge, end, 0 },
        { m_pinnedKept, Qt::RightEdge, inView, end.isEmpty() ? 0 : widths[end.front()] } };
    // A table not shown yet has no width of its own: its pinned views wait for its first showing.
    const bool shown = m_view->isVisible();
    // Remembers that columns should be held but the view is still hidden; the viewport's show
    // event then lays the columns out again.
    m_pinsWaiting = !shown && (name >= 0 || actions >= 0 || kept >= 0);
    for (const auto& [slot, edge, columns, inset] : edges) {
        // A view is created once it has columns to hold and the table is shown. One that already
        // exists is also visited with an empty list, so that it gives up its columns when the
        // table no longer overflows.
        DataTablePinnedColumn* pinned = !columns.isEmpty() && shown ? pinnedAt(slot, edge) : slot;
        if (!pinned)
            continue;
        pinned->setInset(inset);
        QList<int> held;
        for (const int column : columns)
            held.append(widths[column]);
        // Compared by hand: Qt's list comparison hands two empty lists' null data to memcmp.
        const QList<int>& now = pinned->columns();
        // While the same columns are held, as in a resize, new widths are enough and the delegates
        // stay. Other columns need delegates built anew for this view.
        if (now.size() == columns.size() && std::equal(now.cbegin(), now.cend(), columns.cbegin())) {
            pinned->setWidths(held);
            continue;
        }
        QList<PinnedPart> parts;
        for (const int column : columns)
            parts.append({ column, widths[column], delegateFor(m_model->column(column), pinned->view()) });
        pinned->pin(parts);
    }
}

DataTablePinnedColumn* DataTable::pinnedAt(DataTablePinnedColumn*& pinned, Qt::Edge edge)
{
    if (pinned)
        return pinned;
    // The slot's address is compared because the kept column and the buttons share the right edge,
    // so the edge alone could not tell them apart.
    const QString name = &pinned == &m_pinnedKept ? QStringLiteral("dataTablePinnedKept")
        : edge == Qt::LeftEdge                    ? QStringLiteral("dataTablePinnedStart")
                                                  : QStringLiteral("dataTablePinnedEnd");
    pinned = new DataTablePinnedColumn(m_view, edge, name);
    if (m_expandableRows)
        m_expandableRows->follow(pinned->view());
    connect(pinned, &DataTablePinnedColumn::clicked, this, &DataTable::activate);
    connect(pinned, &DataTablePinnedColumn::menuRequested, this, [this](const QModelIndex& index, QPoint at) {
        if (index.isValid())
            Q_EMIT rowMenuRequested(index.data(JsonRecordModel::RecordRole).toJsonObject(), at);
    });
    connect(pinned, &DataTablePinnedColumn::headerClicked, this, [this](int section) {
        // The pinned header passes its click on as if the table's own header had been clicked.
        QHeaderView* header = m_view->horizontalHeader();
        // A click on the column already sorted upwards turns the order; any other click starts
        // ascending. Setting the indicator makes the main header emit its change, which leads into
        // `sortByHeader`.
        const bool again
            = header->sortIndicatorSection() == section && header->sortIndicatorOrder() == Qt::AscendingOrder;
        header->setSortIndicator(section, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    return pinned;
}

void DataTable::setServerSort(bool serverSort) { m_serverSort = serverSort; }

void DataTable::clearSortMark()
{
    m_markColumn.reset();
    m_markOrder = Qt::AscendingOrder;
    showSortMark();
}

// Moves the mark without emitting `sortRequested`. An empty or unknown key leaves no column
// marked, and if several columns share the key the last one gets the mark.
void DataTable::setSortMark(const QString& key, Qt::SortOrder order)
{
    m_markColumn.reset();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (!key.isEmpty() && m_model->column(column).key == key)
            m_markColumn = column;
    }
    m_markOrder = order;
    showSortMark();
}

void DataTable::showSortMark()
{
    // Unblocked, setting the indicator would call `sortByHeader`, and with server sort that would
    // turn the order and ask for the rows again. The pinned views are told by hand as the header
    // stays silent.
    const QSignalBlocker blocker(m_view->horizontalHeader());
    m_view->horizontalHeader()->setSortIndicator(m_markColumn.value_or(-1), m_markOrder);
    for (DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned)
            pinned->follow();
    }
}

// The header has already moved its own indicator by now, so the order is worked out from the
// stored mark instead. Repeated clicks on one column give ascending, descending, ascending. A
// column that cannot be sorted puts the old mark back and requests nothing.
void DataTable::markServerSort(int section)
{
    if (section < 0 || section >= m_model->columnCount() || !sortsRows(m_model->column(section))) {
        showSortMark();
        return;
    }
    m_markOrder
        = m_markColumn == section && m_markOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_markColumn = section;
    showSortMark();
    Q_EMIT sortRequested(m_model->column(section).key, m_markOrder);
}

void DataTable::sortByHeader(int section, Qt::SortOrder order)
{
    if (m_serverSort) {
        markServerSort(section);
        return;
    }
    if (section >= 0 && section < m_model->columnCount() && sortsRows(m_model->column(section))) {
        m_proxy->sort(section, order);
        return;
    }
    // A column of buttons has no order: keep the indicator where the rows are sorted.
    const QSignalBlocker blocker(m_view->horizontalHeader());
    m_view->horizontalHeader()->setSortIndicator(m_proxy->sortColumn(), m_proxy->sortOrder());
    for (DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned)
            pinned->follow();
    }
}

void DataTable::setEditableColumns(QStringList keys) { m_editableColumns = std::move(keys); }

// Gives an empty rectangle when the record or the key is unknown. A record the proxy hides maps to
// row -1, which `shownCellRect` also answers with an empty one.
QRect DataTable::cellRect(const QString& recordId, const QString& key) const
{
    const std::optional<int> row = m_model->rowOfId(recordId);
    for (int column = 0; row && column < m_model->columnCount(); ++column) {
        if (m_model->column(column).key == key)
            return shownCellRect(m_proxy->mapFromSource(m_model->index(*row, column)).row(), column);
    }
    return {};
}

QRect DataTable::shownCellRect(int row, int column) const
{
    const QModelIndex index = m_proxy->index(row, column);
    if (!index.isValid())
        return {};
    // A held column is drawn by its pinned view, so its place there counts rather than the one it
    // has in the scrolled main view.
    for (const DataTablePinnedColumn* pinned : { m_pinnedStart, m_pinnedKept, m_pinnedEnd }) {
        if (pinned && pinned->columns().contains(column))
            return pinned->cellRect(index);
    }
    return m_view->visualRect(index);
}

void DataTable::activate(const QModelIndex& index)
{
    // The exchange comes first so that the flag is cleared on every call, even when another
    // condition would end it. Left set, it would swallow the next click.
    if (std::exchange(m_actionClick, false) || !index.isValid() || selectingClick())
        return;
    if (m_model->column(index.column()).kind == DataCellKind::check) {
        // A tick cell without a check state does nothing: the click neither toggles nor opens the
        // row.
        if (index.data(Qt::CheckStateRole).isValid())
            Q_EMIT checkToggled(index.data(JsonRecordModel::RecordRole).toJsonObject());
        return;
    }
    const QString key = m_model->column(index.column()).key;
    if (!key.isEmpty() && m_editableColumns.contains(key)) {
        Q_EMIT cellEditRequested(
            index.data(JsonRecordModel::RecordRole).toJsonObject(), key, m_view->visualRect(index));
        return;
    }
    Q_EMIT rowActivated(index.data(JsonRecordModel::RecordRole).toJsonObject());
}

bool DataTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        m_placeholder->setGeometry(m_view->viewport()->rect().adjusted(24, 24, -24, -24));
        applyColumnWidths();
    }
    // Once shown, the table takes its width from the layout: the pins skipped before wait for it.
    if (watched == m_view->viewport() && event->type() == QEvent::Show && m_pinsWaiting)
        QMetaObject::invokeMethod(this, &DataTable::applyColumnWidths, Qt::QueuedConnection);
    // The event can arrive at the view or at its viewport, and its position is relative to
    // whichever got it, so it is mapped to the viewport before looking up the row. Off any row the
    // event goes on as usual.
    if ((watched == m_view->viewport() || watched == m_view) && event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // From the keyboard, the current row's menu.
        const QModelIndex index = menu->reason() == QContextMenuEvent::Keyboard
            ? m_view->currentIndex()
            : m_view->indexAt(m_view->viewport()->mapFrom(static_cast<QWidget*>(watched), menu->pos()));
        if (index.isValid()) {
            Q_EMIT rowMenuRequested(index.data(JsonRecordModel::RecordRole).toJsonObject(), menu->globalPos());
            return true;
        }
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Growing texts get the key first. If they decline it, Enter takes the same path as a
        // click, so on a tick cell it toggles and on an editable cell it asks for editing.
        if (toggleCurrentExpandable(*static_cast<QKeyEvent*>(event)))
            return true;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            activate(m_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Space opens or closes the current row's growing text; Enter does so on that cell itself and opens the row
// elsewhere. With Ctrl or Shift the keys keep picking rows.
bool DataTable::toggleCurrentExpandable(const QKeyEvent& press)
{
    const QModelIndex current = m_view->currentIndex();
    const int key = press.key();
    if (!m_expandableRows || !current.isValid()
        || (press.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    const QModelIndex cell = m_expandableRows->linkedCell(current.row());
    const bool onCell = cell.isValid() && cell.column() == current.column();
    // With the growing text in column 1 and the current cell in column 3, Space toggles the text,
    // while Enter returns false here and `eventFilter` goes on to open the row.
    if (!cell.isValid() || (key != Qt::Key_Space && !((key == Qt::Key_Return || key == Qt::Key_Enter) && onCell)))
        return false;
    m_expandableRows->toggle(cell);
    return true;
}

// Counts the proxy's rows, so the text also shows when there are records but the filter hides them
// all.
void DataTable::updatePlaceholder() { m_placeholder->setVisible(m_proxy->rowCount() == 0); }

} // namespace oravela

#include "moc_data_table.cpp"
