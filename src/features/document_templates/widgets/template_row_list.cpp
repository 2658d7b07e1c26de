/*
 * Ties the shared row list to the template actions. The constructor registers handlers once, and
 * setView then replaces the actions, the rights and the model's rows that those handlers read.
 * Presses and menus fetch the record from the model through the index they are given.
 */
#include "features/document_templates/widgets/template_row_list.h"

#include "features/document_templates/widgets/template_list_model.h"

#include <QMenu>

namespace oravela {

namespace {

QJsonObject recordOf(const QModelIndex& index) { return index.data(TemplateListModel::RecordRole).toJsonObject(); }

} // namespace

// The model is made here and passed on because the base class is initialised before m_model, and
// both need the same pointer.
TemplateRowList::TemplateRowList(QWidget* parent)
    : TemplateRowList(new TemplateListModel, parent)
{
}

TemplateRowList::TemplateRowList(TemplateListModel* model, QWidget* parent)
    : DocumentLibraryRowList(QStringLiteral("templateRowList"), model,
        { DocumentLibraryRowDelegate::menuButton(QStringLiteral("Opções do modelo")) }, parent)
    , m_model(model)
{
    DocumentLibraryRowActions actions;
    actions.activate = [this](const QModelIndex& index) { activate(index); };
    actions.button = [this](const QModelIndex& index, const QString&) { showMenu(index); };
    // Reads the member at the time of the drag, so a right changed by setView applies without
    // registering the handlers again.
    actions.draggable = [this](const QModelIndex&) { return m_canManage; };
    setActions(std::move(actions));
}

void TemplateRowList::setView(const TemplateListView& view, TemplateRowActions actions)
{
    // Actions and rights are stored before the model changes, so whatever reacts to the new rows
    // already finds the matching ones.
    m_actions = std::move(actions);
    m_canManage = view.canManage;
    m_canDelete = view.canDelete;
    m_model->setView(view);
    setHidden(view.loading || view.trash || view.templates.isEmpty());
}

void TemplateRowList::activate(const QModelIndex& index)
{
    const QJsonObject record = recordOf(index);
    const QString id = index.data(TemplateListModel::IdRole).toString();
    // While picking, a press never opens a template, even if no toggle action is set.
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
    // popup() returns at once, so the menu must outlive this call and delete itself when it
    // closes.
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
    const QRect button = rowDelegate()->menuButtonRect(index);
    // popup() expects screen coordinates. If the row has no valid button rectangle, the menu opens
    // below the row itself.
    menu->popup(viewport()->mapToGlobal(button.isValid() ? button.bottomLeft() : visualRect(index).bottomLeft()));
}

} // namespace oravela

#include "moc_template_row_list.cpp"
