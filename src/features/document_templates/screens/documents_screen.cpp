/*
 * Shows the templates explorer and its editor, side by side or as two tabs, and keeps both in step
 * with one DocumentsScreenState. A change of place, kind or folder goes into m_state, then
 * redraw() pushes the state to the header, filters, tree, rows and editor, then the list is
 * loaded. loadAll() reads folders and types and ends with the list's own load, while loadList()
 * runs that load alone. Moves that would replace the open editor pass through afterEditorMayGo(),
 * and edits of the library run in m_ops, which reaches back through hooks.
 */
#include "features/document_templates/screens/documents_screen.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/document_folders/document_folder_tree.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_editor_pane.h"
#include "features/document_templates/widgets/template_kind_filters.h"
#include "features/document_templates/widgets/template_library_operations.h"
#include "features/document_templates/widgets/template_list_rows.h"
#include "features/document_templates/widgets/template_row_list.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravela {

namespace {

// At 960 the cards stand side by side; at 959 they become two tabs.
constexpr int templatesWideFrom = 960;
// Below this height a loaded page scrolls as a whole; see fitShortPage().
constexpr int templatesShortBelow = 740;
const QString templatesLoadFailed = QStringLiteral("Não foi possível carregar os documentos.");

const DocumentApi& templateLibraryApi() { return readProvider(documentApiProvider); }

// A screen not laid out yet has no width of its own: it counts as wide, the way the program's window
// mostly opens, rather than having its header built narrow first and again wide once laid out.
bool isWideAt(const QWidget& screen)
{
    // Qt gives a new widget a default size, so the width alone would not tell that it was never
    // laid out; WA_Resized is set once it has been given a size.
    return screen.width() >= templatesWideFrom || screen.width() == 0 || !screen.testAttribute(Qt::WA_Resized);
}

bool canManage() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("documents.write")); }

// "documents.write" does not grant it.
bool canDelete()
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("documents"), QStringLiteral("delete"));
}

} // namespace

DocumentsScreen::DocumentsScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentsScreen"));
    // The widgets must exist before the first redraw(), which writes to them.
    build();
    new UnitScopeListener(this, [this] { loadAll(); });
    // Rights are read from the user at each redraw, so a change there needs no new load.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &DocumentsScreen::redraw);
    redraw();
    afterNextFrame(this, [this] { loadAll(); });
}

DocumentsScreen::~DocumentsScreen() = default;

void DocumentsScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new PageScaffold(this);
    layout->addWidget(m_page);
    connect(m_page, &PageScaffold::retryRequested, this, &DocumentsScreen::loadAll);
    TemplateLibraryHooks hooks;
    // The hooks read the members when called instead of copying them here, so the operations work
    // on what the screen holds at that moment.
    hooks.folders = [this] { return m_folders; };
    hooks.types = [this] { return m_types; };
    hooks.listed = [this] { return m_list.value().value_or(TemplateListing {}).templates; };
    hooks.state = [this]() -> const DocumentsScreenState& { return m_state; };
    // Of what is drawn, only the tree and the rows use the folders, so neither a full redraw nor a
    // load is needed.
    hooks.adoptFolders = [this](JsonList folders) {
        m_folders = std::move(folders);
        refreshTree();
        refreshRows();
    };
    hooks.reloadList = [this] { loadList(); };
    hooks.reloadAll = [this] { loadAll(); };
    hooks.folderTrashed = [this](const QString& id) {
        // The open folder went, or went with the branch it was in.
        bool listed = false;
        for (const QJsonObject& folder : std::as_const(m_folders))
            listed = listed || template_rows::idOf(folder) == m_state.folderId;
        // With folder 9 open inside a trashed folder 4, the ids differ, but 9 is gone from
        // m_folders, provided these were adopted before the call. folderForNew() keeps the top
        // level and the trash, which are no real folders, from being taken for a lost one.
        if (m_state.folderId == id || (m_state.folderForNew() && !listed)) {
            m_state.syncFolderToTab(m_folders);
            redraw();
        }
    };
    hooks.templateTrashed = [this](const QString& id) {
        // A new template has no id yet and so never matches.
        if (m_state.editingId == id)
            closeEditor();
    };
    hooks.openCopy
        = [this](const QJsonObject& copy) { openDocument(template_rows::idOf(copy), template_rows::isTopic(copy)); };
    hooks.pickedMoved = [this] {
        m_state.endPicking();
        refreshRows();
    };
    m_ops = new TemplateLibraryOperations(this, std::move(hooks));
    m_column = new QWidget(m_page->contentParent());
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_narrowHeader = new QWidget(m_column);
    column->addWidget(m_narrowHeader);
    m_filters = new TemplateKindFilters(m_column);
    column->addWidget(m_filters);
    column->addSpacing(12);
    // Centred, at most 1600 wide: the sides take only what the body cannot.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    m_body = buildBody(m_column);
    // At 2000 wide the body takes its 1600 and each side 200.
    centred->addWidget(m_body, 10000);
    centred->addStretch(1);
    column->addLayout(centred, 1);
    m_page->setContent(m_column);
    m_page->setHeader(new PageHeader(QStringLiteral("Modelos")));
    connect(m_filters, &TemplateKindFilters::placeTapped, this, &DocumentsScreen::selectPlace);
    connect(m_filters, &TemplateKindFilters::kindTapped, this, &DocumentsScreen::selectKind);
    connect(m_filters, &TemplateKindFilters::topicModeChosen, this, &DocumentsScreen::setTopicMode);
}

