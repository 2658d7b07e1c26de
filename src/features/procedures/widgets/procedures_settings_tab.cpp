/*
 * Shows the procedure catalogue as a filtered, sorted and paged list, drawn as a table or, on a
 * narrow tab, as cards. Requests fill m_state through showCatalogue(); redraw() then applies
 * rights, filter options and page status, and showRows() derives the visible page from m_state,
 * m_filters, the sort and m_page. Clicks on rows, headers, chips and the pager change that shared
 * state and end in showRows() or a new load. Status changes, copies and deletions are followed by
 * a reload, while a saved price is written into m_state in place.
 */
#include "features/procedures/widgets/procedures_settings_tab.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/list_page_scaffold.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/page/page_status.h"
#include "core/widgets/page/range_pager.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/procedures/procedure_form.h"
#include "features/procedures/widgets/procedure_categories_tab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The price field of a compact row.
constexpr int compactPriceWidth = 112;
// The price field of a table row, centred in its cell.
constexpr int tablePriceWidth = 128;

// Centres a field of at most tablePriceWidth in the cell. A cell 160 wide starting at x 500 gives
// a field 128 wide at 500 + (160 - 128) / 2 = 516; a cell 100 wide is filled from edge to edge.
QRect tablePriceField(const QRect& cell)
{
    const int width = std::min(tablePriceWidth, cell.width());
    return QRect(cell.left() + (cell.width() - width) / 2, cell.top(), width, cell.height());
}

// The card of a procedure in the list, in the coordinates of the list's viewport; empty when not listed.
QRect procedureCardRect(const DataCardList& cards, const QString& id)
{
    const std::optional<int> row = cards.model()->rowOfId(id);
    // rowOfId() counts rows of the source model while the view works with the proxy's indexes, so
    // the index has to be mapped before its rectangle is asked for.
    return row ? cards.view()->visualRect(cards.proxy()->mapFromSource(cards.model()->index(*row, 0))) : QRect();
}

// Where a procedure's price field goes now, in `tab`'s coordinates: centred over its price cell in the table,
// or where it opened in its card, moving with the card. Empty while the row is out of sight.
InlinePriceCell::Place tablePriceFieldPlace(QWidget* tab, const DataTable* table, const QString& id)
{
    // The returned function works out the cell afresh on each call, so the field can be placed
    // again after a scroll or a resize. An empty rectangle is passed on as it is, because it means
    // the row is out of sight.
    return [cell = InlinePriceCell::overTableCell(tab, table, id, QStringLiteral("total_price_cents"))] {
        const QRect at = cell();
        return at.isEmpty() ? at : tablePriceField(at);
    };
}

InlinePriceCell::Place cardPriceFieldPlace(QWidget* tab, const DataCardList* cards, const QString& id, QRect openedAt)
{
    // The field's place is kept as an offset from its card, both in viewport coordinates. With the
    // card at (0, 200) and the field at (300, 212) the offset is (300, 12); once the list has
    // scrolled by 50 the card is at (0, 150) and the field goes to (300, 162).
    const QPoint offset
        = cards->view()->viewport()->mapFrom(tab, openedAt.topLeft()) - procedureCardRect(*cards, id).topLeft();
    // The cards are held by a QPointer because this function is stored by the field and may be
    // called after they are gone. The size is fixed at opening; only the position is worked out
    // again.
    return [tab, cards = QPointer<const DataCardList>(cards), id, offset, size = openedAt.size()]() -> QRect {
        if (!cards || !cards->isVisible())
            return {};
        const QRect card = procedureCardRect(*cards, id);
        const QRect field(card.topLeft() + offset, size);
        const QWidget* viewport = cards->view()->viewport();
        // The field counts as in sight while its centre lies in the viewport, so one cut by less
        // than half at the edge stays and one scrolled further gets an empty place.
        if (card.isEmpty() || !viewport->rect().contains(field.center()))
            return {};
        return QRect(viewport->mapTo(tab, field.topLeft()), size);
    };
}

// Tells a missing price from a price of zero: a JSON number 0 gives 0, while null, text or an
// absent key gives nullopt. savePrice() relies on this to compare an emptied field with a
// procedure that has no price.
std::optional<qint64> priceCents(const QJsonObject& procedure)
{
    const QJsonValue cents = procedure.value(u"total_price_cents");
    return cents.isDouble() ? std::optional(cents.toInteger()) : std::nullopt;
}

// Procedures and, when asked, the category tree; without it the tree held so far stays.
QCoro::Task<ProcedureCatalogue> fetchCatalogue(
    const ProcedureCatalogApi* api, std::optional<QString> query, std::optional<JsonList> keptCategories)
{
    // The task is kept and awaited further down, so when the categories are needed too, both
    // requests are started before either answer is waited for.
    QCoro::Task<JsonList> procedures = api->getProcedures(query);
    ProcedureCatalogue catalogue;
    if (keptCategories) {
        catalogue.categories = std::move(*keptCategories);
    } else {
        QCoro::Task<JsonList> categories = api->getProcedureCategories();
        // A failure of the categories is put aside until the procedures have been awaited, so
        // neither task is left unfinished. If both fail, the procedures' error is the one that
        // reaches the caller, because its co_await stands outside the try block.
        std::exception_ptr failure;
        try {
            auto awaitedCategories = co_await std::move(categories);
            catalogue.categories = std::move(awaitedCategories);
        } catch (...) {
            failure = std::current_exception();
        }
        auto awaitedProcedures = co_await std::move(procedures);
        catalogue.procedures = std::move(awaitedProcedures);
        if (failure)
            std::rethrow_exception(failure);
        co_return catalogue;
    }
    auto awaitedProcedures = co_await std::move(procedures);
    catalogue.procedures = std::move(awaitedProcedures);
    co_return catalogue;
}

// Turns category records into id and name pairs, in the order given. redraw() uses it for the
// categories and for the flattened subcategories alike, so the chips' values are the ids that
// idSet() later puts into the filters.
QList<AppSelectOption> categoryOptions(const JsonList& categories)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& category : categories)
        options.append({ procedureId(category), category.value(u"name").toString() });
    return options;
}

// Collects the chosen chip values as text ids; a value given twice counts once, and no values give
// an empty set.
QSet<QString> idSet(const QVariantList& values)
{
    QSet<QString> ids;
    for (const QVariant& value : values)
        ids.insert(value.toString());
    return ids;
}

