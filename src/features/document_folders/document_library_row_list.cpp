/*
 * Joins a row model, the delegate that paints it and the caller's hooks into one list view. Clicks
 * arrive as the delegate's signals and keys through keyPressEvent(); both end in activate() or
 * press(), which do nothing while their hook is empty. The view has no selection of its own: the
 * current index serves the keyboard, and the selected tint comes from the model. Drags start on
 * the viewport, which asks dragPickAt() what to take and fade() to mark the row.
 */
#include "features/document_folders/document_library_row_list.h"

#include "core/widgets/data/list_content_fit.h"
#include "features/document_folders/document_drag.h"
#include "features/document_folders/document_library_row_model.h"

#include <QKeyEvent>
#include <QMenu>

namespace oravela {

DocumentLibraryRowList::DocumentLibraryRowList(const QString& name, DocumentLibraryRowModel* model,
    QList<DocumentLibraryRowDelegate::Button> buttons, QWidget* parent)
    : QListView(parent)
    , m_rows(model)
    , m_delegate(new DocumentLibraryRowDelegate(this, std::move(buttons)))
    , m_fit(new ListContentFit(this, this))
{
    setObjectName(name);
    // setModel() does not take ownership, so the model is made a child here to be deleted with the
    // view.
    m_rows->setParent(this);
    // The rows draw their own tint: the list itself is only the explorer behind them.
    setStyleSheet(QStringLiteral("QListView#%1 { background: transparent; border: none; }").arg(name));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setViewMode(QListView::ListMode);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reached with Tab; a click acts on the row without taking the focus ring along.
    setFocusPolicy(Qt::TabFocus);
    setModel(m_rows);
    setItemDelegate(m_delegate);
    // Summed from what decides each row's height, without asking the rows through the view one by one.
    m_fit->setRowsHeight([this](int rows) {
        int height = 0;
        // Goes through the same rowHeight() as the delegate's sizeHint(), so the sum matches what
        // the view lays out. Three rows with 31 px of content give 43 + 45 + 45 = 133, as only the
        // first has no gap.
        for (int row = 0; row < rows; ++row)
            height += m_delegate->rowHeight(row, m_rows->isSubtitled(row), m_rows->buttonsOf(row));
        return height;
    });
    m_fit->setEnabled(true);
    connect(m_delegate, &DocumentLibraryRowDelegate::rowClicked, this, &DocumentLibraryRowList::activate);
    // A check box does the same as its row; the hook is not told which of the two was clicked.
    connect(m_delegate, &DocumentLibraryRowDelegate::checkClicked, this, &DocumentLibraryRowList::activate);
    connect(m_delegate, &DocumentLibraryRowDelegate::buttonClicked, this,
        [this](const QModelIndex& index, const QString& key, const QRect&) { press(index, key); });
    DocumentDragSourceHooks hooks;
    // The position goes straight to indexAt(), which takes viewport coordinates; hence the
    // viewport, not the list, is made the drag source.
    hooks.pickAt = [this](QPoint position) { return dragPickAt(position); };
    hooks.fade = [this](const DocumentDragItem& item, bool on) { fade(item, on); };
    makeDocumentDragSource(viewport(), std::move(hooks));
}

// The first row with this id when several share it, an invalid index when none has it.
QModelIndex DocumentLibraryRowList::indexOfId(const QString& id) const
{
    const std::optional<int> row = m_rows->rowOfId(id);
    return row ? m_rows->index(*row) : QModelIndex();
}

void DocumentLibraryRowList::activate(const QModelIndex& index)
{
    if (index.isValid() && m_actions.activate)
        m_actions.activate(index);
}

void DocumentLibraryRowList::press(const QModelIndex& index, const QString& key)
{
    if (index.isValid() && m_actions.button)
        m_actions.button(index, key);
}

void DocumentLibraryRowList::showButtonsMenu(const QModelIndex& index)
{
    const QStringList keys = index.data(DocumentLibraryRowDelegate::ButtonsRole).toStringList();
    if (keys == QStringList { DocumentLibraryRowDelegate::menuKey }) {
        press(index, keys.front());
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once, and the rows may change while the menu is open. A persistent index
    // follows its row and turns invalid when the row goes or the model is reset, so it is checked
    // before the press.
    const QPersistentModelIndex row(index);
    for (const QString& key : keys) {
        const DocumentLibraryRowDelegate::Button* button = m_delegate->button(key);
        if (!button)
            continue;
        connect(menu->addAction(button->toolTip), &QAction::triggered, this, [this, row, key] {
            if (row.isValid())
                press(row, key);
        });
    }
    // The row has no buttons, or none that the delegate knows. A menu that is not shown is not
    // closed either, so WA_DeleteOnClose would leave it around until the list goes.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(viewport()->mapToGlobal(visualRect(index).bottomLeft()));
}

void DocumentLibraryRowList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int key = event->key();
    // Shift has to be the only modifier for F10 to count.
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter
        || (key == Qt::Key_Space && current.data(Qt::CheckStateRole).isValid());
    // Without a current row, these keys go on to QListView like any other. So does Space on a row
    // without a check box.
    if (current.isValid() && (menuKey || activates)) {
        if (menuKey)
            showButtonsMenu(current);
        else
            activate(current);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

std::optional<DocumentDragPick> DocumentLibraryRowList::dragPickAt(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    // partAt() answers none for an invalid index, so the hook is asked only about a real row. A
    // press on a button or in the gap does not start a drag.
    if (m_rows->isPicking() || !m_actions.draggable
        || m_delegate->partAt(index, position) != DocumentLibraryRowDelegate::Part::row || !m_actions.draggable(index))
        return std::nullopt;
    const QString id = index.data(DocumentLibraryRowModel::IdRole).toString();
    // The id is what the drag carries and what fade() finds the row by, so a row without one stays
    // put.
    if (id.isEmpty())
        return std::nullopt;
    return DocumentDragPick { { id, false }, index.data(Qt::DisplayRole).toString() };
}

void DocumentLibraryRowList::fade(const DocumentDragItem& item, bool on)
{
    // An id that is no longer among the rows gives an invalid index, which fades none.
    m_delegate->setFaded(on ? indexOfId(item.id) : QModelIndex());
}

} // namespace oravela

#include "moc_document_library_row_list.cpp"