QWidget* DocumentsScreen::buildBody(QWidget* parent)
{
    // The body gets no layout here: arrange() takes a missing layout as the sign that the cards
    // were never placed.
    auto* body = new QWidget(parent);
    body->setObjectName(QStringLiteral("documentsScreenBody"));
    body->setMaximumWidth(1600);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_narrowTabs = new AppTabBar({ { QStringLiteral("Modelos") }, { QStringLiteral("Editor") } }, body);
    m_narrowTabs->setObjectName(QStringLiteral("templateNarrowTabs"));
    // A change of tab only switches which card is visible; the state stays as it is.
    connect(m_narrowTabs, &AppTabBar::currentChanged, this, &DocumentsScreen::arrange);
    m_explorerCard = new AppSurfaceCard(body);
    m_explorerCard->setObjectName(QStringLiteral("templateExplorerCard"));
    // The folder actions call m_ops, so build() has to create it before an action can fire.
    DocumentFolderTreeActions actions;
    actions.open = [this](QString id) { selectFolder(id); };
    actions.createRoot = [this] { m_ops->createFolder(std::nullopt); };
    actions.createChild = [this](QJsonObject folder) { m_ops->createFolder(std::move(folder)); };
    actions.rename = [this](QJsonObject folder) { m_ops->renameFolder(std::move(folder)); };
    actions.remove = [this](QJsonObject folder) { m_ops->deleteFolder(std::move(folder)); };
    actions.drop = [this](DocumentDragItem item, std::optional<QString> target) {
        m_ops->drop(std::move(item), std::move(target));
    };
    actions.viewers = [this](QJsonObject folder) { m_ops->editViewers(std::move(folder)); };
    actions.newModel = [this] { openDocument(); };
    m_tree = new DocumentFolderTree(std::move(actions), m_explorerCard);
    // The rights first: the search bar is made where they put it.
    DocumentFolderTreeView rights;
    rights.canManage = canManage();
    rights.canDelete = canDelete();
    m_tree->setView(std::move(rights));
    m_explorerCard->setContent(m_tree);
    m_rowList = new TemplateRowList(m_tree->tileParent());
    m_rowList->hide();
    m_tree->setDocList(m_rowList);
    buildSearchBar();
    m_editorCard = new AppSurfaceCard(body);
    m_editorCard->setObjectName(QStringLiteral("templateEditorCard"));
    TemplateEditorPaneActions paneActions;
    // Saving reloads the list by itself, and the flag tells the close that follows not to load it
    // again.
    paneActions.saved = [this] {
        m_savedBeforeClose = true;
        loadList();
    };
    // The exchange resets the flag as it reads it, so one save spares one reload: save then close
    // loads once, and a close without a save loads here.
    paneActions.closed = [this] {
        closeEditor();
        // A template deleted in its editor leaves the list too.
        if (!std::exchange(m_savedBeforeClose, false))
            loadList();
    };
    paneActions.newModel = [this] { openDocument(); };
    paneActions.leftUnconfirmed = [this] { loadList(); };
    m_editor = new TemplateEditorPane(std::move(paneActions), m_editorCard);
    m_editorCard->setContent(m_editor);
    return body;
}

