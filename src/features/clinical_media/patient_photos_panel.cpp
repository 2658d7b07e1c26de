/*
 * Shows a patient's clinical photos in a folder tree with a grid or list gallery, and lets the
 * user filter, select, compare, upload, move and delete them. A load fetches photos, folders and,
 * for users who may add photos, the storage switch into m_state. What is on screen is derived from
 * m_state plus the panel's own view state: open folder, date range, order, selection and grid or
 * list. Handlers change one of those fields and call redraw, which rebuilds from the loaded data
 * without a new request. Changes to the data go through m_actions, which holds a callback to load.
 * Widgets are built once, before the first load, because redraw uses them without null checks.
 */
#include "features/clinical_media/patient_photos_panel.h"

#include "core/api/file/file_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/widgets/clinical_photo_actions.h"
#include "features/clinical_media/widgets/clinical_photo_delegate.h"
#include "features/clinical_media/widgets/clinical_photo_folder_sheet.h"
#include "features/clinical_media/widgets/clinical_photo_folder_tree.h"
#include "features/clinical_media/widgets/clinical_photo_list_model.h"
#include "features/clinical_media/widgets/clinical_photo_view_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

namespace {

const QString panelDayFormat = QStringLiteral("dd/MM/yyyy");
// Space between tiles in pixels. layoutGrid counts it both when choosing the number of columns and
// when sizing the cells, so the two uses must stay equal.
constexpr int gap = 8;

// The patient id is taken by value because the coroutine outlives the call that started it. A
// failure of photos or folders fails the whole load, while a failure of the storage settings does
// not.
QCoro::Task<ClinicalPhotoGalleryData> loadGallery(QString patientId, bool withStorage)
{
    ClinicalPhotoApi& api = readProvider(clinicalPhotoApiProvider);
    // A QCoro task starts running when it is called, so the requests are under way side by side
    // before the first co_await below.
    auto photosTask = api.getClinicalPhotos(patientId);
    auto foldersTask = api.getClinicalPhotoFolders(patientId);
    std::optional<QCoro::Task<QJsonObject>> storageTask;
    if (withStorage)
        storageTask.emplace(readProvider(fileApiProvider).getFilesStorageConfig());
    ClinicalPhotoGalleryData data;
    // All of them are awaited before a failure is passed on, so none is left running unobserved.
    std::exception_ptr failure;
    try {
        auto awaitedPhotos = co_await std::move(photosTask);
        data.photos = std::move(awaitedPhotos);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedFolders = co_await std::move(foldersTask);
        data.folders = std::move(awaitedFolders);
    } catch (...) {
        // The first failure wins: if both photos and folders fail, the photos' error is the one
        // passed on.
        failure = failure ? failure : std::current_exception();
    }
    if (storageTask) {
        try {
            const QJsonObject config = co_await std::move(*storageTask);
            // Only a JSON true counts as enabled. A missing key, or a string such as "true", gives
            // false, which turns uploads off. That differs from a failed request, which leaves the
            // value unknown.
            data.storageEnabled = config.value(u"enabled").toBool(false) && config.value(u"enabled").isBool();
        } catch (...) {
            // Uploads stay possible: a failed switch is not known to be off.
            data.storageEnabled = std::nullopt;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

QFrame* card(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("clinicalPhotoCard"));
    // The selector names this object, so the border and background stay on the frame and are not
    // inherited by the labels and buttons inside it.
    frame->setStyleSheet(
        QStringLiteral("#clinicalPhotoCard { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(appColors().surface.name(), appColors().borderSoft.name()));
    return frame;
}

} // namespace

ClinicalPhotoRights ClinicalPhotoRights::of(const UserMap& user)
{
    // The values are positional: edit, add, delete. Swapping two of them would still compile,
    // since all are yes or no answers.
    return { canEditClinicalPhotos(user), canAddClinicalPhotos(user),
        canTenantAction(user, QStringLiteral("medical_records"), QStringLiteral("delete")) };
}

PatientPhotosPanel::PatientPhotosPanel(QString patientId, ClinicalPhotoRights rights, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_rights(rights)
{
    setObjectName(QStringLiteral("patientPhotosPanel"));
    // The callback lets the actions reload the panel after they change something on the server. A
    // successful reload also clears the selection.
    m_actions = new ClinicalPhotoActions(this, m_patientId, [this] { load(); });
    build();
    // Must follow build, because load redraws at once to show the spinner and so needs the stacked
    // pages, tree, toolbar and views.
    load();
}

PatientPhotosPanel::~PatientPhotosPanel() = default;

const JsonList& PatientPhotosPanel::photos() const
{
    // Stands in until a load has succeeded, so callers can treat "not loaded" as "no photos".
    // Otherwise the reference points into m_state, so don't hold it across a reload.
    static const JsonList none;
    return m_state.value() ? m_state.value()->photos : none;
}

const JsonList& PatientPhotosPanel::folders() const
{
    static const JsonList none;
    return m_state.value() ? m_state.value()->folders : none;
}

JsonList PatientPhotosPanel::visiblePhotos() const
{
    // Computed afresh on each call from the loaded photos and the current folder, dates and order.
    // Nothing is cached, so a changed filter field takes effect at the next redraw.
    return visibleClinicalPhotos(photos(), { m_openFolder, m_from, m_to, m_newestFirst });
}

void PatientPhotosPanel::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // redraw picks the pages by number, so the order they are added in matters: 0 is the spinner,
    // 1 the load error, 2 the content.
    m_body = new QStackedWidget(this);
    outer->addWidget(m_body);
    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new BusySpinner(32, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    // A first load that failed has nothing to show: its reason and a retry, never an empty gallery.
    m_loadError = new ErrorState(QString(), m_body);
    m_loadError->setObjectName(QStringLiteral("clinicalPhotoLoadError"));
    connect(m_loadError, &ErrorState::retryRequested, this, &PatientPhotosPanel::load);
    m_body->addWidget(m_loadError);

    auto* content = new QWidget(m_body);
    auto* outerColumn = new QVBoxLayout(content);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(12);
    // A mobile window has no room for the tree beside the gallery: this button opens it in a sheet.
    m_folderButton = makeOutlinedButton(QString(), content);
    m_folderButton->setObjectName(QStringLiteral("clinicalPhotoFolderButton"));
    m_folderButton->setIcon(themedIcon(u"folder", currentAccent().primary));
    auto* expand = new QLabel(m_folderButton);
    expand->setPixmap(iconPixmap(u"expand_more", currentAccent().primary, 18));
    // A layout inside the button pins the arrow to its right edge, 12 pixels in. A plain QLabel
    // leaves mouse presses unhandled, so a click on the arrow still reaches the button.
    auto* buttonRow = new QHBoxLayout(m_folderButton);
    buttonRow->setContentsMargins(0, 0, 12, 0);
    buttonRow->addStretch(1);
    buttonRow->addWidget(expand);
    connect(m_folderButton, &QPushButton::clicked, this, &PatientPhotosPanel::openFolderSheet);
    outerColumn->addWidget(m_folderButton);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    outerColumn->addLayout(row, 1);
    QFrame* treeCard = card(content);
    m_treeCard = treeCard;
    treeCard->setFixedWidth(240);
    auto* treeLayout = new QVBoxLayout(treeCard);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new ClinicalPhotoFolderTree(treeCard);
    treeLayout->addWidget(m_tree);
    row->addWidget(treeCard);
    // The tree beside the gallery stays open after a choice, so nothing has to run first. The
    // sheet passes a callable that closes it.
    connectTree(m_tree, [] {});

    auto* main = new QVBoxLayout;
    main->setSpacing(12);
    main->addWidget(buildToolbar());
    main->addWidget(buildFilterCard());
    main->addWidget(buildGallery(), 1);
    row->addLayout(main, 1);
    m_body->addWidget(content);
}

QWidget* PatientPhotosPanel::buildToolbar()
{
    // Only the empty container is made here. redrawToolbar fills it again at each redraw, since
    // the buttons depend on selection, filters and rights.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("clinicalPhotoToolbar"));
    m_toolbarLayout = new FlowLayout(m_toolbar, 12, 8);
    m_toolbarLayout->setContentsMargins(0, 0, 0, 0);
    return m_toolbar;
}

QWidget* PatientPhotosPanel::buildFilterCard()
{
    m_filterCard = card(this);
    auto* layout = new QHBoxLayout(m_filterCard);
    layout->setContentsMargins(12, 8, 12, 8);
    m_fromButton = makeOutlinedButton(QStringLiteral("De"));
    m_toButton = makeOutlinedButton(QStringLiteral("Até"));
    for (QPushButton* button : { m_fromButton, m_toButton })
        button->setIcon(themedIcon(u"calendar_month", appColors().inkSoft));
    // pickFilterDate is a coroutine whose task is dropped here. It carries on by itself and
    // redraws when a day has been picked.
    connect(m_fromButton, &QPushButton::clicked, this, [this] { pickFilterDate(true); });
    connect(m_toButton, &QPushButton::clicked, this, [this] { pickFilterDate(false); });
    layout->addWidget(new FilterStrip({ m_fromButton, m_toButton }, 8, 8, m_filterCard));
    // Starts hidden. redrawGallery shows or hides it to match m_filtersShown.
    m_filterCard->hide();
    return m_filterCard;
}

// Sets up what the grid and the list have in common. m_gallery and m_model must exist already, and
// the order of calls fixes the view's page number in m_gallery.
QListView* PatientPhotosPanel::buildView(ClinicalPhotoDelegate* delegate, const QString& name)
{
    auto* view = new QListView(m_gallery);
    view->setObjectName(name);
    view->setModel(m_model);
    view->setItemDelegate(delegate);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets Qt measure one item and use that size for the rest, which keeps long galleries quick.
    // It holds only while all items of a view have the same size.
    view->setUniformItemSizes(true);
    // Without tracking, the view gets mouse moves only while a button is held down, so hovering
    // would go unnoticed.
    view->setMouseTracking(true);
    view->viewport()->setAutoFillBackground(false);
    // Images arrive after the item was first painted, so the viewport has to be repainted to show
    // them.
    connect(delegate, &ClinicalPhotoDelegate::imageArrived, view->viewport(), qOverload<>(&QWidget::update));
    // The object name decides how clicks behave: renaming the grid here or in buildGallery alone
    // would make its tiles act like list rows.
    const bool grid = name == u"clinicalPhotoGrid";
    connect(delegate, &ClinicalPhotoDelegate::clicked, this,
        [this, grid](int row, ClinicalPhotoDelegate::Part part, QPoint globalPos) {
            onPhotoClicked(row, int(part), globalPos, grid);
        });
    // Keyboard input ends in the same handler as the mouse, so opening, selecting and the menu
    // follow one set of rules.
    new ClinicalPhotoViewKeys(view, grid, [this, grid](int row, ClinicalPhotoDelegate::Part part, QPoint globalPos) {
        onPhotoClicked(row, int(part), globalPos, grid);
    });
    m_gallery->addWidget(view);
    return view;
}

QWidget* PatientPhotosPanel::buildGallery()
{
    // Pages are chosen by number in redrawGallery: 0 is the grid, 1 the list, 2 the empty notice.
    // Keep the order in which they are added.
    m_gallery = new QStackedWidget(this);
    m_model = new ClinicalPhotoListModel(this);
    m_tileDelegate = new ClinicalPhotoDelegate(ClinicalPhotoDelegate::Look::tile, this);
    // Tiles offer a menu only with the edit right, while rows offer it with edit or delete.
    // showPhotoMenu applies the same split when it adds the entries.
    m_tileDelegate->setTileMenu(m_rights.canEdit);
    m_rowDelegate = new ClinicalPhotoDelegate(ClinicalPhotoDelegate::Look::row, this);
    m_rowDelegate->setRowMenu(m_rights.canEdit || m_rights.canDelete);
    m_gridView = buildView(m_tileDelegate, QStringLiteral("clinicalPhotoGrid"));
    m_gridView->setViewMode(QListView::IconMode);
    m_gridView->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default. Static keeps the tiles in their sorted
    // places.
    m_gridView->setMovement(QListView::Static);
    m_gridView->setWrapping(true);
    // The space between tiles is already part of the cell size set in layoutGrid, so spacing here
    // would add to it.
    m_gridView->setSpacing(0);
    m_listView = buildView(m_rowDelegate, QStringLiteral("clinicalPhotoList"));

    auto* empty = new QWidget(m_gallery);
    auto* column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setObjectName(QStringLiteral("clinicalPhotoEmptyIcon"));
    icon->setPixmap(iconPixmap(u"photo_library", appColors().inkMuted, 48));
    column->addWidget(icon, 0, Qt::AlignCenter);
    m_emptyText = new QLabel(empty);
    m_emptyText->setObjectName(QStringLiteral("clinicalPhotoEmpty"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyText);
    m_emptyUpload = new AppCreateButton(QStringLiteral("Enviar fotos"), AppIconKind::upload);
    connect(m_emptyUpload, &QAbstractButton::clicked, this, &PatientPhotosPanel::openUpload);
    column->addWidget(m_emptyUpload, 0, Qt::AlignCenter);
    column->addStretch(1);
    m_gallery->addWidget(empty);
    return m_gallery;
}

void PatientPhotosPanel::load()
{
    std::optional<QCoro::Task<ClinicalPhotoGalleryData>> task;
    {
        // The guard has to be alive while loadGallery runs up to its first co_await, as that is
        // where the requests are started. The optional carries the task out of the guard's scope.
        const RequestOwnerGuard owner(this);
        task.emplace(loadGallery(m_patientId, m_rights.canAdd));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        // With nothing loaded yet the error fills the page and offers a retry. If an earlier load
        // succeeded, its gallery stays and the error is only a notice.
        if (error && !m_state.hasValue()) {
            m_loadError->setMessage(errorNotice(QStringLiteral("Erro ao carregar fotos"), error));
        } else if (error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar fotos"), error));
        } else {
            // The open folder may have been deleted since the last load. Falling back to no chosen
            // folder avoids filtering by an id that no longer exists.
            if (m_openFolder && !hasClinicalPhotoFolder(folders(), *m_openFolder))
                m_openFolder.reset();
            // Selected ids may belong to photos that are gone after the reload, so the selection
            // starts again from empty.
            m_selection.clear();
        }
        redraw();
    });
    redraw();
}

void PatientPhotosPanel::redraw()
{
    // Spinner and error page apply only while there is no value. During a reload the old gallery
    // stays visible and usable.
    const bool waiting = m_state.isLoading() && !m_state.hasValue();
    const bool failed = m_state.status() == LoadStatus::failed && !m_state.hasValue();
    m_body->setCurrentIndex(waiting ? 0 : failed ? 1 : 2);
    redrawTree();
    redrawToolbar();
    redrawGallery();
}

void PatientPhotosPanel::redrawTree()
{
    // The counterpart of the inputs given to the folder sheet. The tree gets them anew at each
    // redraw, whereas the sheet gets them once.
    m_tree->setInputs({ folders(), photos(), m_openFolder, m_rights.canEdit, m_rights.canAdd, m_rights.canDelete });
    m_folderButton->setText(QStringLiteral("Pasta: %1 (%2)")
                                .arg(clinicalPhotoFolderName(folders(), m_openFolder))
                                .arg(clinicalPhotosInFolder(photos(), m_openFolder)));
    applyWidthClass();
}

// `first` runs before each of the tree's choices (the sheet closes itself there).
void PatientPhotosPanel::connectTree(ClinicalPhotoFolderTree* tree, const std::function<void()>& first)
{
    // Each connection keeps its own copy of the callable, because the argument is a temporary that
    // is gone once this method returns.
    connect(tree, &ClinicalPhotoFolderTree::folderChosen, this, [this, first](std::optional<QString> folderId) {
        first();
        openFolder(std::move(folderId));
    });
    connect(tree, &ClinicalPhotoFolderTree::createRequested, this, [this, first] {
        first();
        m_actions->createFolder();
    });
    connect(tree, &ClinicalPhotoFolderTree::trashRequested, this, [this, first] {
        first();
        m_actions->openTrash();
    });
    connect(tree, &ClinicalPhotoFolderTree::renameRequested, this, [this, first](const QJsonObject& folder) {
        first();
        m_actions->renameFolder(folder);
    });
    connect(tree, &ClinicalPhotoFolderTree::viewersRequested, this, [this, first](const QJsonObject& folder) {
        first();
        m_actions->openViewers(folder);
    });
    connect(tree, &ClinicalPhotoFolderTree::deleteRequested, this, [this, first](const QJsonObject& folder) {
        first();
        m_actions->deleteFolder(folder);
    });
}

void PatientPhotosPanel::applyWidthClass()
{
    // Exactly one way to the folders is shown: the tree card on wide windows, the button on mobile
    // ones. It is checked on redraw and on resize.
    const bool mobile = AppBreakpoints::isMobile(this);
    m_treeCard->setVisible(!mobile);
    m_folderButton->setVisible(mobile);
}

// The sheet shows the folders as they were when it opened.
void PatientPhotosPanel::openFolderSheet()
{
    auto* sheet = new ClinicalPhotoFolderSheet(
        this, { folders(), photos(), m_openFolder, m_rights.canEdit, m_rights.canAdd, m_rights.canDelete });
    // The connections belong to the panel and can outlive the sheet, so the sheet is reached
    // through a guarded pointer. It is closed before the chosen action opens a dialog of its own.
    const QPointer<ClinicalPhotoFolderSheet> guard(sheet);
    connectTree(sheet->tree(), [guard] {
        if (guard)
            guard->forceReject();
    });
    whileAlive(
        this, runAppDialog(sheet, QStringLiteral("clinical_photo_folder_sheet")), [](std::optional<QVariant>) {});
}

void PatientPhotosPanel::redrawToolbar()
{
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately:
    // the item at once, the widget later.
    while (QLayoutItem* item = m_toolbarLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The button that asked for this redraw may still be inside its click.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto add = [this](QWidget* widget) {
        // Widgets arrive here without a parent. Giving one a parent leaves it hidden, hence the
        // explicit show.
        widget->setParent(m_toolbar);
        m_toolbarLayout->addWidget(widget);
        widget->show();
        return widget;
    };
    QPushButton* order = makeTextButton(
        m_newestFirst ? QStringLiteral("Mais recentes primeiro") : QStringLiteral("Mais antigas primeiro"));
    order->setIcon(themedIcon(m_newestFirst ? u"arrow_downward" : u"arrow_upward", appColors().inkSoft));
    connect(order, &QPushButton::clicked, this, [this] {
        m_newestFirst = !m_newestFirst;
        redraw();
    });
    add(order);
    if (m_grid) {
        auto* sizeRow = new QWidget;
        auto* sizeLayout = new QHBoxLayout(sizeRow);
        sizeLayout->setContentsMargins(0, 0, 0, 0);
        auto* sizeIcon = new QLabel(sizeRow);
        sizeIcon->setObjectName(QStringLiteral("clinicalPhotoTileSizeIcon"));
        sizeIcon->setPixmap(iconPixmap(u"image", appColors().inkSoft, 18));
        sizeLayout->addWidget(sizeIcon);
        sizeLayout->addWidget(new QLabel(QStringLiteral("Tamanho"), sizeRow));
        auto* slider = new QSlider(Qt::Horizontal, sizeRow);
        slider->setObjectName(QStringLiteral("clinicalPhotoTileSize"));
        slider->setRange(90, 280);
        // Set before the signal is connected, so rebuilding the toolbar does not trigger a layout
        // of the grid.
        slider->setValue(m_tileSize);
        slider->setFixedWidth(140);
        connect(slider, &QSlider::valueChanged, this, [this](int value) {
            m_tileSize = value;
            // Only the grid is laid out again. A full redraw would replace the toolbar, and with
            // it the slider, in the middle of a drag.
            layoutGrid();
        });
        sizeLayout->addWidget(slider);
        add(sizeRow);
    }
    auto* view = new AppIconButton(AppIconKind::description,
        m_grid ? QStringLiteral("Ver em lista") : QStringLiteral("Ver em grade"), nullptr, 20, 36);
    view->setIconName(m_grid ? QStringLiteral("menu") : QStringLiteral("dashboard"));
    connect(view, &AppIconButton::clicked, this, [this] {
        m_grid = !m_grid;
        redraw();
    });
    add(view);
    auto* filter = new AppIconButton(AppIconKind::tune, QStringLiteral("Filtrar por data"), nullptr, 20, 36);
    filter->setIconName(QStringLiteral("filter_alt"));
    if (m_filtersShown)
        filter->setBadgeColor(appColors().sage600);
    connect(filter, &AppIconButton::clicked, this, [this] {
        m_filtersShown = !m_filtersShown;
        redraw();
    });
    add(filter);
    if (m_from || m_to) {
        QPushButton* clear = makeTextButton(QStringLiteral("Limpar filtro"));
        connect(clear, &QPushButton::clicked, this, [this] {
            m_from.reset();
            m_to.reset();
            redraw();
        });
        add(clear);
    }
    if (!m_selection.isEmpty())
        add(new AppBadge(countedText(m_selection.size(), QStringLiteral("selecionada"), QStringLiteral("selecionadas")),
            BadgeTone::gold));
    // A selection, even of one photo, is enough to offer the comparison. Without one, at least two
    // visible photos are needed. The pair is worked out at the click, from the state at that
    // moment.
    if (!m_selection.isEmpty() || visiblePhotos().size() >= 2) {
        QPushButton* compare = makeTextButton(QStringLiteral("Comparar"));
        connect(compare, &QPushButton::clicked, this,
            [this] { m_actions->compare(clinicalPhotoComparePair(photos(), visiblePhotos(), m_selection)); });
        add(compare);
    }
    if (!m_selection.isEmpty()) {
        if (m_rights.canDelete) {
            QPushButton* remove = makeTextButton(QStringLiteral("Excluir"));
            connect(remove, &QPushButton::clicked, this, [this] { m_actions->deleteSelected(m_selection); });
            add(remove);
        }
        QPushButton* clear = makeTextButton(QStringLiteral("Limpar seleção"));
        connect(clear, &QPushButton::clicked, this, [this] {
            m_selection.clear();
            redraw();
        });
        add(clear);
    }
    if (m_rights.canAdd) {
        auto* upload = new AppCreateButton(
            QStringLiteral("Enviar fotos"), AppIconKind::upload, AppCreateButtonStyle::primary, true);
        upload->setObjectName(QStringLiteral("clinicalPhotoUpload"));
        // The comparison is with an optional bool: true and unknown both leave the button enabled,
        // and only a known false disables it. Before the first load has finished it is enabled
        // too.
        upload->setEnabled(!m_state.value() || m_state.value()->storageEnabled != false);
        connect(upload, &QAbstractButton::clicked, this, &PatientPhotosPanel::openUpload);
        add(upload);
    }
}

void PatientPhotosPanel::redrawGallery()
{
    m_filterCard->setVisible(m_filtersShown);
    m_fromButton->setText(m_from ? QStringLiteral("De ") + m_from->toString(panelDayFormat) : QStringLiteral("De"));
    m_toButton->setText(m_to ? QStringLiteral("Até ") + m_to->toString(panelDayFormat) : QStringLiteral("Até"));
    const JsonList visible = visiblePhotos();
    // The keyboard's place in the views stays where it was (a pick redraws them).
    const int gridRow = m_gridView->currentIndex().row();
    const int listRow = m_listView->currentIndex().row();
    m_model->setPhotos(visible);
    m_model->setSelection(m_selection);
    for (const auto& [view, row] : { std::pair { m_gridView, gridRow }, std::pair { m_listView, listRow } }) {
        // Places are restored by row number, not by photo, so after a change of filter the same
        // row may hold another photo. A row past the new end, such as row 5 of 4 photos, is not
        // restored.
        if (row >= 0 && row < visible.size())
            view->setCurrentIndex(m_model->index(row));
    }
    if (visible.isEmpty()) {
        QString text = QStringLiteral("Nenhuma foto neste prontuário");
        // Tells an empty record apart from an empty view: photos may exist while the open folder
        // or the dates hide them all.
        if (!photos().isEmpty()) {
            text = QStringLiteral("Nenhuma foto em \"%1\"").arg(clinicalPhotoFolderName(folders(), m_openFolder));
            if (m_from || m_to)
                text += QStringLiteral(" com os filtros atuais");
        }
        m_emptyText->setText(text);
        m_emptyUpload->setVisible(m_rights.canAdd && (!m_state.value() || m_state.value()->storageEnabled != false));
        m_gallery->setCurrentIndex(2);
        return;
    }
    m_gallery->setCurrentIndex(m_grid ? 0 : 1);
    layoutGrid();
}

// Fits whole columns to the view, with the slider's size as the upper limit of a tile's width. For
// a width of 800 and a size of 160, 808 / 168 rounds up to 5 columns, the tile is (800 - 32) / 5 -
// 1 = 152 wide and 179 high, and the cell is 160 by 187.
void PatientPhotosPanel::layoutGrid()
{
    // The viewport can have no width before it is first laid out. The lower limits here and below
    // keep the sizes positive.
    const int width = std::max(1, m_gridView->viewport()->width());
    const int columns = std::max(1, int(std::ceil(double(width + gap) / double(m_tileSize + gap))));
    const int tileWidth = std::max(1, (width - gap * (columns - 1)) / columns - 1);
    const int tileHeight = int(std::lround(tileWidth / 0.85));
    m_tileDelegate->setTileSize({ tileWidth, tileHeight });
    // Follows the slider and the screen's pixel ratio, not the fitted tile: 160 at a ratio of 2
    // gives 320. Resizing the window therefore leaves the decode width alone, and it still covers
    // the tile, which is never wider than the slider's size.
    m_tileDelegate->setDecodeWidth(int(std::lround(m_tileSize * devicePixelRatioF())));
    m_gridView->setGridSize({ tileWidth + gap, tileHeight + gap });
    m_gridView->doItemsLayout();
}

void PatientPhotosPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidthClass();
    // The number of columns depends on the view's width, so it is worked out again whenever the
    // panel changes size.
    layoutGrid();
}

void PatientPhotosPanel::openFolder(std::optional<QString> folderId)
{
    // The selection is kept, so photos picked in one folder stay picked while another is open. No
    // request is made, as the photos of all folders are already loaded.
    m_openFolder = std::move(folderId);
    redraw();
}

void PatientPhotosPanel::onPhotoClicked(int row, int part, QPoint globalPos, bool grid)
{
    const JsonList& shown = m_model->photos();
    // Rows refer to the model's current list. A row outside it is ignored, such as one from before
    // a filter shortened the list.
    if (row < 0 || row >= shown.size())
        return;
    // A copy, because a redraw replaces the model's list while the menu's entries may still need
    // the photo.
    const QJsonObject photo = shown.at(row);
    const auto clicked = ClinicalPhotoDelegate::Part(part);
    if (clicked == ClinicalPhotoDelegate::Part::menu) {
        showPhotoMenu(photo, globalPos, grid);
    } else if (grid && (clicked == ClinicalPhotoDelegate::Part::mark || !m_selection.isEmpty())) {
        // In the grid, the mark starts a selection, and while one exists a click anywhere on a
        // tile adds or removes it. With one tile picked, clicking a second picks it too and does
        // not open it. List rows open the photo instead.
        toggleSelection(photo);
    } else {
        m_actions->openLightbox(shown, row);
    }
}

void PatientPhotosPanel::toggleSelection(const QJsonObject& photo)
{
    const QString id = jsonIdAsString(photo.value(u"id")).value_or(QString());
    // removeOne reports whether the id was there, so one call both tests and removes. New ids go
    // to the end, which keeps the order of picking.
    if (!m_selection.removeOne(id))
        m_selection.append(id);
    redraw();
}

void PatientPhotosPanel::showPhotoMenu(const QJsonObject& photo, QPoint globalPos, bool grid)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("clinicalPhotoMenu"));
    // popup returns at once, so the menu frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_rights.canEdit)
        connect(menu->addAction(QStringLiteral("Mover para…")), &QAction::triggered, this,
            [this, photo] { m_actions->movePhoto(photo, folders()); });
    // A tile's menu shows only to those who may manage; deleting alone goes through the list or the selection.
    if (m_rights.canDelete && (!grid || m_rights.canEdit))
        connect(menu->addAction(QStringLiteral("Excluir")), &QAction::triggered, this,
            [this, photo] { m_actions->deletePhoto(jsonIdAsString(photo.value(u"id")).value_or(QString())); });
    // Happens when no right applies, for instance on a tile when the user may delete but not edit.
    // A menu that is never shown never closes, so it has to be deleted here.
    if (menu->actions().isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->popup(globalPos);
}

QCoro::Task<> PatientPhotosPanel::pickFilterDate(bool from)
{
    // The panel can be destroyed while the picker is open, so it is checked before any member is
    // touched after the co_await.
    QPointer<PatientPhotosPanel> self(this);
    const std::optional<QDate> current = from ? m_from : m_to;
    // With no date set yet, the picker opens on today by the clinic's clock, not the computer's.
    const QDate shown = current.value_or(readProvider(clinicClockProvider).today());
    const std::optional<QDate> day = co_await showAppDatePicker(this, QDate(2000, 1, 1), shown, QDate(2100, 1, 1));
    // Closing the picker without a day leaves the filter as it was. Removing a date is done with
    // the toolbar's clear button.
    if (!self || !day)
        co_return;
    (from ? m_from : m_to) = *day;
    redraw();
}

void PatientPhotosPanel::openUpload()
{
    // Before a load has succeeded, the storage switch is passed as unknown, the same value that a
    // failed settings request gives.
    m_actions->openUpload(folders(), m_openFolder, m_state.value() ? m_state.value()->storageEnabled : std::nullopt);
}

QWidget* createPatientPhotosPanel(const QString& patientId, QWidget* parent)
{
    // The rights are taken from the signed-in user once, here. A later change to the user does not
    // reach a panel that already exists.
    return new PatientPhotosPanel(patientId, ClinicalPhotoRights::of(readProvider(authProvider).user()), parent);
}

} // namespace oravela

#include "moc_patient_photos_panel.cpp"
