#include "core/widgets/data/data_table_pinned_column.h"

#include "core/widgets/data/data_table_header.h"
#include "core/widgets/foundation/scroll_foot_room.h"

#include <QAbstractItemDelegate>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace oravela {

DataTablePinnedColumn::DataTablePinnedColumn(QTableView* main, Qt::Edge edge, const QString& name)
    : QObject(main)
    , m_main(main)
    , m_view(new QTableView(main))
    , m_mainViewport(main->viewport())
    , m_ownViewport(m_view->viewport())
    , m_edge(edge)
{
    m_view->setObjectName(name);
    m_view->setModel(main->model());
    m_view->setSelectionModel(main->selectionModel());
    m_view->setSelectionMode(main->selectionMode());
    m_view->setItemDelegate(main->itemDelegate());
    // Keys stay with the main view: it moves the current row and opens it with Enter.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataTableHeader* header = setUpDataTableView(m_view);
    header->followSortOf(main->horizontalHeader());
    header->setSectionResizeMode(QHeaderView::Fixed);
    connect(header, &QHeaderView::sectionClicked, this, &DataTablePinnedColumn::headerClicked);
    connect(m_view, &QTableView::clicked, this, &DataTablePinnedColumn::clicked);

    QScrollBar* mine = m_view->verticalScrollBar();
    QScrollBar* theirs = main->verticalScrollBar();
    connect(theirs, &QScrollBar::valueChanged, mine, &QScrollBar::setValue);
    connect(mine, &QScrollBar::valueChanged, theirs, &QScrollBar::setValue);
    // Room the table leaves under its rows (for pills floating over its foot) is the pinned rows' too, or
    // they would stop short of the table's end.
    connect(theirs, &QScrollBar::rangeChanged, this,
        [this] { ScrollFootRoom::of(m_view).setRoom(ScrollFootRoom::roomOf(m_main)); });
    // Without rows the table shows its placeholder, which the pinned column would cover.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(main->model(), signal, this, &DataTablePinnedColumn::updateShown);
    connect(main->model(), &QAbstractItemModel::modelReset, this, &DataTablePinnedColumn::updateShown);
    connect(main->model(), &QAbstractItemModel::layoutChanged, this, &DataTablePinnedColumn::updateShown);
    main->installEventFilter(this);
    main->viewport()->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->hide();
}

DataTablePinnedColumn::~DataTablePinnedColumn() { qDeleteAll(m_delegates); }

void DataTablePinnedColumn::pin(const QList<PinnedPart>& parts)
{
    for (const int column : std::as_const(m_columns))
        m_view->setItemDelegateForColumn(column, nullptr);
    qDeleteAll(m_delegates);
    m_delegates.clear();
    m_columns.clear();
    QList<int> widths;
    for (const PinnedPart& part : parts) {
        m_columns.append(part.column);
        widths.append(part.width);
        if (part.delegate)
            m_delegates.append(part.delegate);
        m_view->setItemDelegateForColumn(part.column, part.delegate);
    }
    if (m_columns.isEmpty()) {
        updateShown();
        return;
    }
    QHeaderView* header = m_view->horizontalHeader();
    const int columns = m_view->model()->columnCount();
    for (int other = 0; other < columns; ++other)
        m_view->setColumnHidden(other, !m_columns.contains(other));
    for (int place = 0; place < m_columns.size(); ++place)
        header->moveSection(header->visualIndex(m_columns.at(place)), place);
    setWidths(widths);
    m_view->verticalScrollBar()->setValue(m_main->verticalScrollBar()->value());
    updateShown();
    m_view->raise();
}

void DataTablePinnedColumn::updateShown()
{
    m_view->setVisible(!m_columns.isEmpty() && m_view->model()->rowCount() > 0);
}

void DataTablePinnedColumn::setWidths(const QList<int>& widths)
{
    m_width = 0;
    for (int part = 0; part < m_columns.size() && part < widths.size(); ++part) {
        m_view->horizontalHeader()->resizeSection(m_columns.at(part), widths.at(part));
        m_width += widths.at(part);
    }
    place();
}

void DataTablePinnedColumn::setInset(int inset)
{
    m_inset = inset;
    place();
}

QRect DataTablePinnedColumn::cellRect(const QModelIndex& index) const
{
    if (!m_columns.contains(index.column()))
        return {};
    const QRect cell = m_view->visualRect(index);
    const QPoint inMain = m_view->viewport()->mapTo(m_main, cell.topLeft());
    return QRect(m_main->viewport()->mapFrom(m_main, inMain), cell.size());
}

void DataTablePinnedColumn::follow()
{
    m_view->setSelectionMode(m_main->selectionMode());
    m_view->horizontalHeader()->viewport()->update();
}

void DataTablePinnedColumn::place()
{
    if (m_columns.isEmpty())
        return;
    const QRect viewport = m_main->viewport()->geometry();
    const QRect header = m_main->horizontalHeader()->geometry();
    // Hidden by its owner, not merely not shown yet: a table laid out before its dialog opens has its header.
    const bool titled = !m_main->horizontalHeader()->isHidden();
    m_view->horizontalHeader()->setVisible(titled);
    const int top = titled ? header.top() : viewport.top();
    // One pixel more for the rule between the pinned column and those scrolling beneath it.
    const int width = m_width + 1;
    const int left = m_edge == Qt::LeftEdge ? viewport.left() : viewport.right() + 1 - m_inset - width;
    m_view->setGeometry(left, top, width, viewport.bottom() + 1 - top);
}

bool DataTablePinnedColumn::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by the pointers kept: while the main view is destroyed its parts are gone.
    if ((watched == m_main || watched == m_mainViewport) && event->type() == QEvent::Resize)
        place();
    // A click on the pinned rows leaves the keys with the table, as a click on its other cells does.
    if (watched == m_ownViewport && event->type() == QEvent::MouseButtonPress)
        m_main->setFocus(Qt::MouseFocusReason);
    if (watched == m_ownViewport && event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        Q_EMIT menuRequested(m_view->indexAt(menu->pos()), menu->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_data_table_pinned_column.cpp"
