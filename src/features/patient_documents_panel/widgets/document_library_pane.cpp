/*
 * Shows a folder tree with the templates of the selected folder or search under it, and runs the
 * folder, restore and template dialogs started from there. The selected folder, the query and the
 * tag filter are the shared state: a handler changes them first, then refreshes the search bar and
 * tree, then reloads the list. loadList turns that state into a request and keeps the answer in
 * m_list, from which rebuildTiles draws either rows or trash tiles. Folder changes go into the
 * panel state through adoptFolders, and the foldersChanged connection brings them back to the
 * tree. Coroutines here hold a QPointer to the pane and test it after an await before touching
 * members.
 */
#include "features/patient_documents_panel/widgets/document_library_pane.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/document_folders/document_folder_tree.h"
#include "features/document_folders/document_library_row_list.h"
#include "features/document_folders/document_library_row_model.h"
#include "features/document_folders/document_library_tile.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/topic_template_editor.h"
#include "features/patient_documents/document_viewers_dialog.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/document_library_cache.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/models/template_library.h"
#include "features/patient_documents_panel/widgets/document_tags.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

// True for a selection that is not a stored folder, so its id must not be sent as the folder of a
// new template. The empty id counts too.
bool isPseudoFolder(const QString& id)
{
    return id.isEmpty() || id == documentAllFoldersId || id == documentRootFolderId || id == documentTrashFolderId
        || id == u"__patient__";
}

} // namespace

