#pragma once

#include "features/document_folders/document_library_row_delegate.h"

#include <QListView>

#include <functional>
#include <optional>

namespace oravela {

class DocumentLibraryRowModel;
class ListContentFit;
struct DocumentDragItem;
struct DocumentDragPick;

// What the rows do; each hook may be empty.
struct DocumentLibraryRowActions
{
    // A click on the row (or its check box), Enter, or Space on a row with a check box.
    std::function<void(const QModelIndex&)> activate;
    // One of the row's buttons, clicked or chosen from the keyboard's menu.
    std::function<void(const QModelIndex&, const QString& key)> button;
    // Whether a long press may drag the row onto a folder (never while its rows are picked).
    std::function<bool(const QModelIndex&)> draggable;
};

// A library's rows as one list view painted by DocumentLibraryRowDelegate, as tall as its rows inside the
// explorer's scrolling page (for DocumentFolderTree::setDocList). The menu key (or Shift+F10) presses a row's
// lone menu button, else pops a menu of the row's buttons by their tips. A dragged row is drawn faded.
class DocumentLibraryRowList : public QListView
{
    Q_OBJECT

public:
    // `name` is the view's object name; `model` is taken as a child.
    DocumentLibraryRowList(const QString& name, DocumentLibraryRowModel* model,
        QList<DocumentLibraryRowDelegate::Button> buttons, QWidget* parent = nullptr);

    void setActions(DocumentLibraryRowActions actions) { m_actions = std::move(actions); }
    DocumentLibraryRowModel* rows() const { return m_rows; }
    DocumentLibraryRowDelegate* rowDelegate() const { return m_delegate; }
    QModelIndex indexOfId(const QString& id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate(const QModelIndex& index);
    void press(const QModelIndex& index, const QString& key);
    void showButtonsMenu(const QModelIndex& index);
    std::optional<DocumentDragPick> dragPickAt(QPoint position) const;
    void fade(const DocumentDragItem& item, bool on);

    DocumentLibraryRowModel* m_rows;
    DocumentLibraryRowDelegate* m_delegate;
    ListContentFit* m_fit;
    DocumentLibraryRowActions m_actions;
};

} // namespace oravela