// The catalogue's sort keys by the key of the column whose header was clicked.
QString sortKeyOfColumn(const QString& columnKey)
{
    if (columnKey == u"category_name")
        return QStringLiteral("category");
    if (columnKey == u"category_names")
        return QStringLiteral("subcategory");
    if (columnKey == u"total_price_cents")
        return QStringLiteral("price");
    if (columnKey == u"status")
        return QStringLiteral("status");
    return QStringLiteral("label");
}

// The inverse of sortKeyOfColumn(), used to mark the sorted header. The two must change together:
// "price" maps to "total_price_cents" and back, and a key missing from one of them would put the
// mark on the name column, which is the fallback of both.
QString columnKeyOfSort(const QString& sortKey)
{
    if (sortKey == u"category")
        return QStringLiteral("category_name");
    if (sortKey == u"subcategory")
        return QStringLiteral("category_names");
    if (sortKey == u"price")
        return QStringLiteral("total_price_cents");
    if (sortKey == u"status")
        return QStringLiteral("status");
    return QStringLiteral("label");
}

// The words here match the pill that buildCards() gives a card, so a procedure reads the same in
// both layouts.
DataBadge statusBadge(const QJsonObject& procedure)
{
    return procedureIsActive(procedure) ? DataBadge { QStringLiteral("Ativo"), BadgeTone::success }
                                        : DataBadge { QStringLiteral("Inativo"), BadgeTone::neutral };
}

} // namespace

ProceduresSettingsTab::ProceduresSettingsTab(ProceduresTabInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("proceduresSettingsTab"));
    // Asked before the tab is made, so the catalogue travels and is decoded meanwhile; its answer is read once
    // the tab is whole (the event loop does not turn in between).
    QCoro::Task<ProcedureCatalogue> catalogue = catalogueRequest(true);
    build();
    // A change of user may change the rights. redraw() compares them with those last shown and
    // makes the columns and the empty state again when they differ.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &ProceduresSettingsTab::redraw);
    // Has to follow build(), because showCatalogue() ends in redraw(), which reaches the chips,
    // the scaffold, the table and the pager.
    showCatalogue(std::move(catalogue));
}

ProceduresSettingsTab::~ProceduresSettingsTab()
{
    // A field closing with the tab sends nothing.
    if (m_priceEditor)
        m_priceEditor->drop();
}

// Reads the user anew at each call, so a right granted or withdrawn counts from the next click.
// Either the update action on procedures or the wider "settings.write" permission is enough.
bool ProceduresSettingsTab::canEdit() const
{
    const UserMap user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("settings.procedures"), QStringLiteral("update"))
        || hasTenantPermission(user, QStringLiteral("settings.write"));
}

// Independent of canEdit(): this right alone brings the ticks and the selection bar, while the
// delete button of a single row asks for both rights, as rowActions() and applyColumns() show.
bool ProceduresSettingsTab::canDelete() const
{
    const UserMap user = readProvider(authProvider).user();
    return canTenantAction(user, QStringLiteral("settings.procedures"), QStringLiteral("delete"))
        || hasTenantPermission(user, QStringLiteral("settings.delete"));
}

// Makes the widgets that live as long as the tab and wires them to the shared state. The cards are
// left to showLayout(). The closing redraw() reads nearly every member set here, so new widgets
// must be made before it.
void ProceduresSettingsTab::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("proceduresScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Atividades"));
    header->setSubtitle(QStringLiteral("Tabela de atividades usada na agenda, planos de tratamento e orçamentos."));
    m_scaffold->setHeader(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildFilters(body));
    column->addWidget(buildSelectionBar(body));
    m_table = new DataTable(body);
    m_table->setObjectName(QStringLiteral("proceduresTable"));
    connect(m_table, &DataTable::rowActivated, this,
        [this](const QJsonObject& procedure) { openForm(procedure, !canEdit()); });
    connect(m_table, &DataTable::actionTriggered, this, &ProceduresSettingsTab::rowAction);
    connect(m_table, &DataTable::cellEditRequested, this,
        [this](const QJsonObject& procedure, const QString& key, const QRect& cell) {
            // applyColumns() makes two columns editable, the status and the price, so any key
            // other than "status" is taken as the price. A third editable column would need its
            // own branch here.
            if (key == u"status")
                toggleStatus(procedure);
            else
                openPriceEditor(procedure, tablePriceFieldPlace(this, m_table, procedureId(procedure)));
        });
    // The rows of one page are given sorted: a header click asks for the order of all of them.
    m_table->setServerSort(true);
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key) { sortBy(key); });
    connect(m_table, &DataTable::checkToggled, this, &ProceduresSettingsTab::toggleChecked);
    column->addWidget(m_table, 1);
    // Stands in for the rows when the filters leave none. A catalogue with no procedures at all is
    // shown by the scaffold's own empty state, which rebuildEmptyState() makes.
    m_filteredEmpty = new EmptyState(QStringLiteral("Nenhuma atividade corresponde aos filtros"),
        QStringLiteral("Ajuste a busca ou os filtros aplicados."), PageStateIconKind::inbox, body);
    m_filteredEmpty->setObjectName(QStringLiteral("proceduresFilteredEmpty"));
    m_filteredEmpty->setIcon(AppIconKind::filterOff);
    m_filteredEmpty->hide();
    column->addWidget(m_filteredEmpty, 1);
    m_pager = new RangePager(body);
    m_pager->setObjectName(QStringLiteral("proceduresPager"));
    connect(m_pager, &RangePager::pageRequested, this, &ProceduresSettingsTab::goToPage);
    column->addWidget(m_pager);
    m_scaffold->setContent(body);
    setListPageReload(m_scaffold, [this] { load(); });
    // The table or the cards are chosen by the width the tab is given, at its first resize.
    redraw();
}

// Measures the tab itself and not the window, so a tab squeezed by its surroundings turns to cards
// as well.
bool ProceduresSettingsTab::compact() const { return width() < AppBreakpoints::compactBelow; }

void ProceduresSettingsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showLayout();
    // The row under an open price field moves once the table is laid out again.
    if (m_priceEditor)
        QTimer::singleShot(0, m_priceEditor, &InlinePriceCell::follow);
}

