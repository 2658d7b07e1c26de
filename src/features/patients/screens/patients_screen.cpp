/*
 * Builds the patients page and keeps it in step with its state: filter chips, a table for wide
 * pages, painted tiles for narrow ones, a pager and a bar for bulk changes. User input goes either
 * to m_state, which loads and holds the query, page and selection, or to m_actions, which runs
 * dialogs and writes. Changes come back through the state's signals: changed leads to redraw,
 * while rowsReplaced and rowChanged feed the table's model, which the tiles share. redraw is the
 * one place that derives what is visible and enabled, and it runs often, so the costly parts
 * remember what they last showed and return early. Construction order matters: state, actions,
 * toolbar, table, then tiles.
 */
#include "features/patients/screens/patients_screen.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope_listener.h"
#include "core/navigation/permissions.h"
#include "core/routing/route_location.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/item_view_keys.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/table_header_cover.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/list_page_scaffold.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patients/models/patient_rights.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/screens/patients_page_actions.h"
#include "features/patients/widgets/birthdays_dialog.h"
#include "features/patients/widgets/patient_tile_delegate.h"
#include "features/team_chat/support_ticket_launcher.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

DataBadge patientsStatusBadge(const QJsonObject& patient)
{
    return { patientStatusText(patient), patientStatusTone(patient) };
}

// The first two tags as chips, then "+N" for the others; a patient without tags offers "+ tag" to whoever
// may change it. Editable tags end in the drop-down arrow.
DataColumn patientTagsColumn()
{
    // The first chip is the column's own badge and moreBadges supplies the rest, so the two
    // together give the full chip list. value(0) yields an empty text when there is no chip.
    DataColumn tags = DataColumn::badges(QStringLiteral("Tags"), [](const QJsonObject& patient) {
        const QStringList chips = patientTagChipTexts(PatientTags::of(patient));
        return DataBadge { chips.value(0), BadgeTone::neutral };
    });
    tags.key = QStringLiteral("tags");
    tags.moreBadges = [](const QJsonObject& patient) {
        QList<DataBadge> more;
        for (const QString& chip : patientTagChipTexts(PatientTags::of(patient)).mid(1))
            more.append({ chip, BadgeTone::neutral });
        return more;
    };
    // This is the cell's text and may hold the "+ tag" offer. Sorting and tooltip read the real
    // tags instead, so the offer is neither sorted as if it were a tag nor shown as one.
    tags.readBy([](const QJsonObject& patient) {
        const QStringList all = PatientTags::of(patient);
        return QVariant(all.isEmpty() && patientsCanUpdate() ? QStringLiteral("+ tag") : all.join(u", "));
    });
    tags.sortBy([](const QJsonObject& patient) { return QVariant(PatientTags::of(patient).join(u", ")); });
    tags.tooltip = [](const QJsonObject& patient) { return PatientTags::of(patient).join(u", "); };
    // The arrow is left out for a patient without tags, where "+ tag" already invites the edit.
    tags.dropDown
        = [](const QJsonObject& patient) { return patientsCanUpdate() && !PatientTags::of(patient).isEmpty(); };
    return tags;
}

DataColumn patientInsuranceColumn()
{
    DataColumn insurance = DataColumn::text(QStringLiteral("insurance_name"), QString::fromUtf8("Convênio"));
    // A missing or blank name shows as a dash, but sorting uses the raw value so that the dash
    // does not take part in it.
    insurance.readBy([](const QJsonObject& patient) {
        const QString name = patient.value(u"insurance_name").toString().trimmed();
        return QVariant(name.isEmpty() ? QStringLiteral("-") : name);
    });
    insurance.sortBy([](const QJsonObject& patient) { return patient.value(u"insurance_name").toVariant(); });
    // Here the arrow depends on the right alone, so an empty cell can be edited too.
    insurance.dropDown = [](const QJsonObject&) { return patientsCanUpdate(); };
    return insurance;
}