void DocumentsScreen::buildSearchBar()
{
    m_searchBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Buscar modelo…"), m_tree->searchBarParent());
    m_searchBar->setObjectName(QStringLiteral("templateSearchBar"));
    m_searchIn = new AppChipSelect(QStringLiteral("Buscar em"));
    m_searchIn->setOptions({ { QStringLiteral("both"), QStringLiteral("Título e conteúdo") },
        { QStringLiteral("title"), QStringLiteral("Só no título") },
        { QStringLiteral("body"), QStringLiteral("Só no conteúdo") } });
    connect(m_searchIn, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_state.searchIn = value.isNull() ? QStringLiteral("both") : value.toString();
        // The scope has an effect only during a search, so changing it without one loads nothing.
        if (m_state.isSearching())
            loadList();
    });
    m_status = new AppChipSelect(QStringLiteral("Status"));
    m_status->setOptions(
        { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("draft"), QStringLiteral("Rascunho") },
            { QStringLiteral("published"), QStringLiteral("Publicado") } });
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_state.status = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        redraw();
        loadList();
    });
    m_searchBar->setFilters({ m_searchIn, m_status });
    m_searchBar->setClearFiltersEnabled(true);
    connect(m_searchBar, &FilterBar::searchRequested, this, &DocumentsScreen::runSearch);
    connect(m_searchBar, &FilterBar::submitted, this, &DocumentsScreen::runSearch);
    // Ends the search but keeps the status filter, whereas clearFiltersRequested drops both. The
    // search scope outlives either.
    connect(m_searchBar, &FilterBar::clearRequested, this, [this] {
        m_searchBar->clearSearch();
        m_state.query.clear();
        redraw();
        loadList();
    });
    connect(m_searchBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_searchBar->clearSearch();
        m_state.clearSearch();
        redraw();
        loadList();
    });
    m_tree->setSearchBar(m_searchBar);
}

void DocumentsScreen::runSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Two signals lead here, and one that repeats the applied text ends here without a second
    // load. Outer spaces make no difference: " dieta " equals "dieta".
    if (trimmed == m_state.query)
        return;
    m_state.query = trimmed;
    redraw();
    loadList();
}

// Runs the change at once when no editor is open, when the editor would stay the same or when
// nothing is unsaved; otherwise only after the user agrees to discard. An empty nextKey stands for
// closing the editor, as editorKey() gives it then.
void DocumentsScreen::afterEditorMayGo(const QString& nextKey, std::function<void()> change)
{
    if (!m_state.editorOpen || nextKey == m_state.editorKey() || !m_editor->hasUnsavedChanges()) {
        change();
        return;
    }
    // If the user stays, the redraw puts the controls back on the unchanged state, since a tapped
    // tab may already look selected.
    whileAlive(this, confirmDiscardChanges(this), [this, change](bool discard) {
        if (discard)
            change();
        else
            redraw();
    });
}

void DocumentsScreen::selectPlace(int index)
{
    afterEditorMayGo(QString(), [this, index] {
        m_state.selectPlace(index, m_folders);
        m_searchBar->clearSearch();
        redraw();
        // Comes after redraw(), which has given the tree the new folder by then.
        m_tree->restartHistory();
        loadList();
    });
}

void DocumentsScreen::selectKind(int index)
{
    afterEditorMayGo(QString(), [this, index] {
        m_state.selectKind(index, m_folders);
        m_searchBar->clearSearch();
        redraw();
        m_tree->restartHistory();
        loadList();
    });
}

void DocumentsScreen::setTopicMode(bool topic)
{
    if (topic == m_state.topicMode)
        return;
    // Setting topicMode alone would leave the editor open, so it is closed here; selectKind() does
    // that by itself. The folder and the search stay.
    afterEditorMayGo(QString(), [this, topic] {
        m_state.topicMode = topic;
        m_state.closeEditor();
        redraw();
        loadList();
    });
}

void DocumentsScreen::selectFolder(const QString& id)
{
    // A change of folder leaves the editor open, so unsaved changes are not asked about.
    m_state.enterFolder(id);
    m_searchBar->clearSearch();
    redraw();
    loadList();
}

