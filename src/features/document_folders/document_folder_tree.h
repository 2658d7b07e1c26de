#pragma once

#include "core/json/json_read.h"
#include "features/document_folders/document_drag.h"
#include "features/document_folders/document_folder_ids.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class DocumentFolderRules;
class DocumentLibraryTile;
class FolderNavigation;

// A document type's system folder: its `icon` is a text starting with "system-doc-".
bool isDocTypeFolder(const QJsonObject& folder);

// What the explorer shows; the caller hands a new one after every change.
struct DocumentFolderTreeView
{
    // Every live folder of the library.
    JsonList folders;
    // The opened folder or pseudo id; an id no folder has shows the top level.
    QString selectedId = documentRootFolderId;
    // Folder menus, dragging and dropping, "Nova pasta" and "Novo modelo".
    bool canManage = false;
    // Folder menus offer "Excluir".
    bool canDelete = false;
    QString emptyLabel;
    QString searchQuery;
};

// Every change goes to the caller; `newModel` empty leaves "Novo modelo" out.
struct DocumentFolderTreeActions
{
    std::function<void(QString id)> open;
    std::function<void()> createRoot;
    std::function<void(QJsonObject folder)> createChild;
    std::function<void(QJsonObject folder)> rename;
    std::function<void(QJsonObject folder)> remove;
    // A folder or template dropped on a folder, or a folder moved through "Mover para…"; none is the top level.
    std::function<void(DocumentDragItem item, std::optional<QString> targetId)> drop;
    std::function<void(QJsonObject folder)> viewers;
    std::function<void()> newModel;
};

// The explorer of a template library's folders: one level at a time with "Voltar" and "Avançar", folders
// searched by name, each with its menu, dragged onto each other or moved through a dialog of the places where
// the tree keeps its four levels, the caller's tiles below them and the trash last. It calls no service.
class DocumentFolderTree : public QWidget
{
    Q_OBJECT

public:
    static inline const QString moveDialogKey = QStringLiteral("documentFolderMove");

    explicit DocumentFolderTree(DocumentFolderTreeActions actions, QWidget* parent = nullptr);
    ~DocumentFolderTree() override;

    void setView(DocumentFolderTreeView view);
    // Forgets "Voltar" and "Avançar", as a tree made afresh on the current view.
    void restartHistory();
    const DocumentFolderTreeView& view() const { return m_view; }
    // The caller's search and filter bar (ownership taken; null removes it).
    void setSearchBar(QWidget* bar);
    // Tiles listed below the folders (ownership taken; made in tileParent()).
    void setDocTiles(QList<QWidget*> tiles);
    // One widget kept across views, listed below the tiles (a list view of many rows; ownership taken). It
    // counts as listing something while it is not hidden.
    void setDocList(QWidget* list);
    QWidget* tileParent() const;
    // Where a search bar given to setSearchBar() goes for the present view: made there, it is not moved.
    QWidget* searchBarParent();

    AppIconButton* backButton() const { return m_back; }
    AppIconButton* forwardButton() const { return m_forward; }
    AppIconButton* newFolderButton() const { return m_newFolder; }
    AppIconButton* newModelButton() const { return m_newModel; }
    // The folder tiles on show; each carries its folder's id in the property "folderId".
    const QList<DocumentLibraryTile*>& folderTiles() const { return m_folderTiles; }
    QWidget* trashTile() const { return m_trashTile; }
    QLabel* emptyLabel() const { return m_empty; }

    // "Mover para…" of a folder's menu.
    void moveFolder(const QJsonObject& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildNavigation();
    void placeSearchBar();
    void rebuildList();
    void refreshEmpty();
    void refreshNavigation();
    void openId(const QString& id);
    void goBack();
    void goForward();
    void createFolder();
    void showFolderMenu(QToolButton* button, const QJsonObject& folder);
    QCoro::Task<> runMove(QJsonObject folder);
    bool accepts(const DocumentDragItem& item, const QString& targetId) const;

    DocumentFolderTreeActions m_actions;
    DocumentFolderTreeView m_view;
    std::unique_ptr<DocumentFolderRules> m_rules;
    std::unique_ptr<FolderNavigation> m_navigation;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_navRow = nullptr;
    AppIconButton* m_back = nullptr;
    AppIconButton* m_forward = nullptr;
    AppIconButton* m_newFolder = nullptr;
    AppIconButton* m_newModel = nullptr;
    QWidget* m_searchBar = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_folderRows = nullptr;
    QVBoxLayout* m_tileRows = nullptr;
    QList<DocumentLibraryTile*> m_folderTiles;
    QList<QWidget*> m_docTiles;
    QWidget* m_docList = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_trashDivider = nullptr;
    QWidget* m_trashTile = nullptr;
};

} // namespace oravela