QList<DataColumn> patientColumns(bool compact, bool whatsapp)
{
    DataColumn status = DataColumn::badges(QStringLiteral("Status"), patientsStatusBadge);
    // The keys status, tags and insurance_name are a contract: redraw lists them as editable, and
    // the table hands them back as the field that openCellEditor and patchPatient work with.
    status.key = QStringLiteral("status");
    // Each action's first text is the key that connectTable compares when a button is pressed.
    // Prepending builds the order from the right: chat, wristband, menu in the wide layout, and
    // chat, menu in the narrow one.
    QList<RecordAction> actions { RecordAction {
        QStringLiteral("menu"), QStringLiteral("more_vert"), QStringLiteral("Ações") } };
    // The narrow layout keeps the wristband in the row menu.
    if (!compact)
        actions.prepend(RecordAction {
            QStringLiteral("print_wristband"), QStringLiteral("print"), QStringLiteral("Imprimir pulseira") });
    if (whatsapp) {
        RecordAction chat { QStringLiteral("whatsapp"), QStringLiteral("chat"),
            QStringLiteral("Abrir conversa no WhatsApp") };
        chat.color = QColor(0x25, 0xD3, 0x66);
        actions.prepend(chat);
    }
    DataColumn menu = DataColumn::actionButtons(actions);
    // openRowMenu looks up the cell by this key to place the menu, so both texts must change
    // together.
    menu.key = QStringLiteral("actions");
    menu.title = QStringLiteral("Ações");
    DataColumn name = DataColumn::text(QStringLiteral("full_name"), QStringLiteral("Paciente"))
                          .withAvatar([](const QJsonObject& patient) {
                              // A patient without a picture yields an empty address rather than no
                              // value.
                              return std::optional(patient.value(u"photo_url").toString());
                          });
    name.strongText = true;
    if (compact)
        return { name, status.withWidth(110), menu };
    // The name, with its picture and in semi-bold, gets the most of the room the fixed columns leave, and on a
    // narrow window never less than a usual full name (some 24 letters) needs: the tags give way first.
    return { name.withShare(3).withMinWidth(280), status.withWidth(110), patientTagsColumn().withShare(2),
        patientInsuranceColumn().withShare(2),
        DataColumn::date(QStringLiteral("created_at"), QStringLiteral("Cadastro")).withWidth(130), menu };
}

// Turns a chip's value into a filter: an invalid or empty value, such as that of the entry for
// all, becomes no filter at all.
std::optional<QString> patientsChipValue(const QVariant& value)
{
    const QString text = value.isValid() ? value.toString() : QString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

PatientsScreen::PatientsScreen(const PatientsRouteValues& route, QWidget* parent)
    : QWidget(parent)
    , m_state(new PatientsPageState(route, this))
    , m_actions(new PatientsPageActions(this, *m_state))
{
    // The state and the actions are the first children, so they go first: the widgets' last signals, sent
    // while they are destroyed, no longer reach them.
    setObjectName(QStringLiteral("patientsScreen"));
    // Must follow the creation of the state and the actions, because the widgets connect to both
    // while they are built.
    build();
    // From here on each change of the state or of the signed-in user leads to the same redraw, so
    // rights that change while the page is open take effect without reopening it.
    connect(m_state, &PatientsPageState::changed, this, &PatientsScreen::redraw);
    connect(m_actions, &PatientsPageActions::navigationRequested, this, &PatientsScreen::navigationRequested);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &PatientsScreen::redraw);
    new UnitScopeListener(this, [this] { m_state->load(); });
    // The first requests wait until after the next frame, so the redraw below runs before them
    // although it is written later. The link flag is copied because the route is a reference that
    // is not valid by then.
    afterNextFrame(this, [this, link = route.openRegistrationLink] {
        m_state->load();
        m_state->loadMembers();
        m_state->loadOptionLists();
        if (link)
            m_actions->showGeneralQr();
    });
    redraw();
}

PatientsScreen::~PatientsScreen() = default;

void PatientsScreen::build()
{
    m_scaffold = makeListPageScaffold(
        this, QStringLiteral("patientsScaffold"), QStringLiteral("Pacientes"), [this] { m_state->load(); });
    // The toolbar comes first although its sort chip uses m_table, which buildBody creates. That
    // works because the chip's handler runs only on a later choice, not while the toolbar is
    // built.
    m_scaffold->setToolbar(buildToolbar());
    m_scaffold->setContent(buildBody());
}

