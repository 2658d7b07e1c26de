#pragma once

#include "features/document_templates/widgets/template_list_rows.h"

#include <QListView>

namespace oravela {

class DocumentLibraryRowDelegate;
class ListContentFit;
class TemplateListModel;
struct DocumentDragItem;
struct DocumentDragPick;

// The explorer's live templates as one list, as tall as its rows inside the explorer's scrolling page. A click
// (or Enter) opens a template, or marks it while picking (Space too); the "more_vert" button (or the menu key)
// gives "Abrir", then "Mover para…" and "Duplicar" with the right to manage, "Excluir" with the right to
// delete. A long press drags the template onto a folder. Hidden while it has nothing to list.
class TemplateRowList : public QListView
{
    Q_OBJECT

public:
    explicit TemplateRowList(QWidget* parent = nullptr);

    void setView(const TemplateListView& view, TemplateRowActions actions);
    TemplateListModel* templates() const { return m_model; }
    DocumentLibraryRowDelegate* rowDelegate() const { return m_delegate; }
    QModelIndex indexOfId(const QString& id) const;
    // Pops the row's menu below its button.
    void showMenu(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate(const QModelIndex& index);
    std::optional<DocumentDragPick> dragPickAt(QPoint position) const;
    void fade(const DocumentDragItem& item, bool on);

    TemplateListModel* m_model;
    DocumentLibraryRowDelegate* m_delegate;
    ListContentFit* m_fit;
    TemplateRowActions m_actions;
    bool m_canManage = false;
    bool m_canDelete = false;
};

} // namespace oravela