DocumentLibraryPane::DocumentLibraryPane(DocumentsPanelState* state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_selectedFolderId(documentRootFolderId)
{
    setObjectName(QStringLiteral("documentLibraryPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const bool canCreate = state->inputs().canCreate;
    DocumentFolderTreeActions actions;
    actions.open = [this](QString id) { selectFolder(std::move(id)); };
    // The folder work is a coroutine, and whileAlive ties its end to this pane. The empty callback
    // is there because each coroutine applies its own result before it ends.
    actions.createRoot = [this] { whileAlive(this, createFolder(std::nullopt), [] {}); };
    actions.createChild = [this](QJsonObject folder) { whileAlive(this, createFolder(folder), [] {}); };
    actions.rename = [this](QJsonObject folder) { whileAlive(this, renameFolder(folder), [] {}); };
    actions.remove = [this](QJsonObject folder) { whileAlive(this, deleteFolder(folder), [] {}); };
    actions.drop = [this](DocumentDragItem item, std::optional<QString> target) {
        whileAlive(this, drop(std::move(item), std::move(target)), [] {});
    };
    actions.viewers = [this](QJsonObject folder) { whileAlive(this, editViewers(folder), [] {}); };
    // Left unset without the right to create, so the tree gets no handler for a new template at
    // all. The other actions are set in any case, and the rights reach the tree later through
    // refreshTree.
    if (canCreate)
        actions.newModel = [this] { newModel(); };
    // The tree must exist before the list and the search bar are built: the list takes its parent
    // from tileParent(), and both are handed to the tree.
    m_tree = new DocumentFolderTree(std::move(actions), this);
    column->addWidget(m_tree, 1);
    buildModelList();
    buildSearchBar();
    connect(state, &DocumentsPanelState::foldersChanged, this, &DocumentLibraryPane::refreshTree);
    connect(state, &DocumentsPanelState::tagsChanged, this, &DocumentLibraryPane::refreshSearchBar);
    connect(state, &DocumentsPanelState::templateKindChanged, this, &DocumentLibraryPane::reloadList);
    // Draws the tree from the folders the state already holds, since foldersChanged reports only
    // later changes. No template list is asked for here; that starts with loadList.
    refreshTree();
}

void DocumentLibraryPane::buildModelList()
{
    // The icon buttons the tiles had: 32 px with an 18 px icon.
    const auto iconButton = [](const QString& key, const QString& icon, const QString& tip) {
        return DocumentLibraryRowDelegate::Button { key, icon, tip, QSize(32, 32), 18, true };
    };
    // Declares the three buttons a row may show. Which of them a given row gets is decided per
    // record in refreshModelList, through the same keys.
    m_modelList = new DocumentLibraryRowList(QStringLiteral("documentModelList"), new DocumentLibraryRowModel,
        { iconButton(viewButton, QStringLiteral("visibility"), QStringLiteral("Ver / editar modelo")),
            iconButton(insertButton, QStringLiteral("arrow_forward"), QStringLiteral("Inserir no editor")),
            iconButton(launchButton, QStringLiteral("arrow_forward"), QStringLiteral("Lançar na receita")) },
        m_tree->tileParent());
    const auto recordAt
        = [](const QModelIndex& index) { return index.data(DocumentLibraryRowModel::RecordRole).toJsonObject(); };
    // Asked at each click or drag rather than once, so a right that changes while the pane is open
    // counts at once. It also answers false when the state is gone.
    const auto canCreate = [this] { return m_state && m_state->inputs().canCreate; };
    DocumentLibraryRowActions actions;
    // A click on the row passes insertButton even for a topic template, whose own button is
    // launchButton. That works because pressModelButton treats every key but viewButton as an
    // insert.
    actions.activate = [this, recordAt, canCreate](const QModelIndex& index) {
        pressModelButton(recordAt(index), canCreate() ? insertButton : viewButton);
    };
    actions.button
        = [this, recordAt](const QModelIndex& index, const QString& key) { pressModelButton(recordAt(index), key); };
    actions.draggable = [canCreate](const QModelIndex&) { return canCreate(); };
    m_modelList->setActions(std::move(actions));
    // Starts hidden because there are no rows yet; refreshModelList shows it once there is a
    // template to list.
    m_modelList->hide();
    m_tree->setDocList(m_modelList);
}

void DocumentLibraryPane::buildSearchBar()
{
    m_searchBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Buscar modelo…"), this);
    m_searchBar->setObjectName(QStringLiteral("documentLibrarySearch"));
    m_searchInChip = new AppChipSelect(QStringLiteral("Buscar em"));
    m_searchInChip->setOptions({ { QStringLiteral("both"), QStringLiteral("Título e conteúdo") },
        { QStringLiteral("title"), QStringLiteral("Só no título") },
        { QStringLiteral("body"), QStringLiteral("Só no conteúdo") } });
    m_searchInChip->setValue(m_searchIn);
    connect(m_searchInChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // A cleared chip falls back to both fields, so m_searchIn never becomes empty through this
        // handler. With no query there is no text to look for, so the choice is only kept for the
        // next load.
        m_searchIn = value.isNull() ? QStringLiteral("both") : value.toString();
        if (!m_searchQuery.isEmpty())
            reloadList();
    });
    m_tagChip = new AppChipSelect(QStringLiteral("Tag"));
    m_tagChip->setManage(
        document_tags::manageEntry([this] { whileAlive(this, document_tags::manage(this, m_state), [] {}); }));
    connect(m_tagChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // No tag is held as nullopt, not as an empty id. Unlike the choice of fields, a tag
        // filters without a query too, so the list is read again in either case.
        m_searchTagId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        refreshSearchBar();
        reloadList();
    });
    m_searchBar->setFilters({ m_searchInChip, m_tagChip });
    m_searchBar->setClearFiltersEnabled(true);
    connect(m_searchBar, &FilterBar::searchRequested, this, &DocumentLibraryPane::runSearch);
    connect(m_searchBar, &FilterBar::submitted, this, &DocumentLibraryPane::runSearch);
    // Clears the text only. A chosen tag stays, and refreshSearchBar then still reports an active
    // filter.
    connect(m_searchBar, &FilterBar::clearRequested, this, [this] {
        m_searchBar->clearSearch();
        m_searchQuery.clear();
        refreshSearchBar();
        refreshTree();
        reloadList();
    });
    // Clears the tag along with the text. m_searchIn keeps its value, as it is not counted as an
    // active filter.
    connect(m_searchBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_searchBar->clearSearch();
        m_searchQuery.clear();
        m_searchTagId.reset();
        refreshSearchBar();
        refreshTree();
        reloadList();
    });
    m_tree->setSearchBar(m_searchBar);
    // Fills the tag options and sets the visibility now, since tagsChanged reports only later
    // changes.
    refreshSearchBar();
}