void ProceduresSettingsTab::showLayout()
{
    const bool narrow = compact();
    const bool filteredNone = m_filters.any() && m_filtered.isEmpty();
    // This runs at every resize and every showRows(), so nothing is touched unless the width class
    // or the filtered-out state differs from what is on screen. Whatever else comes to decide
    // visibility here must join this comparison, or its changes would go unseen.
    if (m_shownCompact == narrow && m_shownFilteredNone == filteredNone)
        return;
    m_shownCompact = narrow;
    m_shownFilteredNone = filteredNone;
    // The cards are made the first time the tab is narrow: most users never see them.
    if (narrow && !m_cards)
        buildCards();
    // Filters that leave nothing say so in place of the rows; the filter bar stays to undo them.
    m_filteredEmpty->setVisible(filteredNone);
    m_table->setVisible(!narrow && !filteredNone);
    if (m_cards)
        m_cards->setVisible(narrow && !filteredNone);
}

// Two-line rows of one card, a procedure each: its tick, colour dot, name, categories and price (edited in place by
// an editor); under them its status and buttons. Placed under the table, holding the page the table shows.
void ProceduresSettingsTab::buildCards()
{
    QWidget* body = m_table->parentWidget();
    RecordCardContent content;
    content.joinedRows = true;
    content.dot = true;
    content.circleColor = [this](const QJsonObject& procedure, int) { return dotColor(procedure); };
    content.title = [](const QJsonObject& procedure) { return procedure.value(u"label").toString(); };
    content.subtitle = [](const QJsonObject& procedure) {
        QStringList parts;
        // An empty category is left out, so the line does not begin with a separator: category "A"
        // with subcategories "B" and "C" reads "A · B · C", and without the category "B · C".
        if (const QString category = procedure.value(u"category_name").toString(); !category.isEmpty())
            parts.append(category);
        parts += procedureSubcategoryNames(procedure);
        return parts.join(QStringLiteral(" · "));
    };
    content.trailingText = [](const QJsonObject& procedure) {
        const QJsonValue cents = procedure.value(u"total_price_cents");
        return pricesHidden(procedure)
            ? QStringLiteral("****")
            : moneyFromCents(cents.isDouble() ? std::optional(cents.toInteger()) : std::nullopt);
    };
    // A width of 0 is given where the price cannot be edited, either for want of the right or
    // because the procedure's prices are hidden.
    content.trailingFieldWidth = [this](const QJsonObject& procedure) {
        return canEdit() && !pricesHidden(procedure) ? compactPriceWidth : 0;
    };
    // The status and the buttons go under the name, which keeps the head's width beside the price.
    content.footerLine = true;
    content.pill = [](const QJsonObject& procedure) -> std::optional<RecordCardPill> {
        const bool active = procedureIsActive(procedure);
        return RecordCardPill { active ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
            active ? appColors().success : appColors().inkMuted };
    };
    const QList<RecordAction> actions = rowActions();
    // Cuts the list by position: the first two entries are "untick" and "tick", drawn in front of
    // the row, and the rest start at "view".
    content.leadingActions = actions.mid(0, 2);
    content.actions = actions.mid(2);
    m_cards = new DataCardList(std::move(content), body);
    m_cards->setObjectName(QStringLiteral("proceduresCards"));
    m_cards->setVisible(false);
    // The cast holds because build() gives the body a QVBoxLayout. Inserting right after the table
    // keeps the pager below the rows in either layout.
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    column->insertWidget(column->indexOf(m_table) + 1, m_cards, 1);
    m_cards->setPillClickable(canEdit());
    // The cards are made after the rows were first shown, and showRows() can fill them only once
    // they exist, so they get the current page here.
    m_cards->setRecords(shownPage());
    connect(m_cards, &DataCardList::cardActivated, this,
        [this](const QJsonObject& procedure) { openForm(procedure, !canEdit()); });
    connect(m_cards, &DataCardList::pillClicked, this, [this](const QJsonObject& procedure) {
        // The right may have gone since the pill was made clickable, so it is checked again before
        // anything is sent.
        if (canEdit())
            toggleStatus(procedure);
    });
    connect(m_cards, &DataCardList::actionTriggered, this, &ProceduresSettingsTab::rowAction);
    connect(m_cards, &DataCardList::trailingClicked, this, [this](const QJsonObject& procedure, const QRect& field) {
        if (canEdit()) {
            // The signal gives the field's place within the list's viewport, while the editor is a
            // child of the tab, hence the mapping.
            const QRect at(m_cards->view()->viewport()->mapTo(this, field.topLeft()), field.size());
            openPriceEditor(procedure, cardPriceFieldPlace(this, m_cards, procedureId(procedure), at));
        }
    });
}