QWidget* PatientsScreen::buildToolbar()
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou documento"));
    m_filterBar->setObjectName(QStringLiteral("patientsFilterBar"));
    // Typing and submitting end in the same search.
    connect(m_filterBar, &FilterBar::searchRequested, m_state, &PatientsPageState::search);
    connect(m_filterBar, &FilterBar::submitted, m_state, &PatientsPageState::search);
    // Clears the search text alone and leaves the chips as they are. The field is emptied here
    // because the state knows only the query, not the widget.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->search(QString());
    });
    // Drops the search text together with the filters, so field and query do not drift apart.
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->clearFilters();
    });

    addChip(
        QStringLiteral("status"), QStringLiteral("Todos os status"), patientStatusOptions(), &PatientListQuery::status);
    addChip(QStringLiteral("gender"), QStringLiteral("Sexo"), patientGenderOptions(), &PatientListQuery::gender);
    addChip(QStringLiteral("age"), QStringLiteral("Idade"), patientAgeOptions(), &PatientListQuery::ageBucket);
    addChip(QStringLiteral("lastAppointment"), QStringLiteral("Última consulta"), patientLastAppointmentOptions(),
        &PatientListQuery::lastAppointment);
    // These two chips start without options: members and tags are loaded after the page is shown,
    // and refreshChips fills them in.
    addChip(QStringLiteral("responsible"), QStringLiteral("Médicos"), {}, &PatientListQuery::responsibleUserId);
    addChip(QStringLiteral("tag"), QStringLiteral("Tag"), {}, &PatientListQuery::tag);
    auto* sort = new AppChipSelect(QString());
    sort->setObjectName(QStringLiteral("patientsSortChip"));
    sort->setOptions(patientSortOptions());
    // The order can come from this chip or from a column title. Choosing here removes the mark on
    // the title, which would otherwise point to an order no longer in use.
    connect(sort, &AppChipSelect::valueChanged, m_state, [this](const QVariant& value) {
        m_table->clearSortMark();
        m_state->applySort(value.toString());
    });
    m_chips.insert(QStringLiteral("sort"), sort);

    QList<QWidget*> filters;
    // This list fixes the order on the bar, since m_chips is looked up by name. Each name must
    // match one inserted above.
    for (const char* name : { "status", "gender", "age", "lastAppointment", "responsible", "tag", "sort" })
        filters.append(m_chips.value(QLatin1String(name)));
    m_filterBar->setFilters(filters);
    m_filterBar->setClearFiltersEnabled(true);
    return m_filterBar;
}

// The field is a pointer to a member of the query, so one handler serves all filters: the chip for
// gender, for example, writes PatientListQuery::gender through setFilter.
void PatientsScreen::addChip(
    const QString& name, const QString& label, QList<AppSelectOption> options, PatientsPageState::FilterField field)
{
    auto* chip = new AppChipSelect(label);
    chip->setObjectName(QStringLiteral("patientsChip_") + name);
    chip->setOptions(std::move(options));
    connect(chip, &AppChipSelect::valueChanged, m_state,
        [this, field](const QVariant& value) { m_state->setFilter(field, patientsChipValue(value)); });
    m_chips.insert(name, chip);
}

QWidget* PatientsScreen::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The table has to exist before the selection bar, which covers its header, and before the
    // tiles, which take its model.
    m_table = new DataTable(body);
    m_table->setObjectName(QStringLiteral("patientsTable"));
    // The rows on screen are one page of the register, so ordering them locally would be wrong; a
    // click on a title is passed to the state, which asks for the list in the new order.
    m_table->setServerSort(true);
    m_table->setMultiSelection(true);
    connectTable();
    buildSelectionBar();
    column->addWidget(m_table, 1);
    // Table and tiles share the same stretch in the column, and applyColumnsForWidth shows one and
    // hides the other.
    column->addWidget(buildTiles(body), 1);
    m_footer = buildFooter(body);
    column->addWidget(m_footer);
    // Called last because it touches both the table and the tiles.
    applyColumnsForWidth();
    return body;
}

void PatientsScreen::connectTable()
{
    connect(m_table, &DataTable::sortRequested, m_state,
        [this](const QString& key, Qt::SortOrder order) { m_state->sortByColumn(key, order == Qt::AscendingOrder); });
    connect(m_table, &DataTable::cellEditRequested, this,
        [this](const QJsonObject& patient, const QString& field, const QRect& cell) {
            // Cell rectangles are relative to the viewport while a menu opens at a screen
            // position, hence the mapping. The bottom left corner puts the menu right under the
            // cell.
            openCellEditor(patient, field, m_table->view()->viewport()->mapToGlobal(cell.bottomLeft()));
        });
    connect(m_table, &DataTable::actionTriggered, this, [this](const QJsonObject& patient, const QString& key) {
        if (key == u"menu")
            openRowMenu(patient);
        else if (key == u"print_wristband")
            m_actions->printWristband(patient);
        else if (key == u"whatsapp")
            m_actions->openQuickChat(patient);
    });
    connect(m_table, &DataTable::rowActivated, m_actions, &PatientsPageActions::openPatient);
    // The selection flows from the table into the state, which the bulk actions read. Clearing
    // goes the other way: the state emits selectionCleared and the table follows.
    connect(
        m_table, &DataTable::selectionChanged, m_state, [this] { m_state->setSelection(m_table->selectedRecords()); });
    connect(m_state, &PatientsPageState::selectionCleared, m_table, &DataTable::clearSelection);
    // The model is reset only for new rows: a redraw for a load that started keeps the rows as they are.
    connect(m_state, &PatientsPageState::rowsReplaced, this,
        [this] { m_table->setRecords(m_state->page().hasValue() ? m_state->page().value()->rows : JsonList()); });
    // A single changed record is replaced in place, so an edited field does not reset the whole
    // model.
    connect(m_state, &PatientsPageState::rowChanged, this,
        [this](const QJsonObject& patient) { m_table->model()->replaceRecord(patient); });
}