// Brings the bar in line with the members, which are the source of truth. It must run after each
// change of the query, the tag or the selected folder.
void DocumentLibraryPane::refreshSearchBar()
{
    if (!m_state)
        return;
    m_tagChip->setOptions(document_tags::filterOptions(m_state->tags()));
    // Set again after the options are replaced, so the chip shows the tag in m_searchTagId. A null
    // value stands for no tag.
    m_tagChip->setValue(m_searchTagId ? QVariant(*m_searchTagId) : QVariant());
    m_searchBar->setHasActiveFilters(!m_searchQuery.isEmpty() || m_searchTagId.has_value());
    // The trash is read with filters of its own that take no query or tag, so the bar would have
    // no effect there.
    m_searchBar->setVisible(m_selectedFolderId != documentTrashFolderId);
}

// Builds a whole new view from the current state and hands it over, so callers need not say what
// changed. The empty label depends on the trash, the template kind and whether a query is set,
// which is why a search refreshes the tree as well as the list.
void DocumentLibraryPane::refreshTree()
{
    if (!m_state)
        return;
    const bool trash = m_selectedFolderId == documentTrashFolderId;
    DocumentFolderTreeView view;
    view.folders = m_state->folders();
    view.selectedId = m_selectedFolderId;
    view.canManage = m_state->inputs().canCreate;
    view.canDelete = m_state->inputs().canDelete;
    view.emptyLabel = template_library::emptyLabel(trash, m_state->topicTemplates(), !m_searchQuery.isEmpty());
    view.searchQuery = m_searchQuery;
    m_tree->setView(std::move(view));
}

// Acts only while the root is selected, so a folder the user has opened is not left. When the kind
// has no system folder the root stays selected. The list is not read here, so the caller has to
// load it afterwards.
void DocumentLibraryPane::openSystemFolderAtRoot()
{
    if (m_selectedFolderId != documentRootFolderId || !m_state)
        return;
    if (const std::optional<QString> own = document_kind::systemFolderIdOf(m_state->folders(), m_state->kind())) {
        m_selectedFolderId = *own;
        refreshTree();
    }
}

// Opening a folder ends the search: query and tag are dropped before the reload, or the new folder
// would be listed through the old filters.
void DocumentLibraryPane::selectFolder(QString id)
{
    m_selectedFolderId = std::move(id);
    m_searchQuery.clear();
    m_searchTagId.reset();
    m_searchBar->clearSearch();
    refreshSearchBar();
    refreshTree();
    reloadList();
}

void DocumentLibraryPane::runSearch(const QString& text)
{
    // The trimmed text is compared with the query in use, so a request and a submit for the same
    // text load once. With "abc" in use, " abc " returns here.
    const QString trimmed = text.trimmed();
    if (trimmed == m_searchQuery)
        return;
    m_searchQuery = trimmed;
    refreshSearchBar();
    refreshTree();
    reloadList();
}

// Starts a load whose result nobody waits for. A failure still reaches the panel, because loadList
// emits listFailed itself.
void DocumentLibraryPane::reloadList()
{
    whileAlive(this, loadList(), [](bool) {});
}

