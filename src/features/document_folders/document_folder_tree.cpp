/*
 * Shows one level of a library's folders and turns clicks, menu entries and drops into calls of
 * the caller's actions. A new view replaces the rules built from its folders, then the folder
 * tiles and the buttons are redrawn from both. Opening a folder only records the step in the
 * navigation and tells the caller; the selected id changes when the caller answers with setView.
 * Folder tiles are made anew at each redraw, while the caller's search bar, tiles and list stay
 * until they are replaced.
 */
#include "features/document_folders/document_folder_tree.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/document_folders/document_library_tile.h"
#include "features/document_folders/folder_move_dialog.h"
#include "features/document_folders/models/document_folder_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace oravela {

// One folder's row, holding its own copy of the folder. Icon, colour and name are fixed at
// construction, so a changed folder needs a new tile, which rebuildList makes.
class DocumentFolderTile : public DocumentLibraryTile
{
public:
    DocumentFolderTile(const QJsonObject& folder, QWidget* parent)
        : DocumentLibraryTile(
            DocumentFolderRules::isSystemFolder(folder) ? QStringLiteral("folder_system") : QStringLiteral("folder"),
            DocumentFolderRules::isSystemFolder(folder) ? currentAccent().primary : appColors().gold600,
            DocumentFolderRules::nameOf(folder), parent)
        , m_folder(folder)
    {
        setObjectName(QStringLiteral("documentFolderTile"));
    }

    const QJsonObject& folder() const { return m_folder; }
    QString folderId() const { return DocumentFolderRules::idOf(m_folder); }

private:
    QJsonObject m_folder;
};

namespace {

// Hides at once because the deletion waits for the event loop: a hidden widget takes no room in
// its layout, so old and new rows are not seen together.
void dropLater(QWidget* widget)
{
    // The tile that asked for this redraw may still be inside its click.
    widget->hide();
    widget->deleteLater();
}

bool folderRestricted(const QJsonObject& folder)
{
    // Only a JSON true marks the folder: a missing key, null, 1 or "true" all give false.
    const QJsonValue restricted = folder.value(u"restricted");
    return restricted.isBool() && restricted.toBool();
}

} // namespace

bool isDocTypeFolder(const QJsonObject& folder) { return DocumentFolderRules::isDocTypeFolder(folder); }