// The row's buttons, shown by the rights in force when drawn; the cards add the tick in front.
QList<RecordAction> ProceduresSettingsTab::rowActions() const
{
    const auto notBusy = [this](const QJsonObject&) { return !m_busy; };
    const auto editor = [this](const QJsonObject&) { return canEdit(); };
    const auto remover = [this](const QJsonObject&) { return canEdit() && canDelete(); };
    // This and the next condition are opposites under the same right, so a card shows one of the
    // two tick buttons, or neither when the user may not delete.
    const auto ticked
        = [this](const QJsonObject& procedure) { return canDelete() && m_selected.contains(procedureId(procedure)); };
    const auto unticked
        = [this](const QJsonObject& procedure) { return canDelete() && !m_selected.contains(procedureId(procedure)); };
    // The order is part of the contract: buildCards() and applyColumns() both split the list after
    // the second entry. A button added before "view" would shift that split and put a wrong one in
    // front of the cards.
    return {
        { QStringLiteral("untick"), QStringLiteral("check_box"), QStringLiteral("Desmarcar"), false, ticked },
        { QStringLiteral("tick"), QStringLiteral("check_box_outline_blank"), QStringLiteral("Marcar"), false,
            unticked },
        { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Visualizar") },
        { QStringLiteral("edit"), QStringLiteral("settings"), QStringLiteral("Editar"), false, editor, notBusy },
        { QStringLiteral("duplicate"), QStringLiteral("content_copy"), QStringLiteral("Duplicar"), false, editor,
            notBusy },
        { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true, remover, notBusy },
    };
}

// The one place where the buttons of the table and the cards meet, told apart by the keys given in
// rowActions(). "tick" and "untick" end in the same toggle, since toggleChecked() finds out the
// present state itself.
void ProceduresSettingsTab::rowAction(const QJsonObject& procedure, const QString& key)
{
    if (key == u"view")
        openForm(procedure, true);
    else if (key == u"edit")
        openForm(procedure, false);
    else if (key == u"duplicate")
        duplicate(procedure);
    else if (key == u"delete")
        deleteOne(procedure);
    else if (key == u"tick" || key == u"untick")
        toggleChecked(procedure);
}

QWidget* ProceduresSettingsTab::buildFilters(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* search = new FilterBarSearchField(bar);
    m_search = search;
    m_search->setObjectName(QStringLiteral("proceduresSearch"));
    m_search->setPlaceholderText(QStringLiteral("Nome ou código"));
    auto* searchFrame = new AppFieldFrame(QStringLiteral("Buscar atividade"), m_search, bar);
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    // Each change of the text starts the pause over, so one request goes out 400 ms after the last
    // key: typing at 0, 200 and 500 ms sends a single search at 900 ms. It leaves the categories
    // as they are, since the search does not touch them.
    m_searchTimer->setInterval(400);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { load(false); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The filter takes the text at once, but the rows wait for the timer's load.
        m_filters.search = text;
        m_searchTimer->start();
    });
    // Clearing the search shows every procedure again at once, without the typing pause.
    connect(search, &FilterBarSearchField::clearRequested, this, [this] {
        m_search->clear();
        // Must come after clear(): clearing a filled field emits textChanged, which starts the
        // timer, and a second, needless load would follow 400 ms later.
        m_searchTimer->stop();
        load(false);
    });
    row->addWidget(searchFrame, 1);

    // Offered to all, but only those who may edit can use it: a silent no would look broken.
    const AppSelectManage manage { [this] { manageCategories(); }, canEdit(), QStringLiteral("Gerenciar categorias") };
    m_categoryChip = new AppMultiChipSelect(QStringLiteral("Categoria"), bar);
    m_categoryChip->setObjectName(QStringLiteral("proceduresCategoryFilter"));
    m_categoryChip->setManage(manage);
    connect(m_categoryChip, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filters.categoryIds = idSet(values);
        // A changed filter changes how many rows there are, so the list starts over at its first
        // page. The rows come from the catalogue already held; no request is sent.
        m_page = 1;
        showRows();
    });
    m_subcategoryChip = new AppMultiChipSelect(QStringLiteral("Subcategoria"), bar);
    m_subcategoryChip->setObjectName(QStringLiteral("proceduresSubcategoryFilter"));
    m_subcategoryChip->setManage(manage);
    connect(m_subcategoryChip, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_filters.subcategoryIds = idSet(values);
        m_page = 1;
        showRows();
    });
    m_statusChip = new AppChipSelect(QStringLiteral("Status"), bar);
    m_statusChip->setObjectName(QStringLiteral("proceduresStatusFilter"));
    m_statusChip->setOptions(
        { { QVariant(), QStringLiteral("Todos") }, { QStringLiteral("active"), QStringLiteral("Ativos") },
            { QStringLiteral("inactive"), QStringLiteral("Inativos") } });
    connect(m_statusChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filters.active = value.isNull() ? std::nullopt : std::optional(value.toString() == u"active");
        m_page = 1;
        showRows();
    });
    m_clearFilters = makeTextButton(QStringLiteral("Limpar filtros"), bar);
    m_clearFilters->setObjectName(QStringLiteral("proceduresClearFilters"));
    connect(m_clearFilters, &QPushButton::clicked, this, [this] {
        m_searchTimer->stop();
        // Without the blocker, clearing the text would start the search timer just stopped, and
        // load once more after the reset. The textChanged handler is silenced with it, so the
        // search filter is emptied by the assignment below.
        const QSignalBlocker blocker(m_search);
        m_search->clear();
        m_filters = {};
        m_categoryChip->setSelectedValues({});
        m_subcategoryChip->setSelectedValues({});
        m_statusChip->setValue(QVariant());
        load();
    });
    for (QWidget* chip : { static_cast<QWidget*>(m_categoryChip), static_cast<QWidget*>(m_subcategoryChip),
             static_cast<QWidget*>(m_statusChip), static_cast<QWidget*>(m_clearFilters) })
        row->addWidget(chip, 0, Qt::AlignBottom);
    return bar;
}

QWidget* ProceduresSettingsTab::buildSelectionBar(QWidget* parent)
{
    m_selectionBar = new QWidget(parent);
    auto* row = new QHBoxLayout(m_selectionBar);
    row->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(m_selectionBar);
    m_selectAll->setObjectName(QStringLiteral("proceduresSelectAll"));
    // The third state shows that some of the filtered procedures are ticked. A user's click would
    // also step through it, but toggleAll() ends in showSelection(), which sets the box again from
    // the real ticks.
    m_selectAll->setTristate(true);
    // Bound to clicked, which setCheckState() does not emit; so when showSelection() sets the box,
    // toggleAll() is not run again.
    connect(m_selectAll, &QCheckBox::clicked, this, &ProceduresSettingsTab::toggleAll);
    row->addWidget(m_selectAll);
    row->addStretch(1);
    // Made without text, because showSelection() writes the number of chosen procedures into it.
    m_deleteSelected = makeFilledButton(QString(), m_selectionBar);
    m_deleteSelected->setObjectName(QStringLiteral("proceduresDeleteSelected"));
    m_deleteSelected->setProperty("variant", QStringLiteral("danger"));
    m_deleteSelected->setIcon(appIcon(AppIconKind::trash, currentAccent().onPrimary, 18));
    connect(m_deleteSelected, &QPushButton::clicked, this, &ProceduresSettingsTab::deleteSelected);
    row->addWidget(m_deleteSelected);
    return m_selectionBar;
}

// Asks the service again with the present search text. Unless keepPage is set the list goes back
// to page 1, which suits a new search but not a refresh after a write.
void ProceduresSettingsTab::load(bool withCategories, bool keepPage)
{
    if (!keepPage)
        m_page = 1;
    showCatalogue(catalogueRequest(withCategories));
}