// Returns false only for a failure that m_list accepted under its ticket. An answer that is not
// accepted, or that comes after the pane is gone, gives true and changes nothing, so an old
// request cannot raise an error over a newer one.
QCoro::Task<bool> DocumentLibraryPane::loadList()
{
    const QPointer<DocumentLibraryPane> self(this);
    // Taken before the first await: the ticket ties the later answer to this load, while further
    // loads may begin in between.
    const auto ticket = m_list.begin();
    // The spinner shows only when no documents are held. With documents on screen, they stay until
    // the answer arrives, so a reload after a save does not blank the list.
    if (!m_list.hasValue() || m_list.value()->documents.isEmpty()) {
        m_loadingList = true;
        rebuildTiles();
    }
    const DocumentApi& api = readProvider(documentApiProvider);
    LibraryList loaded;
    try {
        if (m_selectedFolderId == documentTrashFolderId) {
            // QCoro tasks start when called, so both requests are under way before the first await
            // and the trash waits for the slower one, not for the sum of the two.
            QCoro::Task<JsonList> documents = api.getDocuments(template_library::trashFilters());
            QCoro::Task<JsonList> folders = api.getDocumentFolders(true);
            auto awaitedDocuments = co_await std::move(documents);
            loaded.documents = std::move(awaitedDocuments);
            auto awaitedTrashFolders = co_await std::move(folders);
            loaded.trashFolders = std::move(awaitedTrashFolders);
        } else {
            // The query is copied from the members before the await, so a folder or text changed
            // meanwhile does not mix into this request. If the state is gone, no template kind is
            // given.
            const template_library::LibraryQuery query { m_selectedFolderId, m_searchQuery, m_searchIn, m_searchTagId,
                m_state ? m_state->templateKind() : std::nullopt };
            QCoro::Task<JsonList> documents = api.getDocuments(template_library::listFilters(query));
            auto awaitedDocuments = co_await std::move(documents);
            loaded.documents = std::move(awaitedDocuments);
        }
    } catch (...) {
        // The order matters: self is tested first, because m_list belongs to the pane and is gone
        // with it. A failure that is not accepted leaves m_loadingList as it is.
        if (!self || !m_list.fail(ticket, messageFromError(std::current_exception())))
            co_return true;
        m_loadingList = false;
        rebuildTiles();
        Q_EMIT listFailed();
        co_return false;
    }
    // The same test as for a failure. Only an accepted answer ends the loading state and redraws.
    if (!self || !m_list.succeed(ticket, std::move(loaded)))
        co_return true;
    m_loadingList = false;
    rebuildTiles();
    co_return true;
}

// Draws one of three states: a spinner while loading, tiles for the trash, or rows for live
// templates. Rows and tiles are set on every pass, so what the previous state showed is replaced.
void DocumentLibraryPane::rebuildTiles()
{
    // The list holds plain pointers, so this deletes no widget. It must be emptied before
    // trashTile appends the new ones.
    m_tiles.clear();
    QList<QWidget*> tiles;
    // Before the first accepted answer there is no value, and an empty list stands in for it.
    const LibraryList shown = m_list.value().value_or(LibraryList {});
    const bool trash = m_selectedFolderId == documentTrashFolderId;
    // Loading and trash pass an empty list, which also hides the row list. Without that, live rows
    // would stay beside the spinner or the trashed tiles.
    refreshModelList(m_loadingList || trash ? JsonList {} : shown.documents);
    if (m_loadingList) {
        auto* holder = new QWidget(m_tree->tileParent());
        auto* row = new QHBoxLayout(holder);
        row->addStretch(1);
        row->addWidget(new BusySpinner(24, currentAccent().primary, holder));
        row->addStretch(1);
        m_tree->setDocTiles({ holder });
        return;
    }
    if (trash) {
        for (const QJsonObject& folder : shown.trashFolders)
            tiles.append(trashTile(folder, true));
        for (const QJsonObject& document : shown.documents)
            tiles.append(trashTile(document, false));
    }
    // Outside the trash this list is empty, which takes away a spinner or trash tiles set before,
    // as live templates are shown by the row list alone.
    m_tree->setDocTiles(tiles);
}