// The narrow layout: painted tiles over the table's own model, so both show the same rows and edits.
QWidget* PatientsScreen::buildTiles(QWidget* parent)
{
    m_tiles = new QListView(parent);
    m_tiles->setObjectName(QStringLiteral("patientsTiles"));
    m_tiles->setModel(m_table->model());
    // Without mouse tracking Qt reports pointer moves only while a button is held down.
    m_tiles->setMouseTracking(true);
    // Tiles offer no picking, so bulk changes of picked rows belong to the table.
    m_tiles->setSelectionMode(QAbstractItemView::NoSelection);
    // With the bar permanently there, the width available to the tiles does not depend on how many
    // rows are loaded.
    m_tiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tiles->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tiles can differ in height, so the view must ask for the size of each one instead of reusing
    // the first.
    m_tiles->setUniformItemSizes(false);
    m_tiles->setFrameShape(QFrame::NoFrame);
    m_tileDelegate = new PatientTileDelegate(readProvider(clinicClockProvider), m_tiles);
    m_tiles->setItemDelegate(m_tileDelegate);
    // Reads the record from the model when an event arrives, so a handler works with the row as it
    // is then, including edits made since it was painted.
    const auto patientAt
        = [this](const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); };
    connect(m_tileDelegate, &PatientTileDelegate::opened, m_actions,
        [this, patientAt](const QModelIndex& index) { m_actions->openPatient(patientAt(index)); });
    connect(m_tileDelegate, &PatientTileDelegate::whatsappRequested, m_actions,
        [this, patientAt](const QModelIndex& index) { m_actions->openQuickChat(patientAt(index)); });
    // The delegate paints its parts instead of placing widgets, so it reports the index and the
    // painted area, and the editor opens under that area.
    connect(m_tileDelegate, &PatientTileDelegate::fieldEditRequested, this,
        [this, patientAt](const QModelIndex& index, const QString& field, const QRect& area) {
            openCellEditor(patientAt(index), field, m_tiles->viewport()->mapToGlobal(area.bottomLeft()));
        });
    connect(m_tileDelegate, &PatientTileDelegate::menuRequested, this,
        [this, patientAt](const QModelIndex& index, const QRect& button) {
            openRowMenu(patientAt(index), m_tiles->viewport()->mapToGlobal(button.bottomRight()));
        });
    // The keyboard does on the current tile what the pointer does: Enter opens the record, Space a menu of
    // the tile's painted parts followed by the row menu.
    new ItemViewKeys(
        m_tiles, [this, patientAt](const QModelIndex& index) { m_actions->openPatient(patientAt(index)); },
        [this, patientAt](const QModelIndex& index) {
            // There is no pointer position for a key press, so the menu opens at the lower left
            // corner of the current tile.
            const QRect tile = m_tiles->visualRect(index);
            openRowMenu(patientAt(index), m_tiles->viewport()->mapToGlobal(tile.bottomLeft()),
                tileParts(patientAt(index), tile));
        });
    m_tiles->hide();
    return m_tiles;
}

// Gives the keyboard a menu entry for each part that the delegate names for this tile. The chat
// part starts a conversation; the name of any other part is taken as the field to edit.
QList<PatientRowMenuEntry> PatientsScreen::tileParts(const QJsonObject& patient, const QRect& tile)
{
    QList<PatientRowMenuEntry> entries;
    for (const PatientTileDelegate::Part& part : m_tileDelegate->keyboardParts(tile, patient, m_tiles->font())) {
        if (part.name == u"whatsapp") {
            entries.append({ part.label, [this, patient] { m_actions->openQuickChat(patient); } });
            continue;
        }
        // The position is worked out while the menu is being built and kept with the entry, so the
        // editor opens under the part it belongs to.
        const QPoint at = m_tiles->viewport()->mapToGlobal(part.area.bottomLeft());
        entries.append({ part.label, [this, patient, field = part.name, at] { openCellEditor(patient, field, at); } });
    }
    return entries;
}