QCoro::Task<ProcedureCatalogue> ProceduresSettingsTab::catalogueRequest(bool withCategories)
{
    // Stands before the call below so that it is in force while fetchCatalogue() starts its
    // requests, which happens before that coroutine first waits.
    const RequestOwnerGuard owner(this);
    // The constructor calls this before build() has made the search field, so a null m_search
    // counts as no search. Text of blanks alone is trimmed to nothing and sends no query either.
    const QString query = m_search ? m_search->text().trimmed() : QString();
    std::optional<JsonList> kept;
    // An engaged optional tells fetchCatalogue() not to ask for categories, even when it holds an
    // empty list because nothing has been loaded yet; nullopt is what asks for them.
    if (!withCategories)
        kept = m_state.hasValue() ? m_state.value()->categories : JsonList();
    return fetchCatalogue(&readProvider(procedureCatalogApiProvider),
        query.isEmpty() ? std::nullopt : std::optional(query), std::move(kept));
}

void ProceduresSettingsTab::showCatalogue(QCoro::Task<ProcedureCatalogue> catalogue)
{
    loadInto(this, m_state, std::move(catalogue), [this](std::exception_ptr error) { loaded(error); });
    // Shows the state as it stands once the load has begun, without waiting for the answer;
    // loaded() draws again when the load ends.
    redraw();
}

// Used after writes: page, sort, filters and ticks stay, while procedures and categories are both
// fetched anew.
void ProceduresSettingsTab::reloadKeepingPlace() { load(true, true); }

void ProceduresSettingsTab::sortBy(const QString& columnKey)
{
    const QString key = sortKeyOfColumn(columnKey);
    // The direction must be settled before m_sortKey is overwritten, since it depends on the
    // earlier key. Coming from another column, a first click on the price sorts ascending, a
    // second descending, a third ascending again.
    m_ascending = key == m_sortKey ? !m_ascending : true;
    m_sortKey = key;
    m_page = 1;
    showRows();
}

void ProceduresSettingsTab::goToPage(int page)
{
    m_page = page;
    showRows();
}

void ProceduresSettingsTab::toggleChecked(const QJsonObject& procedure)
{
    const QString id = procedureId(procedure);
    // QSet::remove() returns whether the id was there, so one call both tests and unticks. The
    // boxes read m_selected when drawn, so a repaint will do and the records stay in place.
    if (!m_selected.remove(id))
        m_selected.insert(id);
    repaintRows();
    showSelection();
}

// Ticks every procedure the filters show, on every page, or unticks them all when they all were; ticks of
// hidden procedures stay as they are.
void ProceduresSettingsTab::toggleAll()
{
    const JsonList& shown = m_filtered;
    // Decided once, before the loop changes any tick. With two of three procedures ticked the
    // result is false and the third is ticked too; the next click finds all three and unticks
    // them. On an empty list it is true, and the loop has nothing to do.
    const bool all = std::all_of(shown.begin(), shown.end(),
        [this](const QJsonObject& procedure) { return m_selected.contains(procedureId(procedure)); });
    for (const QJsonObject& procedure : shown) {
        if (all)
            m_selected.remove(procedureId(procedure));
        else
            m_selected.insert(procedureId(procedure));
    }
    repaintRows();
    showSelection();
}

// Draws the visible rows again without handing over new records. That is enough for ticks and the
// busy state, which the callbacks read from members while painting.
void ProceduresSettingsTab::repaintRows()
{
    m_table->view()->viewport()->update();
    if (m_cards)
        m_cards->view()->viewport()->update();
}

// A procedure's own colour comes first. When it has none that can be read, the dot tells its
// status instead: the success colour for active, the border colour for inactive.
QColor ProceduresSettingsTab::dotColor(const QJsonObject& procedure) const
{
    if (const std::optional<QColor> own = procedureHexColor(procedure.value(u"color").toString()))
        return *own;
    return procedureIsActive(procedure) ? appColors().success : appColors().border;
}

void ProceduresSettingsTab::loaded(std::exception_ptr error)
{
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar procedimentos"), error));
    // Runs after a failure as well, because redraw() is what passes the error text and the failed
    // status to the scaffold.
    redraw();
    openInitialOnce();
}

void ProceduresSettingsTab::openInitialOnce()
{
    if (m_initialDone)
        return;
    // Marked before anything is opened, so the reload after a saved form does not bring the first
    // form up again.
    m_initialDone = true;
    const QString newLabel = m_inputs.newLabel.value_or(QString()).trimmed();
    // A label for a new procedure takes precedence over a wanted id. Without the right to edit,
    // nothing opens at all.
    if (!newLabel.isEmpty()) {
        if (canEdit())
            openForm(std::nullopt, false, newLabel);
        return;
    }
    const QString wanted = m_inputs.procedureId.value_or(QString());
    if (wanted.isEmpty() || !m_state.hasValue())
        return;
    for (const QJsonObject& procedure : m_state.value()->procedures) {
        if (procedureId(procedure) == wanted) {
            // Editing needs both the caller's wish and the user's right; if either is missing the
            // form opens for viewing.
            openForm(procedure, !(m_inputs.editable && canEdit()));
            return;
        }
    }
}

// Sorts on first demand and keeps the result until refreshDisplayed() drops it. The reference
// points into that cache, so it must not be held across a call that may refresh the rows.
const JsonList& ProceduresSettingsTab::displayedProcedures() const
{
    if (!m_displayed)
        m_displayed = sortedProcedures(m_filtered, m_sortKey, m_ascending);
    return *m_displayed;
}

JsonList ProceduresSettingsTab::shownPage() const
{
    // Once the whole order exists, or a later page is drawn, the page is a slice of it. Otherwise
    // the first page is picked on its own, and it has to agree with what that slice would hold.
    if (m_displayed || procedureDrawnPage(m_page, m_filtered.size()) != 1)
        return procedurePageOf(displayedProcedures(), m_page);
    // The first page needs only the fifty that lead: the whole order waits until something asks for it.
    if (!m_firstPage)
        m_firstPage = firstSortedProcedures(m_filtered, m_sortKey, m_ascending, procedurePageSize);
    return *m_firstPage;
}

void ProceduresSettingsTab::refreshDisplayed()
{
    ProcedureDisplayInputs inputs { m_state.hasValue() ? m_state.value()->procedures : JsonList(), m_filters, m_sortKey,
        m_ascending };
    // A page turned, a tick or rights changed show the same rows: thousands are not sorted again for them.
    if (m_displayedFrom && m_displayedFrom->sameAs(inputs))
        return;
    // Filtering is done at once because counts and selection need m_filtered; sorting is put off
    // by clearing both caches. The inputs are moved into m_displayedFrom last, after their
    // procedures have been used.
    m_filtered = filteredProcedures(inputs.procedures, m_filters);
    m_displayed.reset();
    m_firstPage.reset();
    m_displayedFrom = std::move(inputs);
}