void DocumentLibraryPane::refreshModelList(const JsonList& documents)
{
    const bool canCreate = m_state && m_state->inputs().canCreate;
    // The type is written under the titles only when the helper finds that the list mixes types.
    // Whether a search is on is part of that decision.
    const bool showType = template_library::modelListMixesTypes(documents, !m_searchQuery.isEmpty());
    QList<DocumentLibraryRow> rows;
    rows.reserve(documents.size());
    for (const QJsonObject& record : documents) {
        const QString title = readText(record, u"title");
        // Viewing is open to everyone, while the second button needs the right to create. With
        // that right a topic template gets view and launch, another template view and insert;
        // without it both get view alone.
        QStringList buttons { viewButton };
        if (canCreate)
            buttons.append(template_library::isTopicTemplate(record) ? launchButton : insertButton);
        // The full record travels with the row, so a button press can open or insert the template
        // without looking it up by id. A missing id becomes an empty string and an empty title
        // becomes "Modelo".
        rows.append({ .id = jsonIdAsString(record.value(u"id")).value_or(QString()),
            .title = title.isEmpty() ? QStringLiteral("Modelo") : title,
            .subtitle = showType ? readText(record, u"document_type_name") : QString(),
            .buttons = std::move(buttons),
            .record = record });
    }
    m_modelList->rows()->setRows(std::move(rows));
    m_modelList->setHidden(documents.isEmpty());
}

// Insert and launch share one signal. The receiver gets the record and not the key, so it has to
// tell a topic template from the record itself.
void DocumentLibraryPane::pressModelButton(const QJsonObject& record, const QString& key)
{
    if (key == viewButton)
        openModel(record);
    else
        Q_EMIT insertRequested(record);
}

// Builds one entry of the trash. The flag picks the field that holds the name, the fallback label
// and the icon, and later which restore is run.
DocumentLibraryTile* DocumentLibraryPane::trashTile(const QJsonObject& record, bool folder)
{
    const QString fallback = folder ? QStringLiteral("Pasta") : QStringLiteral("Documento");
    const QString name = readText(record, folder ? u"name" : u"title");
    auto* tile = new DocumentLibraryTile(folder ? QStringLiteral("folder") : QStringLiteral("description"),
        appColors().inkMuted, name.isEmpty() ? fallback : name, m_tree->tileParent());
    tile->setObjectName(folder ? QStringLiteral("trashedFolderTile") : QStringLiteral("trashedDocumentTile"));
    tile->setClickable(false);
    const QString id = jsonIdAsString(record.value(u"id")).value_or(QString());
    // Without an id there is nothing to ask the service for, so such an entry is shown without its
    // button.
    if (m_state && m_state->inputs().canCreate && !id.isEmpty()) {
        QPushButton* restore = makeTextButton(QStringLiteral("Restaurar"), tile);
        // The button is handed to runWithButtonOff with the task, so a second press does not start
        // the same restore while the first runs.
        connect(restore, &QPushButton::clicked, this, [this, id, folder, restore] {
            runWithButtonOff(this, restore, folder ? restoreFolder(id) : restoreDocument(id));
        });
        tile->addTrailing(restore);
    }
    m_tiles.append(tile);
    return tile;
}

// Takes over the outcome of a folder action. False means there is nothing to follow up; true with
// no folder list means the change counts but the state keeps its old folders.
bool DocumentLibraryPane::adoptFolders(const FolderChange& change)
{
    if (!change.changed || !m_state)
        return false;
    if (change.folders) {
        m_state->setFolders(*change.folders);
        // The cache is updated with the state, or the old folders would come back when the library
        // is next taken from it.
        readProvider(documentLibraryCacheProvider).updateFolders(m_state->sessionKey(), *change.folders);
    }
    return true;
}

// Only the folders change here, so no template list is read. The same holds for renaming.
QCoro::Task<> DocumentLibraryPane::createFolder(std::optional<QJsonObject> parent)
{
    const QPointer<DocumentLibraryPane> self(this);
    QCoro::Task<FolderChange> changing = createDocumentFolder(this, std::move(parent));
    const FolderChange change = co_await std::move(changing);
    if (!self)
        co_return;
    adoptFolders(change);
}

QCoro::Task<> DocumentLibraryPane::renameFolder(QJsonObject folder)
{
    const QPointer<DocumentLibraryPane> self(this);
    QCoro::Task<FolderChange> changing = renameDocumentFolder(this, std::move(folder));
    const FolderChange change = co_await std::move(changing);
    if (!self)
        co_return;
    adoptFolders(change);
}