void PatientsScreen::applyTileOptions()
{
    // Rights and modules are read again at each redraw, because the signed-in user's map can
    // change. Phone and e-mail each have a permission of their own.
    const UserMap& user = readProvider(authProvider).user();
    PatientTileDelegate::Options options;
    options.rights = { hasTenantPermission(user, QStringLiteral("patients.pii.phone")),
        hasTenantPermission(user, QStringLiteral("patients.pii.email")) };
    options.mayUpdate = patientsCanUpdate();
    options.whatsapp = patientsWhatsappAvailable();
    // The same condition as in the narrow branch of rowMenu: a user who may neither update nor
    // delete would get an empty menu, so the button is not offered.
    options.menu = options.mayUpdate || patientsCanDelete();
    m_tileDelegate->setOptions(options);
    // New options change no data in the model, so the view has to be told to paint again.
    m_tiles->viewport()->update();
}

QWidget* PatientsScreen::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("patientsPageFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_previous = makeOutlinedButton(QStringLiteral("Anterior"), footer);
    m_pageLabel = new QLabel(footer);
    m_pageLabel->setObjectName(QStringLiteral("patientsPageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Room for three-digit page numbers, so the buttons do not move while paging.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Página 000 de 000")));
    m_next = makeOutlinedButton(QStringLiteral("Próxima"), footer);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    row->addStretch(1);
    // The page asked for is counted from the one on screen. Both ends of the range are kept by
    // redraw, which disables the button that would step outside it.
    connect(m_previous, &QPushButton::clicked, this, [this] { m_state->goToPage(m_state->shownPage() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_state->goToPage(m_state->shownPage() + 1); });
    return footer;
}

void PatientsScreen::buildSelectionBar()
{
    // Over the column titles: ticking a second row never pushes the rows under the pointer, and no band is
    // kept free for the bar while nothing is picked.
    m_selectionBar = makeTableHeaderCover(m_table->view()->horizontalHeader(), m_table);
    m_selectionBar->setObjectName(QStringLiteral("patientsSelectionBar"));
    auto* row = new QHBoxLayout(m_selectionBar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    m_selectionLabel = new QLabel(m_selectionBar);
    m_bulkStatusButton = makeOutlinedButton(QStringLiteral("Alterar status"), m_selectionBar);
    QPushButton* clear = makeTextButton(QStringLiteral("Limpar seleção"), m_selectionBar);
    row->addWidget(m_selectionLabel);
    row->addWidget(m_bulkStatusButton);
    row->addWidget(clear);
    row->addStretch(1);
    connect(m_bulkStatusButton, &QPushButton::clicked, m_actions, &PatientsPageActions::changeSelectedStatus);
    // Goes through the state and not straight to the table, so that both drop the selection.
    connect(clear, &QPushButton::clicked, m_state, &PatientsPageState::clearSelection);
}

void PatientsScreen::updateSelectionBar()
{
    const qsizetype count = m_state->selection().size();
    // A single row is the one the user is on, not a choice of several.
    m_selectionBar->setVisible(count > 1 && patientsCanUpdate());
    m_selectionLabel->setText(QStringLiteral("%1 selecionados").arg(count));
    // Mirrors the check in changeSelectedStatus, which ignores a press while a batch is running.
    m_bulkStatusButton->setEnabled(!m_state->isChangingStatus());
}

void PatientsScreen::redraw()
{
    // Options and columns come first, so that the table and tiles are set up for the current
    // rights and width before the rest is shown.
    applyTileOptions();
    applyColumnsForWidth();
    const LoadState<PatientPage>& page = m_state->page();
    const bool failed = page.status() == LoadStatus::failed;
    if (failed)
        m_scaffold->setErrorMessage(page.error());
    // A page not loaded yet counts as empty here, but the loading state below takes precedence
    // over it while the first rows are on their way.
    const bool empty = !page.hasValue() || m_state->total() == 0;
    // The order of precedence is failure, then loading without rows, then what the page itself
    // says. A loaded page with a total of 0 ends as the empty state.
    const PageStatus status = m_state->isLoadingWithoutRows() ? PageStatus::loading : pageStatusOf(page, empty);
    m_scaffold->setStatus(failed ? PageStatus::error : status);
    rebuildHeaderActions();
    rebuildEmptyState();
    refreshChips();
    updateSelectionBar();

    // With three pages and the third on screen the label reads "Página 3 de 3", the way back is
    // enabled and the way forward is not. A single page hides the footer.
    const int pages = m_state->pageCount();
    const int shown = m_state->shownPage();
    m_footer->setVisible(pages > 1 && page.hasValue() && !failed);
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(shown).arg(pages));
    m_previous->setEnabled(shown > 1);
    m_next->setEnabled(shown < pages);
    m_filterBar->setHasActiveFilters(m_state->query().hasActiveFilters());
    // Without the right to update, no column is editable, and clicks on the cells open no editor.
    m_table->setEditableColumns(patientsCanUpdate()
            ? QStringList { QStringLiteral("status"), QStringLiteral("tags"), QStringLiteral("insurance_name") }
            : QStringList());
    // Has to come after rebuildHeaderActions, which may just have replaced both buttons; a state
    // set earlier would be lost with the old ones.
    if (m_refresh)
        m_refresh->setEnabled(!m_state->isLoadingWithoutRows());
    if (m_settings)
        m_settings->setEnabled(patientsCanManage() && !m_state->isLoadingWithoutRows());
}