void ProceduresSettingsTab::redraw()
{
    const std::pair rights { canEdit(), canDelete() };
    // Columns and empty state depend on the rights and are costly to make again, so they are
    // rebuilt only when the pair differs from the one last shown.
    if (m_shownRights != rights) {
        m_shownRights = rights;
        applyColumns();
        rebuildEmptyState();
    }
    const JsonList categories = m_state.hasValue() ? m_state.value()->categories : JsonList();
    m_categoryChip->setOptions(categoryOptions(categories));
    m_subcategoryChip->setOptions(categoryOptions(allSubcategories(categories)));
    // The message is set before the status, so the scaffold already holds the text when it turns
    // to its error state.
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar procedimentos: ") + m_state.error());
    const bool none = !m_state.hasValue() || m_state.value()->procedures.isEmpty();
    // With a filter set, an empty answer does not count as an empty catalogue. The scaffold then
    // keeps its content, filter bar included, and showLayout() puts up the filtered notice.
    m_scaffold->setStatus(pageStatusOf(m_state, none && !m_filters.any()));
    showRows();
}

void ProceduresSettingsTab::rebuildHeader()
{
    const qsizetype held = m_state.hasValue() ? m_state.value()->procedures.size() : 0;
    // Built again only when what it shows changed: the rows are shown again far more often.
    const HeaderLook look { canEdit(), m_busy, held, m_filters.any() ? m_filtered.size() : -1 };
    if (m_shownHeader == look)
        return;
    m_shownHeader = look;
    // The button in the empty state is kept between rebuilds of that state, so its enabled state
    // follows m_busy here.
    if (m_emptyCreate)
        m_emptyCreate->setEnabled(!m_busy);
    QList<QWidget*> actions;
    if (canEdit()) {
        auto* create = new AppCreateButton(QStringLiteral("Nova atividade"), AppIconKind::add);
        create->setObjectName(QStringLiteral("proceduresCreateButton"));
        create->setEnabled(!m_busy);
        connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt, false); });
        actions.append(create);
    }
    if (held > 0 && m_filters.any()) {
        // With filters set, the badge gives both numbers: 12 matches among 80 loaded procedures
        // read "12 de 80".
        actions.append(new AppBadge(QStringLiteral("%1 de %2").arg(m_filtered.size()).arg(held), BadgeTone::neutral));
    } else if (held > 0) {
        actions.append(
            new CountBadge(int(held), QStringLiteral("atividade"), QStringLiteral("atividades"), BadgeTone::sage));
    }
    // The cast holds because build() gave the scaffold a PageHeader.
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
}

void ProceduresSettingsTab::rebuildEmptyState()
{
    const bool write = canEdit();
    auto* empty = new EmptyState(QStringLiteral("Nenhuma atividade cadastrada"),
        write ? QStringLiteral("Adicione atividades para usar em planos de tratamento.")
              : QStringLiteral("Peça ao administrador para cadastrar atividades."));
    empty->setIconName(QStringLiteral("medical_services"));
    // Cleared first, so that for a user without the right to edit, rebuildHeader() does not reach
    // for the button of an earlier empty state.
    m_emptyCreate = nullptr;
    if (write) {
        auto* create = new AppCreateButton(QStringLiteral("Nova atividade"), AppIconKind::add);
        // Set here too, because rebuildHeader() returns early when the header looks the same and
        // would leave this new button as it was made.
        create->setEnabled(!m_busy);
        connect(create, &AppCreateButton::clicked, this, [this] { openForm(std::nullopt, false); });
        empty->setAction(create);
        m_emptyCreate = create;
    }
    m_scaffold->setEmptyState(empty);
}

