#include "core/widgets/data/data_table_expandable_rows.h"

#include "core/json/json_read.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/action_button_strip.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/expandable_text_cell_delegate.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/table_rows_in_sight.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace oravela {

DataTableExpandableRows::DataTableExpandableRows(QTableView* main, const JsonRecordModel* records)
    : QObject(main)
    , m_main(main)
    , m_records(records)
{
    m_views.append(main);
    listen();
}

// Each change of the rows shown lays the views' sections out anew (at the default height, or each following its
// row): the heights are given once every view has done so, so its connections come after theirs. They are
// stale from the moment the change is announced, so that the table, which lays its columns out on the same
// change before this hears of it, measures them and this only gives them again.
void DataTableExpandableRows::listen()
{
    QAbstractItemModel* shown = m_main->model();
    disconnect(shown, nullptr, this, nullptr);
    const auto stale = [this] { m_heightsStale = true; };
    connect(shown, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
    connect(shown, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
    connect(shown, &QAbstractItemModel::modelAboutToBeReset, this, stale);
    connect(shown, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
    const auto changed = [this] { measure(); };
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(shown, signal, this, changed);
    connect(shown, &QAbstractItemModel::modelReset, this, changed);
    connect(shown, &QAbstractItemModel::layoutChanged, this, changed);
    connect(shown, &QAbstractItemModel::dataChanged, this, [this] {
        m_heightsStale = true;
        measure();
    });
}

void DataTableExpandableRows::follow(QTableView* view)
{
    if (!m_views.contains(view))
        m_views.append(view);
    listen();
    measure();
}

// A record without an id is known by its place among the records held, which no sort or filter changes.
QString DataTableExpandableRows::keyOf(const QModelIndex& index) const
{
    const QJsonObject record = index.data(JsonRecordModel::RecordRole).toJsonObject();
    if (const std::optional<QString> id = jsonIdAsString(record.value(u"id")))
        return *id;
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
    const int held = proxy ? proxy->mapToSource(index).row() : index.row();
    return u'#' + QString::number(held);
}

bool DataTableExpandableRows::isExpanded(const QModelIndex& index) const
{
    return index.isValid() && m_expanded.contains(keyOf(index));
}

void DataTableExpandableRows::toggle(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString key = keyOf(index);
    if (!m_expanded.remove(key))
        m_expanded.insert(key);
    // Every row at once: a list as tall as its rows, on a page that scrolls, may show this one anywhere.
    m_heightsStale = true;
    measure(RowsFirstMeasured::all);
    for (const QPointer<QTableView>& view : std::as_const(m_views)) {
        if (view)
            view->viewport()->update();
    }
}

int DataTableExpandableRows::linesOf(const QModelIndex& index) const
{
    const DataColumn& column = m_records->column(index.column());
    const int width
        = std::max(1, m_main->horizontalHeader()->sectionSize(index.column()) - 2 * dataTableMetrics::cellPaddingX);
    QHash<QString, int>& lines = m_lines[index.column()];
    if (m_measuredWidths.value(index.column(), -1) != width) {
        lines.clear();
        m_measuredWidths[index.column()] = width;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (const auto known = lines.constFind(text); known != lines.cend())
        return *known;
    const int count = boardCardTextLines(
        ExpandableTextCellDelegate::wrappedText(text), m_main->font(), width, column.expandable->expandedLines);
    lines.insert(text, count);
    return count;
}

QModelIndex DataTableExpandableRows::linkedCell(int row) const
{
    const QAbstractItemModel* shown = m_main->model();
    for (int column = 0; column < m_records->columnCount(); ++column) {
        const std::optional<DataExpandableText>& text = m_records->column(column).expandable;
        const QModelIndex cell = shown->index(row, column);
        if (text && cell.isValid() && linesOf(cell) > text->collapsedLines)
            return cell;
    }
    return {};
}

int DataTableExpandableRows::heightOf(int row) const
{
    const QAbstractItemModel* shown = m_main->model();
    int height = dataTableMetrics::rowHeight;
    for (int column = 0; column < m_records->columnCount(); ++column) {
        const DataColumn& kind = m_records->column(column);
        const std::optional<DataExpandableText>& text = kind.expandable;
        if (m_main->isColumnHidden(column))
            continue;
        const QModelIndex cell = shown->index(row, column);
        if (kind.kind == DataCellKind::actions && kind.stackedActions) {
            const QJsonObject record = cell.data(JsonRecordModel::RecordRole).toJsonObject();
            height = std::max(
                height, ActionButtonStrip(kind.actions, true).height(record) + 2 * dataTableMetrics::cellPaddingY);
            continue;
        }
        if (!text)
            continue;
        const auto block = ExpandableTextCellDelegate::blockOf(*text, linesOf(cell), isExpanded(cell), m_main->font());
        height = std::max(height, block.height + 2 * dataTableMetrics::cellPaddingY);
    }
    return height;
}

QList<int> DataTableExpandableRows::measuredShape() const
{
    QList<int> shape;
    shape.reserve(m_records->columnCount());
    for (int column = 0; column < m_records->columnCount(); ++column) {
        if (m_main->isColumnHidden(column))
            shape.append(-1);
        else
            shape.append(m_records->column(column).expandable ? m_main->horizontalHeader()->sectionSize(column) : 0);
    }
    return shape;
}

void DataTableExpandableRows::measure() { measure(RowsFirstMeasured::inSight); }

void DataTableExpandableRows::measure(RowsFirstMeasured first)
{
    const int rows = int(m_main->model()->rowCount());
    QList<int> shape = measuredShape();
    if (m_heightsStale || m_heights.size() != rows || shape != m_heightsShape || m_main->font() != m_heightsFont) {
        m_heightsShape = std::move(shape);
        m_heightsFont = m_main->font();
        m_heightsStale = false;
        ++m_heightsRound;
        // At the top of a long list the rows a frame can show are measured now, the rest once that frame is
        // out: measured whole, a list of thousands held its first frame. Until then a row keeps its height.
        const bool atTop = m_main->verticalScrollBar()->value() == 0;
        const int now
            = first == RowsFirstMeasured::inSight && atTop ? std::min(rows, tableRowsEverInSight(*m_main)) : rows;
        m_heights.resize(rows, dataTableMetrics::rowHeight);
        measureRows(0, now);
        if (now < rows) {
            afterNextFrame(this, [this, now, round = m_heightsRound] {
                if (round == m_heightsRound && m_heights.size() == m_main->model()->rowCount()) {
                    measureRows(now, int(m_heights.size()));
                    giveHeights();
                }
            });
        }
    }
    giveHeights();
}

void DataTableExpandableRows::measureRows(int first, int end)
{
    for (int row = first; row < end; ++row)
        m_heights[row] = heightOf(row);
}

void DataTableExpandableRows::giveHeights() const
{
    const int rows = int(m_heights.size());
    for (const QPointer<QTableView>& view : std::as_const(m_views)) {
        QHeaderView* sections = view ? view->verticalHeader() : nullptr;
        for (int row = 0; sections && row < std::min(rows, sections->count()); ++row) {
            if (sections->sectionSize(row) != m_heights.at(row))
                sections->resizeSection(row, m_heights.at(row));
        }
    }
}

} // namespace oravela

#include "moc_data_table_expandable_rows.cpp"
