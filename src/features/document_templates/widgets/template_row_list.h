#pragma once

#include "features/document_folders/document_library_row_list.h"
#include "features/document_templates/widgets/template_list_rows.h"

namespace oravela {

class TemplateListModel;

// The explorer's live templates as one list, as tall as its rows inside the explorer's scrolling page. A click
// (or Enter) opens a template, or marks it while picking (Space too); the "more_vert" button (or the menu key)
// gives "Abrir", then "Mover para…" and "Duplicar" with the right to manage, "Excluir" with the right to
// delete. A long press drags the template onto a folder. Hidden while it has nothing to list.
class TemplateRowList : public DocumentLibraryRowList
{
    Q_OBJECT

public:
    explicit TemplateRowList(QWidget* parent = nullptr);

    void setView(const TemplateListView& view, TemplateRowActions actions);
    TemplateListModel* templates() const { return m_model; }
    // Pops the row's menu below its button.
    void showMenu(const QModelIndex& index);

private:
    TemplateRowList(TemplateListModel* model, QWidget* parent);
    void activate(const QModelIndex& index);

    TemplateListModel* m_model;
    TemplateRowActions m_actions;
    bool m_canManage = false;
    bool m_canDelete = false;
};

} // namespace oravela