// Lays out the table for the present rights. redraw() calls it when they change; the cell
// callbacks keep reading m_selected and the records, so ticks and new pages need no new columns.
void ProceduresSettingsTab::applyColumns()
{
    const bool edit = canEdit();
    const bool remove = canDelete();
    auto price = DataColumn::money(QStringLiteral("total_price_cents"), QStringLiteral("Valor")).withWidth(160);
    price.alignment = Qt::AlignCenter;
    price.reader = [](const QJsonObject& procedure) -> QVariant {
        // A hidden price gives the cell no value, while the cards print asterisks in its place.
        return pricesHidden(procedure) ? QVariant() : procedure.value(u"total_price_cents").toVariant();
    };
    auto status = DataColumn::badges(QStringLiteral("Status"), statusBadge)
                      .sortBy([](const QJsonObject& procedure) {
                          return procedureSortValue(procedure, QStringLiteral("status"));
                      })
                      .withWidth(120);
    status.key = QStringLiteral("status");
    // The table's buttons are the cards' without the tick, which has its own column here; a column takes
    // the buttons a user may press (its width follows them).
    QList<RecordAction> actions;
    for (const RecordAction& action : rowActions().mid(2)) {
        // "view" is offered to everyone, "edit" and "duplicate" need the right to edit, and
        // "delete" needs both rights. A user who may delete but not edit therefore gets "view"
        // alone.
        const bool offered = action.key == u"view" || (edit && (action.key != u"delete" || remove));
        if (offered)
            actions.append(action);
    }
    QList<DataColumn> columns;
    if (remove) {
        auto check = DataColumn::checkBoxes(
            [this](const QJsonObject& procedure) { return m_selected.contains(procedureId(procedure)); });
        check.key = QStringLiteral("selected");
        columns.append(check);
    }
    columns += {
        DataColumn::text(QStringLiteral("label"), QStringLiteral("Nome"))
            .withDot([this](const QJsonObject& procedure) { return dotColor(procedure); })
            .namingRows(),
        DataColumn::text(QStringLiteral("category_name"), QStringLiteral("Categoria")).withWidth(150),
        DataColumn::text(QStringLiteral("category_names"), QStringLiteral("Subcategoria"))
            .readBy([](const QJsonObject& procedure) -> QVariant {
                const QString names = procedureSubcategoryNames(procedure).join(u", ");
                // No subcategories give a null value instead of an empty text, so the cell counts
                // as having no value.
                return names.isEmpty() ? QVariant() : QVariant(names);
            })
            .withWidth(170),
        price,
        status,
        DataColumn::actionButtons(actions).withWidth(200),
    };
    m_table->setColumns(columns);
    m_table->setSortMark(columnKeyOfSort(m_sortKey), m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QStringList editable;
    if (edit)
        editable << QStringLiteral("total_price_cents") << QStringLiteral("status");
    m_table->setEditableColumns(editable);
    if (m_cards)
        m_cards->setPillClickable(edit);
    // Rows are ticked by their check boxes: a click anywhere else on a row opens it.
    m_table->setMultiSelection(false);
}

// Brings the rows and everything that depends on them up to date without a request.
// refreshDisplayed() has to run first: the page, the counts, showLayout(), the header and the
// selection bar all read what it leaves in m_filtered.
void ProceduresSettingsTab::showRows()
{
    refreshDisplayed();
    const JsonList page = shownPage();
    m_table->setRecords(page);
    if (m_cards)
        m_cards->setRecords(page);
    m_table->setSortMark(columnKeyOfSort(m_sortKey), m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const qsizetype count = m_filtered.size();
    // m_page is the page asked for, and the row count may have changed since, for instance after a
    // deletion. The page drawn is worked out for the present count, and m_page itself is left
    // alone.
    const int drawn = procedureDrawnPage(m_page, count);
    const int last = procedureLastPage(count);
    m_pager->setPages(procedureRangeText(drawn, count), drawn, last);
    m_pager->setVisible(last > 1);
    m_table->setPlaceholderText(QStringLiteral("Nenhuma atividade cadastrada"));
    showLayout();
    m_clearFilters->setVisible(m_filters.any());
    rebuildHeader();
    showSelection();
}

void ProceduresSettingsTab::showSelection()
{
    const JsonList& shown = m_filtered;
    // Counts just the ticks among the filtered procedures. With five ticked, two of them within
    // ten shown, the box is partly checked and the button says 2, which is also what
    // deleteSelected() would delete.
    const qsizetype chosen
        = m_selected.isEmpty() ? 0 : std::count_if(shown.begin(), shown.end(), [this](const QJsonObject& procedure) {
              return m_selected.contains(procedureId(procedure));
          });
    m_selectionBar->setVisible(canDelete() && !shown.isEmpty());
    m_selectAll->setText(QStringLiteral("Marcar todos (%1)").arg(shown.size()));
    // The test for 0 comes first, so an empty list leaves the box unchecked although 0 also equals
    // its size.
    m_selectAll->setCheckState(chosen == 0 ? Qt::Unchecked
            : chosen == shown.size()       ? Qt::Checked
                                           : Qt::PartiallyChecked);
    m_deleteSelected->setVisible(chosen > 0);
    m_deleteSelected->setText(QStringLiteral("Excluir selecionados (%1)").arg(chosen));
    m_deleteSelected->setEnabled(!m_busy);
}

// Holds back further writes while one is under way. The header and the delete button are set
// directly; the row buttons ask notBusy when drawn, hence the repaint.
void ProceduresSettingsTab::setBusy(bool busy)
{
    m_busy = busy;
    rebuildHeader();
    showSelection();
    repaintRows();
}

// Without an existing record the form makes a new procedure, with initialLabel as its starting
// name. The categories come from the catalogue held now, or are empty if none is loaded; the list
// is fetched again only when the form reports a save.
void ProceduresSettingsTab::openForm(
    const std::optional<QJsonObject>& existing, bool viewOnly, const QString& initialLabel)
{
    ProcedureFormInputs inputs;
    inputs.existing = existing;
    inputs.categories = m_state.hasValue() ? m_state.value()->categories : JsonList();
    inputs.viewOnly = viewOnly;
    inputs.initialLabel = initialLabel;
    whileAlive(this, showProcedureFormDialog(this, std::move(inputs)), [this](bool saved) {
        if (saved)
            reloadKeepingPlace();
    });
}

InlinePriceCell* ProceduresSettingsTab::openPriceEditor(
    const QJsonObject& procedure, InlinePriceCell::Place place, bool takeKeyboard)
{
    if (pricesHidden(procedure))
        return nullptr;
    // One price field is open at a time; the earlier one is dropped, and what was typed in it is
    // not sent.
    if (m_priceEditor)
        m_priceEditor->drop();
    auto* field = new InlinePriceCell(priceCents(procedure), place, this);
    m_priceEditor = field;
    field->setObjectName(QStringLiteral("procedurePriceEditor"));
    // The field follows the view the user sees. Until the cards are made the table is the only
    // choice, even while the tab is still hidden and isVisible() is false.
    field->followRowsOf(
        m_table->isVisible() || !m_cards ? static_cast<QAbstractItemView*>(m_table->view()) : m_cards->view());
    field->follow();
    if (takeKeyboard) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    // The procedure and the place function are copied into the handler, so a save that fails can
    // open the field again over the same row.
    connect(field, &InlinePriceCell::submitted, this,
        [this, procedure, place](
            std::optional<qint64> cents, const QString& typed) { savePrice(procedure, cents, typed, place); });
    return field;
}

void ProceduresSettingsTab::savePrice(
    const QJsonObject& procedure, std::optional<qint64> cents, QString typed, InlinePriceCell::Place place)
{
    const QString id = procedureId(procedure);
    // Compared with the price as held now: a save answered since the field opened has changed it.
    const JsonList held = m_state.hasValue() ? m_state.value()->procedures : JsonList();
    const std::optional<QJsonObject> record = recordWithId(held, id);
    // Also equal when both sides have no price, so leaving an empty field empty sends nothing. The
    // held record matters: if 10000 was changed to 12000 by an earlier save and the user types
    // 10000, the stale procedure would look unchanged, but the held one differs and the request
    // goes out.
    if (priceCents(record.value_or(procedure)) == cents)
        return;
    // Numbers the saves of each procedure separately, so answers can be matched to the latest one.
    // The first save of an id gets 1, since operator[] starts a new entry at 0.
    const int attempt = ++m_priceSaves[id];
    // An emptied field is sent as an explicit null, which is not the same as a price of 0.
    const QJsonObject body { { "total_price_cents", cents ? QJsonValue(*cents) : QJsonValue(QJsonValue::Null) } };
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).updateProcedure(id, body),
        [this, id, cents, attempt](const QJsonObject& answer) {
            // An earlier save answered late must not put its price over a later one's.
            if (ProcedureCatalogue* catalogue = attempt == m_priceSaves.value(id) ? m_state.edit() : nullptr) {
                for (QJsonObject& record : catalogue->procedures) {
                    if (procedureId(record) == id)
                        record.insert("total_price_cents", cents ? QJsonValue(*cents) : QJsonValue(QJsonValue::Null));
                }
            }
            // Sorts and draws again from the changed catalogue, so under a price sort the row may
            // move to another place or page.
            showRows();
            const std::optional<QString> repriced = repricedPendingNotice(answer.value(u"repriced_pending"));
            AppNotice::show(
                this, repriced ? QStringLiteral("Valor atualizado. ") + *repriced : QStringLiteral("Valor atualizado"));
        },
        [this, procedure, typed, place](std::exception_ptr error) {
            AppNotice::show(this, requestFailureNotice(QStringLiteral("Erro ao salvar valor"), error));
            // What was typed comes back in its field over the row, ready for another try, unless another edit
            // began; it takes the keyboard only when the user has not gone on to another control meanwhile.
            if (m_priceEditor && m_priceEditor->isOpen())
                return;
            const QWidget* focus = QApplication::focusWidget();
            // Focus on nothing, on the tab itself or on one of its row views means the user has
            // not turned to another control, so the field may take the keyboard.
            const bool free
                = !focus || focus == this || focus == m_table->view() || (m_cards && focus == m_cards->view());
            if (InlinePriceCell* field = openPriceEditor(procedure, place, free))
                field->setText(typed);
        });
}