void PatientsScreen::rebuildHeaderActions()
{
    const bool create = patientsCanCreate();
    // The window decides the button's text, not the page beside the sidebar.
    const bool compact = !AppBreakpoints::isWide(this);
    // A failed load shows its error alone: no count of rows that are not on screen.
    const bool failed = m_state->page().status() == LoadStatus::failed;
    // The key gathers everything the header's look depends on. With 120 patients, the right to
    // create, a wide window, the right to manage and no failure it is "120/1/0/1/0". Whatever else
    // is made to affect the buttons must be added to it, or the header will keep its old look.
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(m_state->total())
                            .arg(create)
                            .arg(compact)
                            .arg(patientsCanManage())
                            .arg(failed);
    // redraw and each resize come through here, so an unchanged key keeps the present buttons
    // instead of replacing them under the pointer.
    if (key == m_shownHeaderKey)
        return;
    m_shownHeaderKey = key;
    QList<QWidget*> actions;
    if (!failed)
        actions.append(new CountBadge(
            int(m_state->total()), QStringLiteral("paciente"), QStringLiteral("pacientes"), BadgeTone::sage));
    if (create) {
        auto* add = new AppCreateButton(
            compact ? QStringLiteral("Novo") : QStringLiteral("Novo paciente"), AppIconKind::personAdd);
        // The short text of a narrow window loses the noun, and the tooltip keeps it.
        add->setToolTip(QStringLiteral("Novo paciente"));
        connect(add, &AppCreateButton::clicked, m_actions, [this] { m_actions->openPatientForm(); });
        actions.append(add);
    }
    // Added for every user, as only the create button above depends on a right.
    auto* link
        = new AppCreateButton(QStringLiteral("Link de cadastro"), AppIconKind::qrCode, AppCreateButtonStyle::tonal);
    link->setToolTip(QStringLiteral("Link e QR para o paciente preencher o próprio cadastro"));
    connect(link, &AppCreateButton::clicked, m_actions, &PatientsPageActions::showGeneralQr);
    actions.append(link);
    QPushButton* birthdays = makeOutlinedButton(QStringLiteral("Aniversariantes"));
    birthdays->setObjectName(QStringLiteral("patientsBirthdaysButton"));
    birthdays->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(birthdays, &QPushButton::clicked, this, [this] { whileAlive(this, showBirthdaysDialog(this), [] {}); });
    actions.append(birthdays);
    // The register's settings hub, with the tools that act on the whole register.
    m_settings = new AppIconButton(AppIconKind::settings,
        patientsCanManage() ? QStringLiteral("Configurações de Pacientes")
                            : QStringLiteral("Sem permissão para gerenciar"));
    m_settings->setObjectName(QStringLiteral("patientsSettingsButton"));
    connect(m_settings, &AppIconButton::clicked, m_actions, &PatientsPageActions::openSettings);
    actions.append(m_settings);
    // Both pointers are kept in members because redraw enables and disables these two buttons
    // between rebuilds.
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, m_state, &PatientsPageState::load);
    actions.append(m_refresh);
    // The cast is not checked at run time, so the scaffold must have a PageHeader as its header.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