void DocumentsScreen::openDocument(std::optional<QString> id, std::optional<bool> topic)
{
    // The key is worked out on a copy, so m_state is untouched if the user keeps the current
    // editor. Asking for the template that is already open gives the same key and no question.
    DocumentsScreenState next = m_state;
    next.openEditor(id, topic);
    afterEditorMayGo(next.editorKey(), [this, id, topic] {
        // The state opens before the tab changes, because that change runs arrange(), which shows
        // the editor page only while editorOpen is set.
        m_state.openEditor(id, topic);
        if (!m_wide)
            m_narrowTabs->setCurrentIndex(1);
        redraw();
    });
}

void DocumentsScreen::closeEditor()
{
    m_state.closeEditor();
    redraw();
    if (!m_wide)
        afterNextFrame(this, [this] { m_narrowTabs->setCurrentIndex(0); });
}

void DocumentsScreen::loadAll()
{
    // Nothing waits for the task; its outcome shows through the members it sets.
    whileAlive(this, runLoadAll(), [] {});
}

void DocumentsScreen::loadList()
{
    whileAlive(this, runLoadList(), [] {});
}

QCoro::Task<> DocumentsScreen::runLoadAll()
{
    // The screen can be destroyed while the task is suspended, so this pointer is checked after a
    // wait before members are touched.
    const QPointer<DocumentsScreen> self(this);
    // The page shows as loading only while there are no folders yet; a later refresh keeps the
    // present content on screen.
    m_loading = m_folders.isEmpty();
    m_error.reset();
    redraw();
    // The ticket ties the answer to this run; when m_library refuses it, the run ends without
    // changing the screen.
    const auto ticket = m_library.begin();
    JsonList folders;
    JsonList types;
    try {
        // Both requests start before the first wait, so the second does not have to wait for the
        // first to end.
        QCoro::Task<JsonList> readingFolders = templateLibraryApi().getDocumentFolders();
        QCoro::Task<JsonList> readingTypes = templateLibraryApi().getDocumentTypes();
        auto awaitedFolders = co_await std::move(readingFolders);
        folders = std::move(awaitedFolders);
        auto awaitedTypes = co_await std::move(readingTypes);
        types = std::move(awaitedTypes);
    } catch (...) {
        if (!self || !m_library.fail(ticket, messageFromError(std::current_exception())))
            co_return;
        m_loading = false;
        m_error = templatesLoadFailed;
        redraw();
        co_return;
    }
    if (!self || !m_library.succeed(ticket, folders))
        co_return;
    m_folders = std::move(folders);
    m_types = std::move(types);
    // Must stand between taking the folders and loading the list: it picks the open folder from
    // the new folders, and the list's filters are made from that folder.
    m_state.syncFolderToTab(m_folders, false);
    QCoro::Task<> listing = runLoadList();
    co_await std::move(listing);
    if (!self)
        co_return;
    // Loading ends only once the list's load has ended too, so the page does not show an empty
    // explorer in between.
    m_loading = false;
    redraw();
}

QCoro::Task<> DocumentsScreen::runLoadList()
{
    const QPointer<DocumentsScreen> self(this);
    // When m_list refuses this ticket, the run ends without touching m_loadingList, the error or
    // the screen.
    const auto ticket = m_list.begin();
    // Read once before the waits, as the user may open another folder meanwhile and the answer
    // must be labelled with what was asked for.
    const bool trash = m_state.isTrash();
    const TemplateListing shown = m_list.value().value_or(TemplateListing {});
    // What another view listed (the trash against a folder) never stands for this one.
    m_loadingList = (shown.templates.isEmpty() && shown.trashFolders.isEmpty()) || shown.trash != trash;
    m_error.reset();
    redraw();
    TemplateListing loaded;
    loaded.trash = trash;
    try {
        if (trash) {
            QCoro::Task<JsonList> readingTemplates
                = templateLibraryApi().getDocuments(DocumentsScreenState::trashFilters());
            QCoro::Task<JsonList> readingFolders = templateLibraryApi().getDocumentFolders(true);
            auto awaitedTemplates = co_await std::move(readingTemplates);
            loaded.templates = std::move(awaitedTemplates);
            auto awaitedTrashFolders = co_await std::move(readingFolders);
            loaded.trashFolders = std::move(awaitedTrashFolders);
        } else {
            QCoro::Task<JsonList> readingTemplates = templateLibraryApi().getDocuments(m_state.listFilters());
            auto awaitedTemplates = co_await std::move(readingTemplates);
            loaded.templates = std::move(awaitedTemplates);
        }
    } catch (...) {
        if (!self || !m_list.fail(ticket, messageFromError(std::current_exception())))
            co_return;
        m_loadingList = false;
        m_error = templatesLoadFailed;
        redraw();
        co_return;
    }
    if (!self || !m_list.succeed(ticket, std::move(loaded)))
        co_return;
    m_loadingList = false;
    redraw();
}

