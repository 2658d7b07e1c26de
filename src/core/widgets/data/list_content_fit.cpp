#include "core/widgets/data/list_content_fit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollArea>

namespace oravela {

namespace {

// The view's item options are protected; naming them through a subclass lets the fit ask for them once.
struct ItemOptionReader : QAbstractItemView
{
    using QAbstractItemView::initViewItemOption;
};

QScrollArea* enclosingScrollArea(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above))
            return area;
    }
    return nullptr;
}

} // namespace

ListContentFit::ListContentFit(QAbstractItemView* view, QWidget* sized)
    : QObject(view)
    , m_view(view)
    , m_sized(sized)
{
    // A page pads what it shows with contents margins: the fitted height grows by them.
    sized->installEventFilter(this);
}

bool ListContentFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sized && event->type() == QEvent::ContentsRectChange)
        refit();
    return QObject::eventFilter(watched, event);
}

void ListContentFit::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_view->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_sized->setSizePolicy(
        m_sized->sizePolicy().horizontalPolicy(), enabled ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (!enabled) {
        m_sized->setMinimumHeight(0);
        m_sized->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The model a view shows may be set after the fit: connect to whatever it shows when switched on.
    if (QAbstractItemModel* model = m_view->model()) {
        disconnect(model, nullptr, this, nullptr);
        if (enabled)
            watch(model);
    }
    if (m_view->selectionModel()) {
        disconnect(m_view->selectionModel(), nullptr, this, nullptr);
        if (enabled)
            // Queued: a refit just before still has to reach the page's layout.
            connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &ListContentFit::followCurrent, Qt::QueuedConnection);
    }
    refit();
}

void ListContentFit::watch(QAbstractItemModel* model)
{
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(model, signal, this, &ListContentFit::refit);
    connect(model, &QAbstractItemModel::modelReset, this, &ListContentFit::refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListContentFit::refit);
    // A row whose data changed may have grown or shrunk.
    connect(model, &QAbstractItemModel::dataChanged, this, &ListContentFit::refit);
}

int ListContentFit::contentHeight() const
{
    const QAbstractItemModel* model = m_view->model();
    const int rows = model ? model->rowCount(m_view->rootIndex()) : 0;
    int height = 0;
    // Rows of one height (a long list) are measured once, not one by one.
    const auto* list = qobject_cast<const QListView*>(m_view);
    if (m_rowsHeight) {
        height = m_rowsHeight(rows);
    } else if (list && list->uniformItemSizes() && rows > 0) {
        height = rows * m_view->sizeHintForIndex(model->index(0, 0, m_view->rootIndex())).height();
    } else if (rows > 0) {
        // What sizeHintForIndex does, with the view's item options read once rather than once a row.
        QStyleOptionViewItem option;
        (m_view->*&ItemOptionReader::initViewItemOption)(&option);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, 0, m_view->rootIndex());
            if (QAbstractItemDelegate* delegate = m_view->itemDelegateForIndex(index))
                height += delegate->sizeHint(option, index).height();
        }
    }
    return height + 2 * m_view->frameWidth();
}

void ListContentFit::refit()
{
    if (!m_enabled)
        return;
    const QMargins padding = m_sized->contentsMargins();
    m_sized->setFixedHeight(contentHeight() + padding.top() + padding.bottom());
}

void ListContentFit::followCurrent() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    const QRect item = m_view->visualRect(current);
    // Every page around the list scrolls its part: an explorer inside a page that scrolls too.
    for (QScrollArea* area = enclosingScrollArea(m_view); area; area = enclosingScrollArea(area)) {
        if (!area->widget())
            continue;
        const QPoint middle = m_view->viewport()->mapTo(area->widget(), item.center());
        area->ensureVisible(middle.x(), middle.y(), 0, item.height() / 2 + 4);
    }
}

} // namespace oravela

#include "moc_list_content_fit.cpp"