QCoro::Task<> DocumentLibraryPane::deleteFolder(QJsonObject folder)
{
    // Read before the record is moved into the call below, since the id is needed again once the
    // answer is in.
    const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
    const QPointer<DocumentLibraryPane> self(this);
    QCoro::Task<FolderChange> changing = deleteDocumentFolder(this, std::move(folder));
    const FolderChange change = co_await std::move(changing);
    if (!self)
        co_return;
    // When adoptFolders gives true, the state is present, so it is used below without another
    // test.
    if (!adoptFolders(change))
        co_return;
    // After a lost answer the folder may still be there: the selection goes only with it.
    const bool gone = std::none_of(m_state->folders().cbegin(), m_state->folders().cend(),
        [&id](const QJsonObject& kept) { return jsonIdAsString(kept.value(u"id")) == id; });
    // Suppose folder 7 is selected and deleted: if the adopted list lacks 7, the root is selected.
    // If the answer brought no list, 7 is still among the folders and stays selected.
    if (m_selectedFolderId == id && gone) {
        m_selectedFolderId = documentRootFolderId;
        refreshSearchBar();
        refreshTree();
    }
    // Runs whether or not the selection moved, as a delete may also change what another open
    // folder or the trash lists.
    reloadList();
}

// Each answer may come after the panel has closed: nothing is touched then.
QCoro::Task<> DocumentLibraryPane::drop(DocumentDragItem item, std::optional<QString> targetId)
{
    const QPointer<DocumentLibraryPane> self(this);
    // Moving a folder changes the tree and goes through adoptFolders. Filing a template changes
    // only what a folder lists, so the second branch reads the list and leaves the folders alone.
    if (item.isFolder) {
        QCoro::Task<FolderChange> changing = moveDocumentFolder(this, item.id, targetId);
        const FolderChange change = co_await std::move(changing);
        if (self)
            adoptFolders(change);
        co_return;
    }
    // Read again whatever came back: an answer lost on the way may hide a template filed.
    QCoro::Task<DocumentChange> filing = fileDocumentInFolder(this, item.id, targetId);
    co_await std::move(filing);
    if (self)
        reloadList();
}

QCoro::Task<> DocumentLibraryPane::editViewers(QJsonObject folder)
{
    const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
    const QString name = readText(folder, u"name");
    QCoro::Task<FormDialogEnd> showing
        = DocumentViewersDialog::show(this, id, name.isEmpty() ? QStringLiteral("esta pasta") : name);
    const QPointer<DocumentLibraryPane> self(this);
    // Left after a lost answer too: the folder may be narrowed now.
    const FormDialogEnd end = co_await std::move(showing);
    // Who may see the folder can affect more than this list, so the work is passed to the panel
    // instead of calling reloadList.
    if (end != FormDialogEnd::left && self)
        Q_EMIT reloadRequested();
}

QCoro::Task<> DocumentLibraryPane::restoreDocument(QString id)
{
    const QPointer<DocumentLibraryPane> self(this);
    // Read again whatever came back: an answer lost on the way may hide a template restored.
    QCoro::Task<DocumentChange> restoring = restoreTrashedDocument(this, id);
    co_await std::move(restoring);
    if (self)
        reloadList();
}

QCoro::Task<> DocumentLibraryPane::restoreFolder(QString id)
{
    const QPointer<DocumentLibraryPane> self(this);
    QCoro::Task<FolderChange> restoring = restoreDocumentFolder(this, id);
    const FolderChange change = co_await std::move(restoring);
    // Unlike restoring a document, this reloads only when the folders changed. The new folders are
    // adopted first and the trash is read after.
    if (self && adoptFolders(change))
        reloadList();
}

void DocumentLibraryPane::openModel(const QJsonObject& record)
{
    whileAlive(this, showTemplateDialog(record, {}), [] {});
}

void DocumentLibraryPane::newModel(std::function<QList<QJsonObject>()> medications)
{
    // The medications are read now, before the dialog opens, so the editor starts from the lines
    // as they stand at this moment. An empty function gives no lines.
    whileAlive(this, showTemplateDialog(std::nullopt, medications ? medications() : QList<QJsonObject> {}), [] {});
}

