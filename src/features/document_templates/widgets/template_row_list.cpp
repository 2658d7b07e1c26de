#include "features/document_templates/widgets/template_row_list.h"

#include "core/widgets/data/list_content_fit.h"
#include "features/document_folders/document_drag.h"
#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/widgets/template_list_model.h"

#include <QKeyEvent>
#include <QMenu>

namespace oravela {

namespace {

QJsonObject recordOf(const QModelIndex& index) { return index.data(TemplateListModel::RecordRole).toJsonObject(); }

} // namespace

TemplateRowList::TemplateRowList(QWidget* parent)
    : QListView(parent)
    , m_model(new TemplateListModel(this))
    , m_delegate(new DocumentLibraryRowDelegate(this, QStringLiteral("Opções do modelo")))
    , m_fit(new ListContentFit(this, this))
{
    setObjectName(QStringLiteral("templateRowList"));
    // The rows draw their own tint: the list itself is only the explorer behind them.
    setStyleSheet(QStringLiteral("QListView#templateRowList { background: transparent; border: none; }"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setViewMode(QListView::ListMode);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reached with Tab; a click opens the row without taking the focus ring along.
    setFocusPolicy(Qt::TabFocus);
    setModel(m_model);
    setItemDelegate(m_delegate);
    m_fit->setEnabled(true);
    connect(m_delegate, &DocumentLibraryRowDelegate::rowClicked, this, &TemplateRowList::activate);
    connect(m_delegate, &DocumentLibraryRowDelegate::checkClicked, this, &TemplateRowList::activate);
    connect(m_delegate, &DocumentLibraryRowDelegate::menuClicked, this,
        [this](const QModelIndex& index, const QRect&) { showMenu(index); });
    DocumentDragSourceHooks hooks;
    hooks.pickAt = [this](QPoint position) { return dragPickAt(position); };
    hooks.fade = [this](const DocumentDragItem& item, bool on) { fade(item, on); };
    makeDocumentDragSource(viewport(), std::move(hooks));
}

void TemplateRowList::setView(const TemplateListView& view, TemplateRowActions actions)
{
    m_actions = std::move(actions);
    m_canManage = view.canManage;
    m_canDelete = view.canDelete;
    m_model->setView(view);
    setHidden(view.loading || view.trash || view.templates.isEmpty());
}

QModelIndex TemplateRowList::indexOfId(const QString& id) const
{
    const std::optional<int> row = m_model->rowOfId(id);
    return row ? m_model->index(*row) : QModelIndex();
}

void TemplateRowList::activate(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QJsonObject record = recordOf(index);
    const QString id = index.data(TemplateListModel::IdRole).toString();
    if (m_model->isPicking()) {
        if (m_actions.togglePicked)
            m_actions.togglePicked(id);
    } else if (m_actions.open) {
        m_actions.open(record);
    }
}

void TemplateRowList::showMenu(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QJsonObject record = recordOf(index);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each entry acts on the template the menu was opened for, whatever the list shows by then.
    const auto add = [menu, record](const QString& label, const std::function<void(QJsonObject)>& run) {
        connect(menu->addAction(label), &QAction::triggered, menu, [run, record] {
            if (run)
                run(record);
        });
    };
    add(QStringLiteral("Abrir"), m_actions.open);
    if (m_canManage) {
        add(QStringLiteral("Mover para…"), m_actions.move);
        add(QStringLiteral("Duplicar"), m_actions.duplicate);
    }
    if (m_canDelete)
        add(QStringLiteral("Excluir"), m_actions.remove);
    const QRect button = m_delegate->menuButtonRect(index);
    menu->popup(viewport()->mapToGlobal(button.isValid() ? button.bottomLeft() : visualRect(index).bottomLeft()));
}

void TemplateRowList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int key = event->key();
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Space && m_model->isPicking());
    if (current.isValid() && (menuKey || opens)) {
        if (menuKey)
            showMenu(current);
        else
            activate(current);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

std::optional<DocumentDragPick> TemplateRowList::dragPickAt(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    if (!m_canManage || m_model->isPicking()
        || m_delegate->partAt(index, position) != DocumentLibraryRowDelegate::Part::row)
        return std::nullopt;
    const QString id = index.data(TemplateListModel::IdRole).toString();
    if (id.isEmpty())
        return std::nullopt;
    return DocumentDragPick { { id, false }, index.data(Qt::DisplayRole).toString() };
}

void TemplateRowList::fade(const DocumentDragItem& item, bool on)
{
    m_delegate->setFaded(on ? indexOfId(item.id) : QModelIndex());
}

} // namespace oravela

#include "moc_template_row_list.cpp"