void DocumentsScreen::redraw()
{
    // The width comes first, because the header and the filters are drawn for m_wide.
    m_wide = isWideAt(*this);
    refreshHeader();
    m_filters->setState(
        m_state, template_rows::countLabel(m_list.value().value_or(TemplateListing {}).templates.size()), !m_wide);
    refreshTree();
    refreshRows();
    refreshEditor();
    const bool listed = !m_list.value().value_or(TemplateListing {}).templates.isEmpty();
    if (m_error)
        m_page->setErrorMessage(*m_error);
    // An error takes over the page only when nothing is listed; with templates still listed, a
    // failed refresh leaves them visible.
    m_page->setStatus(m_loading ? PageStatus::loading : (m_error && !listed ? PageStatus::error : PageStatus::data));
    // Has to come last: fitShortPage() reads the status set just above.
    arrange();
}

QList<QWidget*> DocumentsScreen::headerButtons(QWidget* parent, bool manage)
{
    QList<QWidget*> buttons;
    if (manage) {
        auto* create = new AppCreateButton(
            QStringLiteral("Novo modelo"), AppIconKind::add, AppCreateButtonStyle::primary, false, parent);
        create->setObjectName(QStringLiteral("templateNewButton"));
        connect(create, &AppCreateButton::clicked, this, [this] { openDocument(); });
        buttons.append(create);
        auto* import = new AppCreateButton(
            QStringLiteral("Importar de PDF"), AppIconKind::autoAwesome, AppCreateButtonStyle::accent, false, parent);
        import->setObjectName(QStringLiteral("templateImportButton"));
        connect(import, &AppCreateButton::clicked, m_ops, &TemplateLibraryOperations::importFromPdf);
        buttons.append(import);
    }
    // Made with or without the right to manage, and appended last; buildHeader() relies on that
    // when it takes the last button as the refresh.
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), parent);
    refresh->setObjectName(QStringLiteral("templateRefreshButton"));
    connect(refresh, &AppIconButton::clicked, this, &DocumentsScreen::loadAll);
    buttons.append(refresh);
    return buttons;
}

void DocumentsScreen::refreshHeader()
{
    const bool manage = canManage();
    // The key is "1:1" for a wide screen with the right to manage and "0:1" once it turns narrow.
    // The header is rebuilt only when the key changes, so other redraws keep its buttons.
    const QString key = QStringLiteral("%1:%2").arg(m_wide).arg(manage);
    if (key != m_headerKey) {
        m_headerKey = key;
        buildHeader(manage);
    }
    // Disabled while either load runs, so a refresh cannot be asked for on top of it.
    if (m_refresh)
        m_refresh->setEnabled(!m_loading && !m_loadingList);
    auto* header = qobject_cast<PageHeader*>(m_page->header());
    const QString count = template_rows::countLabel(m_list.value().value_or(TemplateListing {}).templates.size());
    // Only the wide header carries the count, and an unchanged count leaves its actions alone.
    if (!m_wide || !header || (m_countBadge && m_countBadge->label() == count))
        return;
    // The badge is made again; the buttons in the list stay as they are.
    m_countBadge = new AppBadge(count, BadgeTone::sage);
    QList<QWidget*> actions { m_countBadge };
    // These are guarded pointers: a button destroyed in the meantime reads as null and is skipped.
    for (const QPointer<QWidget>& button : std::as_const(m_headerButtons)) {
        if (button)
            actions.append(button);
    }
    header->setActions(actions);
}

