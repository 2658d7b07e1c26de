#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/document_templates/models/documents_screen_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppSurfaceCard;
class AppTabBar;
class DocumentFolderTree;
class FilterBar;
class PageHeader;
class PageScaffold;
class TemplateEditorPane;
class TemplateKindFilters;
class TemplateLibraryOperations;
class TemplateRowList;

// What the explorer lists: the templates of the opened folder or search, or the trash's templates and
// folders (`trash` tells which the answer was for).
struct TemplateListing
{
    JsonList templates;
    JsonList trashFolders;
    bool trash = false;
};

// The clinic's library of document templates ("Modelos", the settings tab "documentos"): the folder
// explorer of the chosen place and kind with its templates, search and filters, and the editor of the
// chosen template beside it (below 960 px the two are the pages "Modelos" and "Editor").
class DocumentsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentsScreen(QWidget* parent = nullptr);
    ~DocumentsScreen() override;

    const DocumentsScreenState& state() const { return m_state; }
    const JsonList& folders() const { return m_folders; }
    const LoadState<TemplateListing>& list() const { return m_list; }
    bool isLoading() const { return m_loading; }
    bool isLoadingList() const { return m_loadingList; }
    bool isWide() const { return m_wide; }
    PageScaffold* page() const { return m_page; }
    DocumentFolderTree* tree() const { return m_tree; }
    FilterBar* searchBar() const { return m_searchBar; }
    TemplateKindFilters* kindFilters() const { return m_filters; }
    TemplateEditorPane* editorPane() const { return m_editor; }
    AppTabBar* narrowTabs() const { return m_narrowTabs; }

    void loadAll();
    void loadList();
    void selectPlace(int index);
    void selectKind(int index);
    void setTopicMode(bool topic);
    void selectFolder(const QString& id);
    void openDocument(std::optional<QString> id = std::nullopt, std::optional<bool> topic = std::nullopt);
    void closeEditor();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildBody(QWidget* parent);
    void buildSearchBar();
    void wireTree();
    QList<QWidget*> headerButtons(QWidget* parent, bool manage);
    void redraw();
    void refreshHeader();
    void buildHeader(bool manage);
    void refreshTree();
    void refreshRows();
    void refreshEditor();
    void arrange();
    void arrangeCards();
    void fitShortPage();
    QCoro::Task<> runLoadAll();
    QCoro::Task<> runLoadList();
    void runSearch(const QString& text);
    // Runs `change` once an editor with unsaved text may be dropped (asking first); else puts the tabs back.
    void afterEditorMayGo(const QString& nextKey, std::function<void()> change);

    DocumentsScreenState m_state;
    JsonList m_folders;
    JsonList m_types;
    LoadState<JsonList> m_library;
    LoadState<TemplateListing> m_list;
    bool m_loading = true;
    bool m_loadingList = false;
    std::optional<QString> m_error;
    bool m_wide = true;
    bool m_short = false;
    std::optional<bool> m_arrangedWide;
    // The editor's save reloads the list; the close right after it needs no second load.
    bool m_savedBeforeClose = false;

    TemplateLibraryOperations* m_ops = nullptr;
    PageScaffold* m_page = nullptr;
    QWidget* m_column = nullptr;
    QPointer<QWidget> m_narrowHeader;
    // The header's buttons stay while the layout and the rights do: a click never removes its own button.
    QString m_headerKey;
    QList<QPointer<QWidget>> m_headerButtons;
    QPointer<QWidget> m_refresh;
    QPointer<AppBadge> m_countBadge;
    TemplateKindFilters* m_filters = nullptr;
    QWidget* m_body = nullptr;
    AppTabBar* m_narrowTabs = nullptr;
    AppSurfaceCard* m_explorerCard = nullptr;
    AppSurfaceCard* m_editorCard = nullptr;
    DocumentFolderTree* m_tree = nullptr;
    TemplateRowList* m_rowList = nullptr;
    FilterBar* m_searchBar = nullptr;
    AppChipSelect* m_searchIn = nullptr;
    AppChipSelect* m_status = nullptr;
    TemplateEditorPane* m_editor = nullptr;
};

} // namespace oravela
