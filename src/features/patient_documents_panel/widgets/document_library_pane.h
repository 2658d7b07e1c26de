#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/document_folders/document_drag.h"
#include "features/document_folders/document_folder_service.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class AppChipSelect;
class DocumentFolderTree;
class DocumentLibraryRowList;
class DocumentLibraryTile;
class DocumentsPanelState;
class FilterBar;

// What the library lists: the templates of the opened folder or search, or the trash's documents and folders.
struct LibraryList
{
    JsonList documents;
    JsonList trashFolders;
};

// The panel's template library: the folder explorer over the clinic's folders, the templates of the opened
// folder or of a search (one list view: a click inserts the template, or opens it without the right to
// create; "Ver / editar modelo" opens it, "Inserir no editor" or "Lançar na receita" inserts it; dragged onto
// a folder with the right to create), the trash with its restores, and the template dialogs. A template chosen
// for the composer goes out through insertRequested.
class DocumentLibraryPane : public QWidget
{
    Q_OBJECT

public:
    static inline const QString templateDialogKey = QStringLiteral("documentTemplateDialog");
    // The buttons of a template's row.
    static inline const QString viewButton = QStringLiteral("view");
    static inline const QString insertButton = QStringLiteral("insert");
    static inline const QString launchButton = QStringLiteral("launch");

    DocumentLibraryPane(DocumentsPanelState* state, QWidget* parent = nullptr);

    const QString& selectedFolderId() const { return m_selectedFolderId; }
    const QString& searchQuery() const { return m_searchQuery; }
    const LoadState<LibraryList>& list() const { return m_list; }
    bool isLoadingList() const { return m_loadingList; }
    DocumentFolderTree* tree() const { return m_tree; }
    FilterBar* searchBar() const { return m_searchBar; }
    // The live templates listed (hidden while loading, in the trash or with none).
    DocumentLibraryRowList* modelList() const { return m_modelList; }
    // The trash's tiles.
    const QList<DocumentLibraryTile*>& tiles() const { return m_tiles; }

    // At a full load: the kind's own system folder opens while the top level is selected.
    void openSystemFolderAtRoot();
    // The list of the opened folder or search; false when it failed (the panel then shows its error).
    QCoro::Task<bool> loadList();
    void selectFolder(QString id);
    void runSearch(const QString& text);
    // A new template in the opened folder; `medications` gives the composer's lines for a topic template.
    void newModel(std::function<QList<QJsonObject>()> medications = {});
    void openModel(const QJsonObject& record);

Q_SIGNALS:
    void insertRequested(const QJsonObject& record);
    void listFailed();
    // Who may see a folder changed: the whole panel reads everything again.
    void reloadRequested();

private:
    void buildSearchBar();
    void refreshSearchBar();
    void refreshTree();
    void buildModelList();
    void rebuildTiles();
    void refreshModelList(const JsonList& documents);
    void pressModelButton(const QJsonObject& record, const QString& key);
    DocumentLibraryTile* trashTile(const QJsonObject& record, bool folder);
    void reloadList();
    QCoro::Task<> createFolder(std::optional<QJsonObject> parent);
    QCoro::Task<> renameFolder(QJsonObject folder);
    QCoro::Task<> deleteFolder(QJsonObject folder);
    QCoro::Task<> drop(DocumentDragItem item, std::optional<QString> targetId);
    QCoro::Task<> editViewers(QJsonObject folder);
    QCoro::Task<> restoreDocument(QString id);
    QCoro::Task<> restoreFolder(QString id);
    QCoro::Task<> showTemplateDialog(std::optional<QJsonObject> record, QList<QJsonObject> medications);
    bool adoptFolders(const FolderChange& change);

    QPointer<DocumentsPanelState> m_state;
    QString m_selectedFolderId;
    QString m_searchQuery;
    QString m_searchIn = QStringLiteral("both");
    std::optional<QString> m_searchTagId;
    LoadState<LibraryList> m_list;
    bool m_loadingList = false;
    DocumentFolderTree* m_tree = nullptr;
    FilterBar* m_searchBar = nullptr;
    AppChipSelect* m_searchInChip = nullptr;
    AppChipSelect* m_tagChip = nullptr;
    DocumentLibraryRowList* m_modelList = nullptr;
    QList<DocumentLibraryTile*> m_tiles;
};

} // namespace oravela