void PatientsScreen::rebuildEmptyState()
{
    const bool filtered = m_state->query().hasActiveFilters();
    const bool create = patientsCanCreate();
    // The same scheme as in the header: "0/1" stands for no active filter and the right to create,
    // and the widget is rebuilt only when the key changes.
    const QString key = QStringLiteral("%1/%2").arg(filtered).arg(create);
    if (key == m_shownEmptyKey)
        return;
    m_shownEmptyKey = key;
    EmptyState* empty = filtered
        ? new EmptyState(
            QStringLiteral("Nenhum paciente encontrado"), QStringLiteral("Ajuste a busca ou os filtros aplicados."))
        : new EmptyState(QStringLiteral("Nenhum paciente ainda"),
            QStringLiteral("Comece pelo primeiro paciente: com ele já dá para agendar e abrir o prontuário."));
    empty->setIconName(QStringLiteral("people"));
    // With a filter active the register may well hold patients, so only the text about adjusting
    // the filters is shown and no buttons for a first patient.
    if (!filtered)
        empty->setAction(buildFirstPatientButtons(create));
    m_scaffold->setEmptyState(empty);
}

QWidget* PatientsScreen::buildFirstPatientButtons(bool create)
{
    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Registering and importing both create patients, so one right governs the two buttons.
    // Without it the column holds at most the support button below.
    if (create) {
        auto* first = new AppCreateButton(QStringLiteral("Cadastrar o primeiro paciente"), AppIconKind::personAdd,
            AppCreateButtonStyle::primary, false, buttons);
        connect(first, &AppCreateButton::clicked, m_actions, [this] { m_actions->openPatientForm(); });
        QPushButton* import = makeOutlinedButton(QStringLiteral("Importar planilha de pacientes"), buttons);
        import->setIcon(themedIcon(u"upload", palette().color(QPalette::ButtonText)));
        connect(import, &QPushButton::clicked, m_actions, &PatientsPageActions::importCsv);
        column->addWidget(first, 0, Qt::AlignHCenter);
        column->addWidget(import, 0, Qt::AlignHCenter);
    }
    // A clinic coming from another program sends its old data through a support ticket, whatever its rights.
    if (readProvider(supportTicketLauncherProvider).isAvailable()) {
        QPushButton* backup = makeTextButton(QStringLiteral("Vem de outro sistema? Mande o backup"), buttons);
        connect(backup, &QPushButton::clicked, this,
            [this] { readProvider(supportTicketLauncherProvider).open(this, oldSystemBackupTicketStart()); });
        column->addWidget(backup, 0, Qt::AlignHCenter);
    }
    return buttons;
}

void PatientsScreen::refreshChips()
{
    const PatientListQuery& query = m_state->query();
    // No filter becomes an invalid QVariant, the counterpart of what patientsChipValue reads as no
    // filter.
    const auto show = [this](const QString& name, const std::optional<QString>& value) {
        m_chips.value(name)->setValue(value ? QVariant(*value) : QVariant());
    };
    AppChipSelect* responsible = m_chips.value(QStringLiteral("responsible"));
    // Options are set before the values further down, because the chosen value has to be found
    // among the options.
    responsible->setOptions(memberSelectOptions(m_state->members(), QStringLiteral("Todos os médicos")));
    // As long as no members have been loaded there is nothing to choose, so the chip stays hidden.
    responsible->setVisible(!m_state->members().isEmpty());
    // The first entry carries no value and so removes the filter.
    QList<AppSelectOption> tags { labeledValueOption(QStringLiteral("Todas"), {}) };
    for (const QString& tag : m_state->availableTags())
        tags.append(labeledValueOption(tag, tag));
    m_chips.value(QStringLiteral("tag"))->setOptions(tags);
    // The right follows the signed-in user's map, which may change while the page is open.
    m_chips.value(QStringLiteral("tag"))
        ->setManage(AppSelectManage {
            [this] { m_actions->manageTags(); }, patientsCanManageLists(), QStringLiteral("Gerenciar tags") });
    show(QStringLiteral("status"), query.status);
    show(QStringLiteral("gender"), query.gender);
    show(QStringLiteral("age"), query.ageBucket);
    show(QStringLiteral("lastAppointment"), query.lastAppointment);
    show(QStringLiteral("tag"), query.tag);
    show(QStringLiteral("sort"), query.sortValue());
    // Member ids arrive as numbers; the chip's options carry them as the member lists do.
    QVariant member;
    // The query keeps the id as text, so ids are compared as text but the option's own value is
    // set: a query of "12" finds an option holding the number 12. With no match, or no filter, the
    // chip shows no member.
    for (const AppSelectOption& option : responsible->options()) {
        if (query.responsibleUserId && option.value.isValid() && option.value.toString() == *query.responsibleUserId)
            member = option.value;
    }
    responsible->setValue(member);
}