// Opens the editor that fits the template and waits for its end. With no record, or one without an
// id, it works as a new template and fills in the folder and document type.
QCoro::Task<> DocumentLibraryPane::showTemplateDialog(std::optional<QJsonObject> record, QList<QJsonObject> medications)
{
    if (!m_state)
        co_return;
    const QPointer<DocumentLibraryPane> self(this);
    // An existing template decides its own editor, whatever kind the panel is showing. Only a new
    // one follows the panel.
    const bool topic = record ? template_library::isTopicTemplate(*record) : m_state->topicTemplates();
    const std::optional<QString> id = record ? jsonIdAsString(record->value(u"id")) : std::nullopt;
    // With the root or the trash selected, a new template is given no folder. With a real folder
    // selected, it is filed there.
    const std::optional<QString> folder
        = isPseudoFolder(m_selectedFolderId) ? std::nullopt : std::optional<QString>(m_selectedFolderId);
    auto* dialog = new AppDialog(this);
    dialog->setObjectName(QStringLiteral("documentTemplateDialog"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 16, 16, 16);
    const auto close = [dialog] { dialog->closeWith(false); };
    // Shared between the save callback, which the editor keeps, and this coroutine, which reads it
    // after the dialog has ended.
    const auto savedOnce = std::make_shared<bool>(false);
    const auto saved = [self, savedOnce] {
        *savedOnce = true;
        if (self)
            self->reloadList();
    };
    // The editor reports through this flag whether the answer to a save was lost. The shared
    // pointer keeps the flag readable for runFormDialog even if the editor is destroyed first.
    std::shared_ptr<const bool> lost;
    if (topic) {
        TopicTemplateInputs inputs;
        inputs.templateId = id;
        // Folder, type and medications are starting values for a new template. For an existing one
        // they are left out, so opening it while another folder is selected does not hand the
        // editor that folder.
        if (!id) {
            inputs.folderId = folder;
            inputs.documentTypeId = m_state->documentTypeId();
            inputs.initialMedications = medications;
        }
        inputs.onClose = close;
        inputs.onSaved = saved;
        auto* editor = new TopicTemplateEditor(std::move(inputs), dialog);
        lost = editor->answerLost();
        layout->addWidget(editor);
    } else {
        DocumentFormInputs inputs;
        inputs.documentId = id;
        if (!id) {
            inputs.folderId = folder;
            inputs.documentTypeId = m_state->documentTypeId();
        }
        inputs.embedded = true;
        inputs.onClose = close;
        inputs.onSaved = saved;
        // Offered only for a stored template and with the right to create, as in the rows. The
        // topic editor above gets no such button.
        if (id && m_state->inputs().canCreate) {
            auto* insert
                = new AppIconButton(AppIconKind::arrowForward, QStringLiteral("Inserir no editor"), dialog, 18, 32);
            // The handler needs its own copy, because it outlives this block and is run by a later
            // click.
            const QJsonObject chosen = *record;
            connect(insert, &AppIconButton::clicked, dialog, [dialog, self, chosen] {
                // The dialog closes before the template goes out, so the receiver does not act
                // underneath an open modal dialog.
                dialog->closeWith(false);
                if (self)
                    Q_EMIT self->insertRequested(chosen);
            });
            inputs.headerActions = { insert };
        }
        auto* form = new DocumentFormScreen(std::move(inputs), dialog);
        lost = form->answerLost();
        layout->addWidget(form);
    }
    dialog->resize(int(DialogMetrics::dialogWidth(this, 720)),
        int(DialogMetrics::dialogHeight(window()->height(), window()->width(), 0.8)));
    QCoro::Task<FormDialogEnd> showing = runFormDialog(dialog, templateDialogKey, lost);
    const FormDialogEnd end = co_await std::move(showing);
    // Left after a save whose answer was lost: the template may be stored, so the list shows what is.
    if (end == FormDialogEnd::unconfirmed && !*savedOnce && self)
        self->reloadList();
}

} // namespace oravela

#include "moc_document_library_pane.cpp"