void ProceduresSettingsTab::toggleStatus(const QJsonObject& procedure)
{
    if (m_busy)
        return;
    // The wanted state is the opposite of the present one, and both fields of the body say the
    // same: an active procedure is sent false and "inactive".
    const bool active = !procedureIsActive(procedure);
    const QJsonObject body { { "active", active },
        { "status", active ? QStringLiteral("active") : QStringLiteral("inactive") } };
    setBusy(true);
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).updateProcedure(procedureId(procedure), body),
        [this](const QJsonObject&) {
            // Lifted before the reload, so the buttons work again while the list is being fetched.
            setBusy(false);
            reloadKeepingPlace();
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            // The change may have been stored: the list shows again what the service holds.
            reloadKeepingPlace();
            AppNotice::show(this, requestFailureNotice(QStringLiteral("Erro ao alterar status"), error));
        });
}

void ProceduresSettingsTab::duplicate(const QJsonObject& procedure)
{
    // A second click while the copy is being made would make a second copy.
    if (m_busy)
        return;
    setBusy(true);
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).duplicateProcedure(procedureId(procedure)),
        [this](const QJsonObject&) {
            setBusy(false);
            reloadKeepingPlace();
            AppNotice::show(this, QStringLiteral("Procedimento duplicado"));
        },
        [this](std::exception_ptr error) {
            setBusy(false);
            // A refusal the service clearly gave leaves the list as it is; it is fetched again
            // only if the copy may have been made.
            reloadIfUnknown(error);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao duplicar"), error));
        });
}

void ProceduresSettingsTab::deleteOne(const QJsonObject& procedure)
{
    const ConfirmOptions question { QStringLiteral("Excluir procedimento"),
        QStringLiteral("Deseja excluir \"%1\"?").arg(procedure.value(u"label").toString()), QStringLiteral("Excluir"),
        QStringLiteral("Cancelar") };
    // Copied now, because the user may take any time to answer and the record passed by reference
    // may be gone by then.
    const QString id = procedureId(procedure);
    // The guard here is the set m_deleting, keyed by id, and not m_busy, so the other rows stay
    // usable while one deletion is under way.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(procedureCatalogApiProvider).deleteProcedure(id); },
            [this] {
                reloadKeepingPlace();
                AppNotice::show(this, QStringLiteral("Procedimento excluído"));
            },
            [this](std::exception_ptr error) {
                reloadIfUnknown(error);
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { reloadKeepingPlace(); } });
}

void ProceduresSettingsTab::deleteSelected()
{
    JsonList chosen;
    QStringList ids;
    // Goes through the filtered procedures in their shown order, on every page. Ticks that the
    // filters hide are left out, so nothing is deleted that the user cannot find in the list.
    for (const QJsonObject& procedure : displayedProcedures()) {
        if (m_selected.contains(procedureId(procedure))) {
            chosen.append(procedure);
            ids.append(procedureId(procedure));
        }
    }
    if (chosen.isEmpty() || m_busy)
        return;
    const ConfirmOptions question { bulkDeleteTitle(chosen.size()), bulkDeleteMessage(chosen),
        bulkDeleteButton(chosen.size()), QStringLiteral("Cancelar"), true };
    // The ids are copied when the question is asked, so a tick or filter changed meanwhile does
    // not alter what was confirmed. m_busy is set only after a yes, and cancelling leaves nothing
    // to undo.
    whileAlive(this, confirmAction(this, question), [this, ids](bool confirmed) {
        if (!confirmed)
            return;
        setBusy(true);
        whileAlive(
            this, readProvider(procedureCatalogApiProvider).bulkDeleteProcedures(ids),
            [this](qint64 deleted) {
                // Drops every tick, including those of procedures the filters hide. After a
                // failure the ticks are kept, so the same choice can be tried again.
                m_selected.clear();
                setBusy(false);
                reloadKeepingPlace();
                AppNotice::show(this, bulkDeletedNotice(deleted));
            },
            [this](std::exception_ptr error) {
                setBusy(false);
                reloadIfUnknown(error);
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            });
    });
}

// A write whose answer was lost may be stored: the list shows what the service holds, so a copy is not made
// twice nor a deleted row left on screen.
void ProceduresSettingsTab::reloadIfUnknown(std::exception_ptr error)
{
    if (isOutcomeUnknown(error))
        reloadKeepingPlace();
}

void ProceduresSettingsTab::manageCategories()
{
    // Asked again here because the filter chips offer the entry to users without the right as
    // well.
    if (!canEdit())
        return;
    // Loads again however the dialog was closed, since its changes to the categories also affect
    // the filter options and the names shown in the rows.
    whileAlive(this, showAppManageDialog(this, new ProcedureCategoriesTab, 960, 680), [this] { load(); });
}

} // namespace oravela

#include "moc_procedures_settings_tab.cpp"