void DocumentsScreen::buildHeader(bool manage)
{
    m_headerButtons.clear();
    // With the badge forgotten, refreshHeader() makes a new one even for the same count, and so
    // passes the new buttons to the header.
    m_countBadge = nullptr;
    if (m_wide) {
        if (!qobject_cast<PageHeader*>(m_page->header()))
            m_page->setHeader(new PageHeader(QStringLiteral("Modelos")));
        // The buttons have no parent yet; refreshHeader() hands them to the header right after
        // this method.
        for (QWidget* button : headerButtons(nullptr, manage))
            m_headerButtons.append(button);
        m_refresh = m_headerButtons.last();
        if (m_narrowHeader)
            m_narrowHeader->hide();
        return;
    }
    m_page->setHeader(nullptr);
    // No title: the create buttons wrapping in the free width, the refresh after them.
    auto* holder = new QWidget(m_column);
    holder->setObjectName(QStringLiteral("templateNarrowHeader"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 12);
    auto* wrap = new QWidget(holder);
    auto* flow = new FlowLayout(wrap, 8, 8);
    QList<QWidget*> buttons = headerButtons(wrap, manage);
    m_refresh = buttons.takeLast();
    for (QWidget* button : std::as_const(buttons))
        flow->addWidget(button);
    row->addWidget(wrap, 1);
    // The button was made inside the wrapping area and moves out of it, so that it keeps its place
    // at the right end.
    m_refresh->setParent(holder);
    row->addWidget(m_refresh, 0, Qt::AlignTop);
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    // replaceWidget() returns the old widget's layout item, which the caller must delete. The
    // widget itself is not deleted with it; it is hidden at once and goes later, so a click still
    // being handled in one of its buttons can finish.
    delete column->replaceWidget(m_narrowHeader, holder);
    m_narrowHeader->hide();
    m_narrowHeader->deleteLater();
    m_narrowHeader = holder;
}

void DocumentsScreen::refreshTree()
{
    DocumentFolderTreeView view;
    view.folders = m_folders;
    view.selectedId = m_state.folderId;
    view.canManage = canManage();
    view.canDelete = canDelete();
    view.emptyLabel = template_rows::emptyLabel(m_state.isTrash(), m_state.hasActiveFilters());
    view.searchQuery = m_state.query;
    m_tree->setView(std::move(view));
    // The trash is loaded with neither search nor status, so the bar is hidden there.
    m_searchBar->setVisible(!m_state.isTrash());
    m_searchBar->setHasActiveFilters(m_state.hasActiveFilters());
    m_searchIn->setValue(m_state.searchIn);
    m_status->setValue(m_state.status ? QVariant(*m_state.status) : QVariant());
}

void DocumentsScreen::refreshRows()
{
    const TemplateListing shown = m_list.value().value_or(TemplateListing {});
    TemplateListView view;
    view.templates = shown.templates;
    view.trashFolders = shown.trashFolders;
    view.folders = m_folders;
    view.loading = m_loadingList;
    // Taken from the loaded listing and not from m_state, so the rows keep matching their own data
    // while another view is still loading.
    view.trash = shown.trash;
    view.searching = m_state.isSearching();
    view.canManage = canManage();
    view.canDelete = canDelete();
    view.picking = m_state.picking;
    view.picked = m_state.picked;
    // Neither a closed editor nor a new template, which has no id, highlights a row.
    view.openId = m_state.editorOpen ? m_state.editingId : std::nullopt;
    TemplateRowActions actions;
    actions.open
        = [this](QJsonObject record) { openDocument(template_rows::idOf(record), template_rows::isTopic(record)); };
    actions.move = [this](QJsonObject record) { m_ops->moveTemplate(std::move(record)); };
    actions.duplicate = [this](QJsonObject record) { m_ops->duplicate(std::move(record)); };
    actions.remove = [this](QJsonObject record) { m_ops->trash(std::move(record)); };
    actions.togglePicked = [this](QString id) {
        m_state.togglePicked(id);
        refreshRows();
    };
    // Leaving the selection mode also drops the marks.
    actions.setPicking = [this](bool on) {
        if (on)
            m_state.picking = true;
        else
            m_state.endPicking();
        refreshRows();
    };
    actions.markAll = [this](bool all) {
        // Cleared in both cases, so marking all leaves just the listed templates marked, without
        // marks kept from another kind.
        m_state.picked.clear();
        if (all) {
            for (const QJsonObject& record : m_list.value().value_or(TemplateListing {}).templates)
                m_state.picked.insert(template_rows::idOf(record));
        }
        refreshRows();
    };
    actions.movePicked = [this] { m_ops->movePicked(); };
    actions.restore = [this](QString id, bool isFolder) { return m_ops->restore(std::move(id), isFolder); };
    actions.deleteForGood = [this](QString id, bool isFolder, QString name) {
        m_ops->deleteForGood(std::move(id), isFolder, std::move(name));
    };
    // The list and the tree's tiles get the same view and actions, so they agree on marks and
    // rights.
    m_rowList->setView(view, actions);
    m_tree->setDocTiles(buildTemplateRows(m_tree->tileParent(), view, actions));
}

void DocumentsScreen::refreshEditor()
{
    if (!m_state.editorOpen) {
        m_editor->showPlaceholder(canManage());
        return;
    }
    TemplateEditorRequest request;
    request.key = m_state.editorKey();
    request.templateId = m_state.editingId;
    request.topic = m_state.editingTopic;
    // Only a new template takes its folder and type from the open tab; for an existing one both
    // stay unset. There is no type id until the types are loaded.
    if (!m_state.editingId) {
        request.folderId = m_state.folderForNew();
        request.documentTypeId = m_state.typeIdIn(m_types);
    }
    m_editor->showEditor(request);
}

void DocumentsScreen::arrange()
{
    m_wide = isWideAt(*this);
    // The second tab counts only on a narrow screen with an editor open; in the other narrow cases
    // the explorer shows.
    const bool editorPage = !m_wide && m_state.editorOpen && m_narrowTabs->currentIndex() == 1;
    m_narrowTabs->setVisible(!m_wide && m_state.editorOpen);
    // Put off by a frame, since changing the tab runs arrange() again through currentChanged while
    // this call is still at work.
    if (!m_wide && !m_state.editorOpen && m_narrowTabs->currentIndex() != 0)
        afterNextFrame(this, [this] { m_narrowTabs->setCurrentIndex(0); });
    // The cards are placed again only the first time and when the width crosses 960; other calls
    // just switch their visibility.
    if (!m_body->layout() || m_arrangedWide != m_wide) {
        m_arrangedWide = m_wide;
        arrangeCards();
    }
    if (!m_wide) {
        m_explorerCard->setVisible(!editorPage);
        m_editorCard->setVisible(editorPage);
    }
    fitShortPage();
}

void DocumentsScreen::arrangeCards()
{
    // A widget takes one layout at a time, so the old one must go before the new is made. Deleting
    // it leaves the cards alive as children of the body.
    delete m_body->layout();
    if (m_wide) {
        auto* row = new QHBoxLayout(m_body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_explorerCard->setFixedWidth(380);
        row->addWidget(m_explorerCard);
        row->addWidget(m_editorCard, 1);
        // The narrow layout hides one of the two cards, so both are shown again here.
        m_explorerCard->show();
        m_editorCard->show();
        return;
    }
    auto* pages = new QVBoxLayout(m_body);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(8);
    pages->addWidget(m_narrowTabs);
    // Lifts the fixed 380 of the wide layout, which would otherwise hold the card at that width on
    // its own page.
    m_explorerCard->setMinimumWidth(0);
    m_explorerCard->setMaximumWidth(QWIDGETSIZE_MAX);
    pages->addWidget(m_explorerCard, 1);
    pages->addWidget(m_editorCard, 1);
}

void DocumentsScreen::fitShortPage()
{
    // A short page scrolls as one column, the body as tall as what the page shows.
    const bool shortPage = height() > 0 && height() < templatesShortBelow && m_page->status() == PageStatus::data;
    if (shortPage != m_short) {
        m_short = shortPage;
        m_page->setScrollable(m_short);
    }
    if (!m_short) {
        // Lifts both bounds that setFixedHeight() set while the page was short, so the body can
        // follow the window again.
        m_body->setMinimumHeight(0);
        m_body->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    QAbstractScrollArea* scroll = m_page->body()->outerScrollArea();
    if (scroll)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int visible = scroll ? scroll->viewport()->height() : m_page->body()->height();
    // With 700 visible and a bottom margin of 24 the body gets 676; with 300 visible it gets 320
    // and the page scrolls.
    m_body->setFixedHeight(std::max(320, visible - m_column->contentsMargins().bottom()));
}

void DocumentsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing 960 needs a full redraw, because the header and the filters differ between the
    // layouts; any other resize only fits the cards and the height.
    if (isWideAt(*this) != m_wide)
        redraw();
    else
        arrange();
}

} // namespace oravela

#include "moc_documents_screen.cpp"