// Measures the page itself and not the window, so an open sidebar can make the page compact. A
// width equal to wideFrom counts as wide.
bool PatientsScreen::isCompact() const { return width() < AppBreakpoints::wideFrom; }

void PatientsScreen::applyColumnsForWidth()
{
    const bool compact = isCompact();
    // The chat button follows the signed-in user's modules, which may change while the page is open.
    const bool whatsapp = patientsWhatsappAvailable();
    // Called for each resize step and each redraw, so it returns unless the layout or the chat
    // button has changed; setting the columns again each time would be wasted work.
    if (m_shownCompact == compact && m_shownWhatsapp == whatsapp)
        return;
    // Compared before the members are overwritten. Only a switch between layouts removes the sort
    // mark; a change of the chat button alone keeps it.
    const bool layoutChanged = m_shownCompact != compact;
    m_shownCompact = compact;
    m_shownWhatsapp = whatsapp;
    m_table->setVisible(!compact);
    m_tiles->setVisible(compact);
    m_table->setColumns(patientColumns(compact, whatsapp));
    if (layoutChanged)
        m_table->clearSortMark();
}

void PatientsScreen::openCellEditor(const QJsonObject& patient, const QString& field, const QPoint& at)
{
    // Tags allow several choices and get a dialog, while the other fields take one value from a
    // menu.
    if (field == u"tags") {
        m_actions->editTags(patient);
        return;
    }
    const bool status = field == u"status";
    // Any field other than tags and status is handled as the insurance, whose name is trimmed just
    // as the column shows it.
    const QString current = status ? patientStatusText(patient) : patient.value(u"insurance_name").toString().trimmed();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientCellEditor"));
    // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTip(status ? QStringLiteral("Alterar status") : QStringLiteral("Alterar convênio"));
    // A choice with a null value empties the field. A separator sets it apart, and it is not
    // ticked even when the field is empty.
    for (const auto& [text, value] : m_state->editorChoices(patient, field)) {
        if (value.isNull())
            menu->addSeparator();
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // The tick ignores upper and lower case, unlike the comparison on choosing. With
        // "particular" stored, the choice "Particular" is ticked, yet picking it still saves the
        // new spelling.
        action->setChecked(!value.isNull() && value.toString().compare(current, Qt::CaseInsensitive) == 0);
        // The handler copies the record and the value, since the menu outlives this call and the
        // row may be reloaded while it is open.
        connect(action, &QAction::triggered, m_actions, [this, patient, field, value, current] {
            // The same choice sends nothing; texts are compared exactly, so a new spelling is saved.
            const QJsonValue shown = current.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(current);
            if (value != shown)
                m_actions->patchPatient(patient, field, value);
        });
    }
    menu->popup(at);
}

void PatientsScreen::openRowMenu(
    const QJsonObject& patient, std::optional<QPoint> at, const QList<PatientRowMenuEntry>& leading)
{
    // The leading entries come from the tiles' keyboard menu. A user whose row menu is empty can
    // still reach them, so the menu is dropped only when both lists are empty.
    const QList<PatientRowMenuEntry> entries = m_actions->rowMenu(patient, isCompact());
    if (entries.isEmpty() && leading.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const PatientRowMenuEntry& entry : leading)
        connect(menu->addAction(entry.text), &QAction::triggered, m_actions, entry.run);
    if (!leading.isEmpty() && !entries.isEmpty())
        menu->addSeparator();
    for (const PatientRowMenuEntry& entry : entries)
        connect(menu->addAction(entry.text), &QAction::triggered, m_actions, entry.run);
    // The table's button gives no position, so the menu is placed under the row's action cell,
    // found by the patient's id. The tiles pass their own position.
    if (!at) {
        const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
        const QRect cell = m_table->cellRect(id, QStringLiteral("actions"));
        at = m_table->view()->viewport()->mapToGlobal(cell.bottomRight());
    }
    menu->popup(*at);
}

void PatientsScreen::resizeEvent(QResizeEvent* event)
{
    // The columns follow the width of the page and the header that of the window, so both are
    // checked. Each returns early when nothing it depends on has changed, which keeps dragging the
    // window edge cheap.
    QWidget::resizeEvent(event);
    applyColumnsForWidth();
    rebuildHeaderActions();
}

} // namespace oravela

#include "moc_patients_screen.cpp"