// The rules start on an empty list and the navigation exists from the start, so the other methods
// use both without a null check, even before the first setView.
DocumentFolderTree::DocumentFolderTree(DocumentFolderTreeActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_rules(std::make_unique<DocumentFolderRules>(JsonList {}))
    , m_navigation(std::make_unique<FolderNavigation>())
{
    setObjectName(QStringLiteral("documentFolderTree"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    // Must come before the scroll area is added: it puts the navigation row at index 0 of the
    // column, and placeSearchBar inserts at index 1, between the two.
    buildNavigation();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("documentFolderTreeList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(scroll);
    // The order of the items matters: folder rows are item 0 and tile rows item 1, and setDocList
    // inserts at index 2. Anything new placed above the empty label shifts that index.
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    m_folderRows = new QVBoxLayout;
    m_folderRows->setSpacing(2);
    rows->addLayout(m_folderRows);
    m_tileRows = new QVBoxLayout;
    m_tileRows->setSpacing(2);
    rows->addLayout(m_tileRows);
    m_empty = new QLabel(m_list);
    m_empty->setObjectName(QStringLiteral("documentFolderTreeEmpty"));
    // The text comes from the caller and is shown as it is, with no markup read from it.
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textRole", QStringLiteral("muted"));
    m_empty->setContentsMargins(8, 24, 8, 24);
    rows->addWidget(m_empty);
    m_trashDivider = new DividerLine(m_list);
    rows->addWidget(m_trashDivider);
    auto* trash
        = new DocumentLibraryTile(QStringLiteral("delete"), appColors().inkSoft, QStringLiteral("Lixeira"), m_list);
    trash->setObjectName(QStringLiteral("documentTrashTile"));
    connect(trash, &DocumentLibraryTile::clicked, this, [this] { openId(documentTrashFolderId); });
    m_trashTile = trash;
    rows->addWidget(trash);
    rows->addStretch(1);
    scroll->setWidget(m_list);
    m_column->addWidget(scroll, 1);
    // Last, since it sets the text or visibility of the label, the divider and the trash tile made
    // above.
    rebuildList();
}

// Defined here because the header only declares the types behind the two unique_ptr members, and
// deleting them needs their full definitions.
DocumentFolderTree::~DocumentFolderTree() = default;

QWidget* DocumentFolderTree::tileParent() const { return m_list; }

void DocumentFolderTree::buildNavigation()
{
    m_navRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_navRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"), m_navRow, 18, 32);
    m_back->setIconName(QStringLiteral("arrow_back"));
    connect(m_back, &AppIconButton::clicked, this, &DocumentFolderTree::goBack);
    row->addWidget(m_back);
    m_forward = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Avançar"), m_navRow, 18, 32);
    m_forward->setIconName(QStringLiteral("arrow_forward"));
    connect(m_forward, &AppIconButton::clicked, this, &DocumentFolderTree::goForward);
    row->addWidget(m_forward);
    // Item 2 of the row, after the two arrows. A search bar placed in this row is inserted at
    // index 2, which puts it between the arrows and this stretch.
    row->addStretch(1);
    m_newFolder = new AppIconButton(AppIconKind::add, QStringLiteral("Nova pasta"), m_navRow, 18, 32);
    m_newFolder->setIconName(QStringLiteral("create_new_folder"));
    connect(m_newFolder, &AppIconButton::clicked, this, &DocumentFolderTree::createFolder);
    row->addWidget(m_newFolder);
    m_newModel = new AppIconButton(AppIconKind::description, QStringLiteral("Novo modelo"), m_navRow, 18, 32);
    m_newModel->setIconName(QStringLiteral("note_add"));
    connect(m_newModel, &AppIconButton::clicked, this, [this] {
        if (m_actions.newModel)
            m_actions.newModel();
    });
    row->addWidget(m_newModel);
    m_column->addWidget(m_navRow);
    refreshNavigation();
}

void DocumentFolderTree::setView(DocumentFolderTreeView view)
{
    // Read before the view is replaced: the search bar's place depends on canManage, and it is
    // moved only when that value changes.
    const bool managedBefore = m_view.canManage;
    m_view = std::move(view);
    // Rebuilt before anything else is refreshed, as the navigation, the list and the buttons all
    // ask these rules.
    m_rules = std::make_unique<DocumentFolderRules>(m_view.folders);
    // A hidden tree leaves the start to showEvent, which uses the latest rules and selected id.
    if (isVisible())
        m_navigation->start(*m_rules, m_view.selectedId);
    if (managedBefore != m_view.canManage)
        placeSearchBar();
    rebuildList();
    refreshNavigation();
}

void DocumentFolderTree::restartHistory()
{
    // A new object drops the steps in both directions. The buttons are refreshed even while the
    // tree is hidden, so they do not keep the old state.
    m_navigation = std::make_unique<FolderNavigation>();
    if (isVisible())
        m_navigation->start(*m_rules, m_view.selectedId);
    refreshNavigation();
}

void DocumentFolderTree::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at every show event, not just the first, so views set while the tree was hidden are
    // taken into account.
    m_navigation->start(*m_rules, m_view.selectedId);
    refreshNavigation();
}

void DocumentFolderTree::setSearchBar(QWidget* bar)
{
    // The same bar given again is kept and only placed again. Null drops the old bar, and
    // placeSearchBar then has nothing to do.
    if (m_searchBar && m_searchBar != bar)
        dropLater(m_searchBar);
    m_searchBar = bar;
    placeSearchBar();
}

void DocumentFolderTree::placeSearchBar()
{
    if (!m_searchBar)
        return;
    auto* row = static_cast<QHBoxLayout*>(m_navRow->layout());
    // The bar may be in either layout, or in none yet. Removing it from a layout that does not
    // hold it does nothing, so both are asked.
    row->removeWidget(m_searchBar);
    m_column->removeWidget(m_searchBar);
    // A bar given a parent again is styled all over again, even the same parent.
    if (QWidget* parent = searchBarParent(); m_searchBar->parentWidget() != parent)
        m_searchBar->setParent(parent);
    // Without canManage the bar goes right after the two arrows and stretches; with it, the bar
    // gets a line of its own between the navigation row and the list.
    if (!m_view.canManage)
        row->insertWidget(2, m_searchBar, 1);
    else
        m_column->insertWidget(1, m_searchBar);
    // Needed because setParent hides a widget.
    m_searchBar->show();
}

// Without folder editing the row has room for the search beside the arrows.
QWidget* DocumentFolderTree::searchBarParent() { return m_view.canManage ? this : m_navRow; }

void DocumentFolderTree::setDocTiles(QList<QWidget*> tiles)
{
    // Every earlier tile is dropped without looking for it in the new list, so the caller must
    // hand in new tiles: one given twice would be hidden and then deleted.
    for (QWidget* tile : std::as_const(m_docTiles))
        dropLater(tile);
    m_docTiles = std::move(tiles);
    for (QWidget* tile : std::as_const(m_docTiles)) {
        if (tile->parentWidget() != m_list)
            tile->setParent(m_list);
        m_tileRows->addWidget(tile);
        tile->show();
    }
    refreshEmpty();
}

void DocumentFolderTree::setDocList(QWidget* list)
{
    // Unlike the tiles, the same list may be given again and is kept. It is not shown here,
    // because a hidden list has a meaning of its own in refreshEmpty.
    if (m_docList && m_docList != list)
        dropLater(m_docList);
    m_docList = list;
    if (list) {
        if (list->parentWidget() != m_list)
            list->setParent(m_list);
        // Right below the tiles' rows.
        static_cast<QVBoxLayout*>(m_list->layout())->insertWidget(2, list);
    }
    refreshEmpty();
}

void DocumentFolderTree::refreshEmpty()
{
    // Uses isHidden and not isVisible: a list inside a tree that is not on screen yet is not
    // visible, but it still counts unless it was hidden itself.
    m_empty->setVisible(m_folderTiles.isEmpty() && m_docTiles.isEmpty() && (!m_docList || m_docList->isHidden()));
}

void DocumentFolderTree::rebuildList()
{
    for (DocumentLibraryTile* tile : std::as_const(m_folderTiles))
        dropLater(tile);
    m_folderTiles.clear();
    const JsonList shown = m_rules->explorerFolders(m_view.selectedId, m_view.searchQuery);
    for (const QJsonObject& folder : shown) {
        auto* tile = new DocumentFolderTile(folder, m_list);
        const QString id = tile->folderId();
        tile->setProperty("folderId", id);
        tile->setSelected(id == m_view.selectedId);
        if (folderRestricted(folder))
            tile->addTitleMark(QStringLiteral("lock"));
        connect(tile, &DocumentLibraryTile::clicked, this, [this, id] { openId(id); });
        // Without canManage a tile only opens its folder: it has no menu, cannot be dragged and
        // takes no drops.
        if (m_view.canManage) {
            auto* menu = new QToolButton(tile);
            menu->setObjectName(QStringLiteral("documentFolderMenu"));
            menu->setAutoRaise(true);
            menu->setIcon(themedIcon(u"more_vert", appColors().inkSoft));
            menu->setToolTip(QStringLiteral("Opções da pasta"));
            // The folder is captured by value, since the loop's list is gone by the time of the
            // click.
            connect(menu, &QToolButton::clicked, this, [this, menu, folder] { showFolderMenu(menu, folder); });
            tile->addTrailing(menu);
            makeDocumentDraggable(tile, { id, true }, DocumentFolderRules::nameOf(folder));
            // Asked during the drag, so the answer comes from the rules of that moment and not
            // from those at the time of the redraw.
            tile->acceptDrops([this, id](const DocumentDragItem& item) { return accepts(item, id); },
                [this, id](DocumentDragItem item) {
                    if (m_actions.drop)
                        m_actions.drop(std::move(item), id);
                });
        }
        m_folderRows->addWidget(tile);
        // Shown at once, so a click right after a redraw lands.
        tile->show();
        m_folderTiles.append(tile);
    }
    m_empty->setText(m_view.emptyLabel);
    refreshEmpty();
    // The trash row belongs to the top level: it is left out inside a listed folder, in the trash
    // itself and during a search. A query of blanks alone, such as "  ", counts as no search.
    const bool showTrash = !m_rules->isListed(m_view.selectedId) && m_view.selectedId != documentTrashFolderId
        && m_view.searchQuery.trimmed().isEmpty();
    m_trashDivider->setVisible(showTrash);
    m_trashTile->setVisible(showTrash);
    static_cast<DocumentLibraryTile*>(m_trashTile)->setSelected(m_view.selectedId == documentTrashFolderId);
}

void DocumentFolderTree::showFolderMenu(QToolButton* button, const QJsonObject& folder)
{
    auto* menu = new QMenu(button);
    // Without this each click would leave one more menu behind, owned by the button until the
    // button itself is deleted.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString& label, std::function<void()> run) {
        connect(menu->addAction(label), &QAction::triggered, this, std::move(run));
    };
    if (m_rules->canReceiveSubfolder(folder))
        add(QStringLiteral("Nova subpasta"), [this, folder] {
            if (m_actions.createChild)
                m_actions.createChild(folder);
        });
    // A system folder gets a disabled entry in place of moving, viewers, renaming and deleting.
    // "Nova subpasta" is decided above by the rules alone, so it may still be offered.
    if (DocumentFolderRules::isSystemFolder(folder)) {
        menu->addAction(QStringLiteral("Pasta de sistema"))->setEnabled(false);
    } else {
        add(QStringLiteral("Mover para…"), [this, folder] { moveFolder(folder); });
        add(QStringLiteral("Quem pode ver"), [this, folder] {
            if (m_actions.viewers)
                m_actions.viewers(folder);
        });
        add(QStringLiteral("Renomear"), [this, folder] {
            if (m_actions.rename)
                m_actions.rename(folder);
        });
        if (m_view.canDelete)
            add(QStringLiteral("Excluir"), [this, folder] {
                if (m_actions.remove)
                    m_actions.remove(folder);
            });
    }
    // Opens at the button's lower left corner and returns at once. The entries run later, which is
    // why each holds its own copy of the folder.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Derives the buttons from the navigation, the rules and the view, so it has to run after a change
// to any of the three.
void DocumentFolderTree::refreshNavigation()
{
    m_back->setEnabled(m_navigation->canGoBack());
    m_forward->setEnabled(m_navigation->canGoForward());
    m_newFolder->setVisible(m_view.canManage);
    m_newFolder->setEnabled(m_rules->canCreateIn(m_view.selectedId));
    m_newModel->setVisible(m_view.canManage && bool(m_actions.newModel));
    m_newModel->setEnabled(m_view.selectedId != documentTrashFolderId);
}

void DocumentFolderTree::openId(const QString& id)
{
    // The navigation gets the id being left as well as the one asked for, and the caller is told
    // the target it returns. m_view.selectedId is not touched here.
    const QString target = m_navigation->open(id, m_view.selectedId);
    refreshNavigation();
    // Called last, so that no later step here works on a tree whose view the caller replaced from
    // inside the call.
    if (m_actions.open)
        m_actions.open(target);
}

void DocumentFolderTree::goBack()
{
    if (!m_navigation->canGoBack())
        return;
    const QString target = m_navigation->goBack(m_view.selectedId);
    refreshNavigation();
    if (m_actions.open)
        m_actions.open(target);
}

void DocumentFolderTree::goForward()
{
    if (!m_navigation->canGoForward())
        return;
    const QString target = m_navigation->goForward(m_view.selectedId);
    refreshNavigation();
    if (m_actions.open)
        m_actions.open(target);
}

void DocumentFolderTree::createFolder()
{
    // An id that matches no folder gives none, and the new folder then goes to the top level;
    // otherwise it becomes a child of the opened folder.
    const std::optional<QJsonObject> selected = m_rules->folder(m_view.selectedId);
    if (!selected) {
        if (m_actions.createRoot)
            m_actions.createRoot();
    } else if (m_actions.createChild) {
        m_actions.createChild(*selected);
    }
}

bool DocumentFolderTree::accepts(const DocumentDragItem& item, const QString& targetId) const
{
    // A template can go into any listed folder, whereas a folder also depends on where it would
    // end up, so its own id is passed to the rules.
    if (!item.isFolder)
        return m_rules->isListed(targetId);
    return m_rules->acceptsFolderDrop(item.id, targetId);
}

// The task is not kept: the coroutine runs on by itself. runMove takes the folder by value, so the
// caller's reference need not outlive this call.
void DocumentFolderTree::moveFolder(const QJsonObject& folder) { runMove(folder); }

QCoro::Task<> DocumentFolderTree::runMove(QJsonObject folder)
{
    // The tree may be destroyed while the dialog is open, so its members are touched again only
    // after this pointer has been tested.
    const QPointer<DocumentFolderTree> self(this);
    const QString folderId = DocumentFolderRules::idOf(folder);
    QCoro::Task<std::optional<std::optional<QString>>> asking = pickFolderMoveTarget(this,
        QString(u"Mover \"" + DocumentFolderRules::nameOf(folder) + u"\" para…"), m_rules->moveTargets(folderId),
        moveDialogKey, QStringLiteral("Não há outra pasta que possa receber esta."));
    // Two levels of optional: the outer one is empty when nothing was chosen, the inner one when
    // the top level was. A chosen top level therefore passes the test below and reaches the caller
    // as an empty target.
    const std::optional<std::optional<QString>> chosen = co_await std::move(asking);
    if (self && chosen && m_actions.drop)
        m_actions.drop({ folderId, true }, *chosen);
}

} // namespace oravela

#include "moc_document_folder_tree.cpp"
