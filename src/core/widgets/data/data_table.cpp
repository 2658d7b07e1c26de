#include "core/widgets/data/data_table.h"

#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/badge_cell_delegate.h"
#include "core/widgets/data/data_table_header.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/date_cell_delegate.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/money_cell_delegate.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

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
    setUpView();

    m_placeholder->setObjectName(QStringLiteral("dataTablePlaceholder"));
    m_placeholder->setProperty("textRole", QStringLiteral("muted"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->viewport()->installEventFilter(this);
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(m_proxy, signal, this, &DataTable::updatePlaceholder);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataTable::updatePlaceholder);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataTable::updatePlaceholder);
    updatePlaceholder();
}

DataTable::~DataTable() = default;

void DataTable::setUpView()
{
    m_view->setObjectName(QStringLiteral("dataTableView"));
    m_view->setItemDelegate(new KitCellDelegate(m_view));
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(dataTableMetrics::rowHeight);

    auto* header = new DataTableHeader(m_view);
    m_view->setHorizontalHeader(header);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &DataTable::sortByHeader);
    connect(m_view, &QTableView::clicked, this, &DataTable::activate);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataTable::selectionChanged);
    m_view->installEventFilter(this);
}

void DataTable::setColumns(QList<DataColumn> columns)
{
    m_model->setColumns(std::move(columns));
    installDelegates();
    applyColumnWidths();
}

void DataTable::setRecords(JsonList records)
{
    const QStringList kept = m_multiSelection ? selectedIds() : QStringList();
    m_model->setRecords(std::move(records));
    if (!kept.isEmpty())
        selectIds(kept);
}

void DataTable::setMultiSelection(bool on)
{
    m_multiSelection = on;
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<QJsonObject> DataTable::selectedRecords() const
{
    QList<QJsonObject> records;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        records.append(index.data(JsonRecordModel::RecordRole).toJsonObject());
    return records;
}

QStringList DataTable::selectedIds() const
{
    QStringList ids;
    for (const QJsonObject& record : selectedRecords()) {
        if (const auto id = jsonIdAsString(record.value(u"id")))
            ids.append(*id);
    }
    return ids;
}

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

QAbstractItemDelegate* DataTable::delegateFor(const DataColumn& column)
{
    switch (column.kind) {
    case DataCellKind::badge:
        return new BadgeCellDelegate(m_view);
    case DataCellKind::money:
        return new MoneyCellDelegate(m_view);
    case DataCellKind::date:
        return new DateCellDelegate(m_view);
    case DataCellKind::actions: {
        auto* actions = new ActionsCellDelegate(column.actions, m_view);
        connect(
            actions, &ActionsCellDelegate::actionTriggered, this, [this](const QModelIndex& index, const QString& key) {
                m_actionClick = true;
                Q_EMIT actionTriggered(index.data(JsonRecordModel::RecordRole).toJsonObject(), key);
            });
        return actions;
    }
    case DataCellKind::text:
        break;
    }
    return nullptr;
}

void DataTable::installDelegates()
{
    for (int column = 0; column < m_columnDelegates.size(); ++column)
        m_view->setItemDelegateForColumn(column, nullptr);
    qDeleteAll(m_columnDelegates);
    m_columnDelegates.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QAbstractItemDelegate* delegate = delegateFor(m_model->column(column));
        m_columnDelegates.append(delegate);
        m_view->setItemDelegateForColumn(column, delegate);
    }
}

void DataTable::applyColumnWidths()
{
    QHeaderView* header = m_view->horizontalHeader();
    header->setStretchLastSection(false);
    QList<int> widths;
    int fixed = 0;
    int sharing = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const DataColumn& shown = m_model->column(column);
        int width = shown.width;
        if (width == 0 && shown.kind == DataCellKind::actions)
            width = ActionButtonStrip(shown.actions).fullWidth() + dataTableMetrics::cellPaddingX;
        widths.append(width);
        fixed += width;
        sharing += width > 0 ? 0 : 1;
    }
    // A sharing column with a minimum keeps it when the room left would be less: the table then scrolls.
    const int share = sharing > 0 ? (m_view->viewport()->width() - fixed) / sharing : 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int minimum = m_model->column(column).minimumWidth;
        const int width = widths.at(column) > 0 ? widths.at(column) : (minimum > share ? minimum : 0);
        header->setSectionResizeMode(column, width > 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (width > 0)
            header->resizeSection(column, width);
    }
}

void DataTable::setServerSort(bool serverSort) { m_serverSort = serverSort; }

void DataTable::clearSortMark()
{
    m_markColumn.reset();
    m_markOrder = Qt::AscendingOrder;
    showSortMark();
}

void DataTable::showSortMark()
{
    const QSignalBlocker blocker(m_view->horizontalHeader());
    m_view->horizontalHeader()->setSortIndicator(m_markColumn.value_or(-1), m_markOrder);
}

void DataTable::markServerSort(int section)
{
    if (section < 0 || section >= m_model->columnCount() || !m_model->column(section).sortable()) {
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
    if (section >= 0 && section < m_model->columnCount() && m_model->column(section).sortable()) {
        m_proxy->sort(section, order);
        return;
    }
    // A column of buttons has no order: keep the indicator where the rows are sorted.
    const QSignalBlocker blocker(m_view->horizontalHeader());
    m_view->horizontalHeader()->setSortIndicator(m_proxy->sortColumn(), m_proxy->sortOrder());
}

void DataTable::setEditableColumns(QStringList keys) { m_editableColumns = std::move(keys); }

QRect DataTable::cellRect(const QString& recordId, const QString& key) const
{
    const std::optional<int> row = m_model->rowOfId(recordId);
    for (int column = 0; row && column < m_model->columnCount(); ++column) {
        if (m_model->column(column).key == key)
            return m_view->visualRect(m_proxy->mapFromSource(m_model->index(*row, column)));
    }
    return {};
}

void DataTable::activate(const QModelIndex& index)
{
    if (std::exchange(m_actionClick, false) || !index.isValid() || selectingClick())
        return;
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
        const auto& columns = m_model->columns();
        if (std::any_of(
                columns.cbegin(), columns.cend(), [](const DataColumn& column) { return column.minimumWidth > 0; }))
            applyColumnWidths();
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            activate(m_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataTable::updatePlaceholder() { m_placeholder->setVisible(m_proxy->rowCount() == 0); }

} // namespace oravela

#include "moc_data_table.cpp"
