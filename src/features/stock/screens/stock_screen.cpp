/*
 * Builds the stock list page and keeps it in step with a StockScreenState. User input goes to the
 * state or to StockScreenActions, and the state's changed signal leads back to redraw, which
 * brings the header, figures, filters, rows and footer up to date. The table and the narrow page's
 * cards share one model and one cells object, m_cells, which turns a light record into the
 * completed row that columns, tints and actions read. Several redraw steps keep a key of what they
 * last showed and return early while it is unchanged.
 */
#include "features/stock/screens/stock_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/unit_scope.h"
#include "core/auth/unit_scope_listener.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/list_page_scaffold.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "features/stock/models/stock_rights.h"
#include "features/stock/models/stock_table_rows.h"
#include "features/stock/screens/stock_screen_actions.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/widgets/stock_ai_dialog.h"
#include "features/stock/widgets/stock_ai_import_dialog.h"
#include "features/stock/widgets/stock_item_card_content.h"
#include "features/stock/widgets/stock_tag_filter_button.h"
#include "features/stock/widgets/stock_templates_dialog.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <chrono>

namespace oravela {

namespace {

// The column keys connectTable accepts for sorting. Each has to equal the key of a column in
// stockColumns; "status" and "actions" are keys there too but are not listed, so a sort request
// for them is dropped.
const QStringList stockSortKeys { QStringLiteral("name"), QStringLiteral("category"), QStringLiteral("location"),
    QStringLiteral("current_quantity"), QStringLiteral("min_quantity"), QStringLiteral("unit_cost"),
    QStringLiteral("sale_price") };

using StockCells = std::shared_ptr<const StockRowCells>;

// The key names the column for sorting and editing, while field and tip name entries of the
// completed row. Both readers hold the shared cells by value, so the cells live as long as the
// column does, and the two char pointers are copied into QString because the readers run long
// after this call returns.
DataColumn stockTextColumn(
    const StockCells& cells, const QString& key, const QString& title, const char* field, const char* tip = nullptr)
{
    DataColumn column
        = DataColumn::text(key, title).readBy([cells, field = QString::fromLatin1(field)](const QJsonObject& row) {
              return QVariant(cells->of(row).value(field).toString());
          });
    if (tip)
        column.tooltip = [cells, tip = QString::fromLatin1(tip)](
                             const QJsonObject& row) { return cells->of(row).value(tip).toString(); };
    return column;
}

// A cell's tooltip lines with the hint of what a click does, when it does something.
QString stockTipLines(const QString& tip, const QString& hint)
{
    // With one side empty, joining the two yields the other alone, without a stray line break: "A"
    // and "" give "A", while "A" and "B" give "A" and "B" on two lines.
    if (hint.isEmpty() || tip.isEmpty())
        return tip + hint;
    return tip + u'\n' + hint;
}

// A completed row tells its kind in "_row". Rows that are neither "item" nor "component", such as
// notes, fail both this test and stockRowIsComponent.
bool stockRowIsItem(const QJsonObject& row) { return row.value(u"_row").toString() == u"item"; }

// A missing or null "pending_deletion" is not an object and counts as not pending. A row without
// "_item" reads as an empty item here and is not pending either.
bool stockRowPending(const QJsonObject& row)
{
    return row.value(u"_item").toObject().value(u"pending_deletion").isObject();
}

// Supplies open in the item view, kits in their own window (their unfolded components as supplies).
bool stockRowOpens(const QJsonObject& row) { return row.contains(u"_item"); }

// A test of the completed row, for readers handed the table's record (an item as the service sent it).
template <typename Test> auto stockOnCells(const StockCells& cells, Test test)
{
    // The returned test holds the cells and the inner test by value, so it can be stored in a
    // column or an action. Each call looks the row up again and so sees the cells as they are at
    // that moment.
    return [cells, test](const QJsonObject& record) { return test(cells->of(record)); };
}

bool stockRowIsComponent(const QJsonObject& row) { return row.value(u"_row").toString() == u"component"; }

// The row's buttons, the same in the table and on the narrow page's cards. A kit's component adjusts and shows
// the supply itself (none for one removed since).
QList<RecordAction> stockRowActions(const StockCells& cells)
{
    // Two entries share the key "move" and two share "view". Their tests for item and component
    // exclude each other, so a row matches one of a pair at most, and rowAction can tell them
    // apart by the row instead of the key. In the same way "decide" and "delete" split the items
    // by whether a deletion is pending.
    const auto item = stockOnCells(cells, stockRowIsItem);
    const auto component = stockOnCells(cells, stockRowIsComponent);
    const auto openable = stockOnCells(cells, [](const QJsonObject& row) { return stockRowOpens(row); });
    const auto settled
        = stockOnCells(cells, [](const QJsonObject& row) { return stockRowOpens(row) && !stockRowPending(row); });
    return {
        RecordAction {
            QStringLiteral("move"), QStringLiteral("move_down"), QStringLiteral("Movimentar"), false, item, settled },
        RecordAction { QStringLiteral("move"), QStringLiteral("move_down"), QStringLiteral("Ajustar este insumo"),
            false, component, openable },
        RecordAction {
            QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Visualizar"), false, item },
        RecordAction { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Visualizar insumo"), false,
            component, openable },
        RecordAction { QStringLiteral("decide"), QStringLiteral("hourglass"),
            QStringLiteral("Exclusão pendente — abrir para decidir"), false,
            stockOnCells(cells, [](const QJsonObject& row) { return stockRowIsItem(row) && stockRowPending(row); }) },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true,
            stockOnCells(cells, [](const QJsonObject& row) { return stockRowIsItem(row) && !stockRowPending(row); }) },
    };
}

QList<DataColumn> stockColumns(const StockCells& cells)
{
    const auto badgeOf = [](const StockRowBadge& badge) {
        return DataBadge { badge.label, badgeToneFromColorName(badge.color) };
    };
    // An item's badges stand apart, each in its own colour; a component row has one.
    DataColumn status = DataColumn::badges(QStringLiteral("Status"), [cells](const QJsonObject& light) {
        // "_badge" wins as soon as the key exists, even with an empty text; otherwise the label is
        // "_status". The colour comes from "_status_color" in both cases.
        const QJsonObject& row = cells->of(light);
        return DataBadge { row.value(row.contains(u"_badge") ? u"_badge" : u"_status").toString(),
            badgeToneFromColorName(row.value(u"_status_color").toString()) };
    });
    status.moreBadges = stockOnCells(cells, [badgeOf](const QJsonObject& row) {
        QList<DataBadge> more;
        if (!stockRowIsItem(row))
            return more;
        // The loop starts at the second badge and leaves the first to the column's main reader
        // above. An item with no badge or a single one adds nothing here.
        const QList<StockRowBadge> badges = stockItemBadges(row.value(u"_item").toObject());
        for (qsizetype i = 1; i < badges.size(); ++i)
            more.append(badgeOf(badges.at(i)));
        return more;
    });
    // This key ties the cell to the "status" entry in redraw's editable columns and to the
    // "status" branch in connectTable; the title "Status" plays no part in that match.
    status.key = QStringLiteral("status");
    status.tooltip = stockOnCells(cells, [](const QJsonObject& row) {
        // A kit's component row tells what is left outside the kits.
        if (!stockRowIsItem(row))
            return row.value(u"_status_tip").toString();
        QStringList tips;
        for (const StockRowBadge& badge : stockItemBadges(row.value(u"_item").toObject())) {
            if (badge.tooltip.isEmpty())
                continue;
            // The click on the cell takes the mark off for who may.
            const bool unmarks = badge.label == u"Solicitado" && stockCanMarkRequested();
            tips.append(unmarks ? badge.tooltip + QStringLiteral(" Clique para desmarcar.") : badge.tooltip);
        }
        return tips.join(u'\n');
    });
    DataColumn quantity = stockTextColumn(
        cells, QStringLiteral("current_quantity"), QStringLiteral("Quantidade"), "_quantity", "_quantity_tip")
                              .withWidth(170);
    quantity.textColor = [cells](const QJsonObject& row) {
        return cells->of(row).value(u"_low").toBool() ? appColors().danger : QColor();
    };
    // The pencil shows where a click opens the value's editor for this user.
    const auto editable = [cells](const QJsonObject& record, QStringView hidden) {
        // hidden names a flag on the item itself, "costs_hidden" or "prices_hidden". An amount the
        // service keeps hidden, a row pending deletion and a kit's component get no pencil.
        // connectTable tests the same three things before it opens an editor, so a change here
        // belongs there too.
        const QJsonObject& row = cells->of(record);
        return stockRowIsItem(row) && !stockRowPending(row) && !row.value(u"_item").toObject().value(hidden).toBool();
    };
    // Room for the pencil too.
    DataColumn cost = stockTextColumn(cells, QStringLiteral("unit_cost"), QStringLiteral("Custo"), "_cost", "_cost_tip")
                          .withWidth(136)
                          .withMinWidth(130);
    // Cost and sale price hang on different rights: stockCanEditCost here, stockCanWrite for the
    // sale column. redraw uses the same pair when it lists the editable columns, so pencil and
    // click agree.
    cost.pencil = [editable](const QJsonObject& row) { return stockCanEditCost() && editable(row, u"costs_hidden"); };
    // The tooltip captures a copy of cost.pencil, so the hint shows exactly where the pencil does.
    // The pencil has to be assigned before this line, as a later change to it would not reach the
    // copy.
    cost.tooltip = [cells, pencil = cost.pencil](const QJsonObject& row) {
        return stockTipLines(cells->of(row).value(u"_cost_tip").toString(),
            pencil(row) ? QStringLiteral("Clique para editar o custo") : QString());
    };
    cost.headerTooltip = QStringLiteral("O que a clínica pagou no item, pela média dos lotes com saldo.");
    DataColumn sale
        = stockTextColumn(cells, QStringLiteral("sale_price"), QStringLiteral("Venda"), "_sale", "_sale_tip")
              .withWidth(136)
              .withMinWidth(130);
    sale.pencil = [editable](const QJsonObject& row) { return stockCanWrite() && editable(row, u"prices_hidden"); };
    sale.tooltip = [cells, pencil = sale.pencil](const QJsonObject& row) {
        const QJsonObject& cell = cells->of(row);
        // The hint stays empty where there is no pencil. Where there is one, its wording depends
        // on whether stockMicros finds an amount in "sale_price": change the value if so, define
        // it if not.
        QString hint;
        if (pencil(row))
            hint = stockMicros(cell.value(u"_item").toObject().value(u"sale_price"))
                ? QStringLiteral("Clique para alterar o valor de venda")
                : QStringLiteral("Clique para definir o valor de venda");
        return stockTipLines(cell.value(u"_sale_tip").toString(), hint);
    };
    sale.headerTooltip = QStringLiteral(
        "Quanto o item é cobrado quando o paciente leva embora. No procedimento, quem manda no valor é a atividade, "
        "que já cobre medicação, seringa, agulha e o resto do material.");
    DataColumn actions = DataColumn::actionButtons(stockRowActions(cells));
    actions.key = QStringLiteral("actions");
    // Amounts keep their room when the page is narrow: an amount read in part reads wrong.
    DataColumn name = stockTextColumn(cells, QStringLiteral("name"), QStringLiteral("Item"), "_name").namingRows();
    // An item's photo, else the icon of its kind; a component or note row has none.
    name.avatar = stockOnCells(cells, [](const QJsonObject& row) -> std::optional<QString> {
        if (!stockRowIsItem(row))
            return std::nullopt;
        // An item without a photo returns an empty text, not nullopt: nullopt is kept for rows
        // that get no avatar, while the empty text leaves the place to avatarIcon below.
        return row.value(u"_item").toObject().value(u"photo_url").toString().trimmed();
    });
    name.avatarIcon = stockOnCells(cells, [](const QJsonObject& row) {
        if (!stockRowIsItem(row))
            return QString();
        return isStockKit(row.value(u"_item").toObject()) ? QStringLiteral("folder") : QStringLiteral("inventory_2");
    });
    name.withLines(2);
    // The list takes copies, so whatever is set on name, quantity, status, cost, sale and actions
    // has to be set before this point. Of the nine columns, the loop below centres indexes 1 to 7
    // and leaves the first and the last as they are.
    QList<DataColumn> columns { name,
        stockTextColumn(cells, QStringLiteral("category"), QStringLiteral("Categoria"), "_category").withWidth(150),
        stockTextColumn(cells, QStringLiteral("location"), QStringLiteral("Estoque"), "_location").withWidth(140),
        quantity,
        stockTextColumn(cells, QStringLiteral("min_quantity"), QStringLiteral("Mínimo"), "_minimum", "_minimum_tip")
            .withWidth(100),
        status.withWidth(200), cost, sale, actions.withWidth(136) };
    // Between the item and its actions every cell and title stands centred.
    for (qsizetype i = 1; i + 1 < columns.size(); ++i)
        columns[i].alignment = Qt::AlignCenter;
    return columns;
}

// The background of a row by why it stands out (stockTableRows' "_tint").
QColor stockRowTintColor(const QJsonObject& row)
{
    // Four names give a colour; another value, or a row without "_tint", gives an invalid QColor.
    // The theme's colours are read at each call and not stored, so rows follow a theme change the
    // next time their tint is asked for.
    const QString tint = row.value(u"_tint").toString();
    const auto faded = [](QColor color, double alpha) {
        color.setAlphaF(float(alpha));
        return color;
    };
    if (tint == u"pending")
        return faded(QColor(0xF5, 0x9E, 0x0B), 0.16);
    if (tint == u"highlight")
        return faded(appColors().sage600, 0.14);
    if (tint == u"kit")
        return faded(appColors().gold200, 0.25);
    if (tint == u"odd")
        return appColors().background;
    return {};
}

// The chips work with variant lists, the filters with sets. Duplicates fall away and the order is
// the set's own: "B", "A", "B" becomes {"A", "B"}.
std::set<QString> stockChosenSet(const QVariantList& values)
{
    std::set<QString> chosen;
    for (const QVariant& value : values)
        chosen.insert(value.toString());
    return chosen;
}

// The values come out in the set's sorted order, not in the order the user picked them.
QVariantList stockChosenList(const std::set<QString>& values)
{
    QVariantList list;
    for (const QString& value : values)
        list.append(value);
    return list;
}

// Only a count of exactly 1 takes the singular; 0 would read "0 insumos", but rebuildHeader leaves
// the count out of the subtitle when the total is 0.
QString stockItemWord(bool kits, qint64 count)
{
    if (kits)
        return count == 1 ? QStringLiteral("kit") : QStringLiteral("kits");
    return count == 1 ? QStringLiteral("insumo") : QStringLiteral("insumos");
}

} // namespace

// m_actions is handed *m_state, so m_state has to be initialised first. C++ initialises members in
// the order the class declares them, whatever order is written here, so the declarations must keep
// m_state ahead of m_actions.
StockScreen::StockScreen(const StockScreenInputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_state(new StockScreenState(inputs, this))
    , m_actions(new StockScreenActions(this, *m_state))
    , m_reportPending(inputs.openReport)
{
    setObjectName(QStringLiteral("stockScreen"));
    // Asked before the page is made, so the items travel and are decoded meanwhile; drawn once it is whole.
    m_state->load();
    // The widgets have to exist before changed is connected, because redraw uses them without null
    // checks. A change the state made before that connection is not lost: the redraw at the end of
    // the constructor reads the state as it then stands.
    build();
    connect(m_state, &StockScreenState::changed, this, &StockScreen::redraw);
    connect(
        m_state, &StockScreenState::loadFailed, this, [this](const QString& notice) { AppNotice::show(this, notice); });
    // When the unit scope changes, the references held so far, such as the categories and
    // locations behind the chips, are dropped before the new load starts. The list also goes back
    // to its beginning, since a page number of the old unit's list need not exist in the new
    // one's.
    new UnitScopeListener(this, [this] {
        m_state->forgetReferences();
        m_state->resetPageAndLoad();
    });
    // redraw does not write to the search field, so a search the state starts out with is put
    // there once, here.
    m_filterBar->searchField()->setText(m_state->filters().search);
    startTimers();
    redraw();
}

StockScreen::~StockScreen() = default;

void StockScreen::startTimers()
{
    AppClock& clock = readProvider(appClockProvider);
    // A highlight is taken off after three seconds. This is decided once, when the page is made,
    // so a page that starts without a highlight gets no such timer.
    if (m_state->highlightId())
        m_highlightTimer = clock.start(std::chrono::seconds(3), TimerRepeat::once, [this] {
            m_highlightTimer.reset();
            m_state->clearHighlight();
        });
    // The timer keeps running while the page is hidden or covered; autoRefreshTick decides at each
    // tick whether a load is due.
    m_refreshTimer = clock.start(std::chrono::seconds(30), TimerRepeat::periodic, [this] { autoRefreshTick(); });
}

// One of three reasons is enough: the page is not visible, the app is in the background, or at
// least one dialog is counted as open. The last keeps the rows from changing underneath a dialog
// the user is working in.
bool StockScreen::coveredOrHidden() const
{
    return !isVisible() || readProvider(appLifecycleProvider).inBackground()
        || readProvider(openDialogsObserverProvider).openCount() > 0;
}

// A skipped tick is not made up for. If a dialog closes 5 seconds after a tick it held back, the
// next automatic refresh comes 25 seconds later.
void StockScreen::autoRefreshTick()
{
    if (!coveredOrHidden())
        m_state->autoRefresh();
}

void StockScreen::build()
{
    m_scaffold = makeListPageScaffold(
        this, QStringLiteral("stockScaffold"), QStringLiteral("Estoque"), [this] { m_state->load(); });
    // The page opens loading: its content is first put in place for the answer, not for the data status the
    // scaffold starts in and leaves at once.
    m_scaffold->setStatus(PageStatus::loading);
    m_scaffold->setToolbar(buildToolbar());
    m_scaffold->setContent(buildBody());
}

QWidget* StockScreen::buildToolbar()
{
    auto* toolbar = new QWidget;
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_tabs = new AppTabBar({ AppTab { QStringLiteral("Insumos"), AppIconKind::inventory },
                               AppTab { QStringLiteral("Kits"), AppIconKind::folder } },
        toolbar);
    m_tabs->setObjectName(QStringLiteral("stockTabs"));
    // Index 1 means kits and any other index supplies. redraw maps the state back with the same
    // numbers, so the order of the two AppTab entries above has to stay as it is.
    connect(m_tabs, &AppTabBar::tabClicked, m_state,
        [this](int index) { m_state->setTab(index == 1 ? StockTab::kits : StockTab::supplies); });
    // Made without chips on purpose: redrawLocations reads an empty chip list as the sign of the
    // first fill and puts the chips in at once instead of queueing them.
    m_locations = new AppTabChipBar({}, toolbar);
    m_locations->setObjectName(QStringLiteral("stockLocationsBar"));
    row->addWidget(m_tabs);
    row->addWidget(m_locations, 1);
    return toolbar;
}

QWidget* StockScreen::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildKpis(body));
    column->addWidget(buildFilterBar(body));
    column->addWidget(buildRequestBar(body));
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(QStringLiteral("stockRefreshing"));
    // A range from 0 to 0 puts a QProgressBar in its busy state, which shows activity without a
    // percentage. redraw only has to show or hide it.
    m_progress->setRange(0, 0);
    m_progress->setFixedHeight(2);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    // Table, cards and no-match text sit in one widget so that dimItemsArea can fade them
    // together. All three have the same stretch, and showItemsLayout and redrawItemsArea keep just
    // one of them visible, which then gets the whole area.
    m_itemsArea = new QWidget(body);
    auto* items = new QVBoxLayout(m_itemsArea);
    items->setContentsMargins(0, 0, 0, 0);
    m_table = new DataTable(m_itemsArea);
    m_table->setObjectName(QStringLiteral("stockTable"));
    // The table holds a single page of the list, so sorting its rows locally would order that page
    // alone. A click on a title goes through sortRequested to the state instead.
    m_table->setServerSort(true);
    // Columns, row tint and card tests each keep their own copy of this shared pointer. showRows
    // therefore empties the cells in place; putting a new object into m_cells would leave all
    // these readers on the old one.
    m_table->setColumns(stockColumns(m_cells));
    m_table->model()->setRowTint(
        [cells = m_cells](const QJsonObject& row) { return stockRowTintColor(cells->of(row)); });
    connectTable();
    items->addWidget(m_table, 1);
    // buildCards takes over the model of m_table, so the table has to be made first.
    items->addWidget(buildCards(m_itemsArea), 1);
    items->addWidget(buildNoMatch(m_itemsArea), 1);
    column->addWidget(m_itemsArea, 1);
    m_footer = buildFooter(body);
    column->addWidget(m_footer);
    return body;
}

QWidget* StockScreen::buildKpis(QWidget* parent)
{
    // Each call appends to m_kpis, and redrawKpis addresses the cards by index 0 to 4. Moving,
    // adding or removing a card call below means renumbering there as well. m_state is the
    // receiver, so the connection ends with the state.
    const auto card = [this](const QString& label, AppIconKind icon, std::function<void()> tap) {
        auto* kpi = new KpiCard(label, QStringLiteral("0"), icon);
        kpi->setTappable(true);
        connect(kpi, &KpiCard::clicked, m_state, std::move(tap));
        m_kpis.append(kpi);
        return kpi;
    };
    // m_filterBar does not exist yet when this card is made, since buildBody makes the figures
    // first. That works because the lambda reads the member at the click, by which time the bar is
    // in place.
    card(QStringLiteral("Insumos"), AppIconKind::description, [this] {
        m_filterBar->clearSearch();
        m_state->clearAllFilters();
    });
    card(QStringLiteral("Críticos"), AppIconKind::errorOutline,
        [this] { m_state->toggleQuantityTag(QStringLiteral("critical")); });
    card(QStringLiteral("Vencendo (30 dias)"), AppIconKind::clock, [this] { m_state->toggleExpiringSoon(); });
    card(QStringLiteral("Vencidos"), AppIconKind::block,
        [this] { m_state->toggleExpiryTag(QStringLiteral("expired")); });
    card(QStringLiteral("Valor total"), AppIconKind::palette, [this] { m_actions->openReport(); });
    auto* row = new KpiRow(m_kpis, parent);
    row->setObjectName(QStringLiteral("stockKpis"));
    return row;
}

FilterBar* StockScreen::buildFilterBar(QWidget* parent)
{
    m_filterBar = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome ou código de barras"), parent);
    m_filterBar->setObjectName(QStringLiteral("stockFilterBar"));
    connect(m_filterBar, &FilterBar::searchRequested, m_state, &StockScreenState::applySearch);
    connect(m_filterBar, &FilterBar::submitted, m_state, &StockScreenState::applySearch);
    // The text in the field and the search in the state are separate, so both are cleared. This
    // signal drops the search alone; clearFiltersRequested below drops the other filters with it.
    connect(m_filterBar, &FilterBar::clearRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->applySearch(QString());
    });
    connect(m_filterBar, &FilterBar::clearFiltersRequested, this, [this] {
        m_filterBar->clearSearch();
        m_state->clearAllFilters();
    });
    m_categoryChip = new AppMultiChipSelect(QStringLiteral("Categoria"));
    m_categoryChip->setObjectName(QStringLiteral("stockCategoryChip"));
    m_categoryChip->setManage(AppSelectManage { [this] { m_actions->showSettings(StockSettingsTab::categories); },
        stockCanWrite(), QStringLiteral("Gerenciar categorias") });
    connect(m_categoryChip, &AppMultiChipSelect::selectionChanged, m_state,
        [this](const QVariantList& values) { m_state->setCategories(stockChosenSet(values)); });
    m_membershipChip = new AppChipSelect(QStringLiteral("Pertence a kit"));
    m_membershipChip->setObjectName(QStringLiteral("stockMembershipChip"));
    // The first option carries an invalid QVariant, which stands for no membership filter. The
    // slot below turns it into nullopt, and redrawFilters turns nullopt back into an invalid
    // QVariant, so the chip returns to this option when the filters are cleared.
    m_membershipChip->setOptions(labeledValueOptions({ { QVariant(), QStringLiteral("Todos os insumos") },
        { QStringLiteral("loose"), QStringLiteral("Apenas avulsos") },
        { QStringLiteral("in_kit"), QStringLiteral("Apenas em kit") } }));
    m_membershipChip->setLabelWhenEmpty(true);
    connect(m_membershipChip, &AppChipSelect::valueChanged, m_state, [this](const QVariant& value) {
        m_state->setKitMembership(value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt);
    });
    m_quantityChip = new StockTagFilterButton(QStringLiteral("Quantidade"));
    m_quantityChip->setObjectName(QStringLiteral("stockQuantityChip"));
    connect(m_quantityChip, &StockTagFilterButton::selectionChanged, m_state, &StockScreenState::setQuantityTags);
    m_expiryChip = new StockTagFilterButton(QStringLiteral("Vencimento"));
    m_expiryChip->setObjectName(QStringLiteral("stockExpiryChip"));
    connect(m_expiryChip, &StockTagFilterButton::selectionChanged, m_state, &StockScreenState::setExpiryTags);
    m_expiresChip = makeOutlinedButton(QStringLiteral("Vence até"));
    m_expiresChip->setObjectName(QStringLiteral("stockExpiresChip"));
    connect(m_expiresChip, &QPushButton::clicked, this, &StockScreen::pickExpiresBefore);
    // The date chip opens the picker, and this separate button takes the date away again.
    // redrawFilters shows it only while a date is set.
    m_expiresClear = new AppIconButton(AppIconKind::close, QStringLiteral("Limpar data"), nullptr, 16, 28);
    connect(m_expiresClear, &QAbstractButton::clicked, m_state, [this] { m_state->setExpiresBefore(std::nullopt); });
    // Made without a text: redrawFilters writes the number of days and shows the chip only while
    // expiringDays is set. A click therefore finds the filter on, and the toggle, the same one the
    // third figure card uses, takes it off.
    m_expiringChip = makeFilledButton(QString());
    m_expiringChip->setObjectName(QStringLiteral("stockExpiringChip"));
    connect(m_expiringChip, &QPushButton::clicked, m_state, &StockScreenState::toggleExpiringSoon);
    m_filterBar->setFilters({ m_categoryChip, m_membershipChip, m_quantityChip, m_expiryChip, m_expiresChip,
        m_expiresClear, m_expiringChip });
    m_filterBar->setClearFiltersEnabled(true);
    return m_filterBar;
}

// Makes the parts only. redrawItemsArea chooses the text, and shows the button when the other tab
// has something to offer.
QWidget* StockScreen::buildNoMatch(QWidget* parent)
{
    m_noMatch = new QWidget(parent);
    auto* column = new QVBoxLayout(m_noMatch);
    column->addStretch(1);
    m_noMatchText = new QLabel(m_noMatch);
    m_noMatchText->setObjectName(QStringLiteral("stockNoMatch"));
    m_noMatchText->setTextFormat(Qt::PlainText);
    m_noMatchText->setAlignment(Qt::AlignCenter);
    m_noMatchText->setWordWrap(true);
    m_otherTabButton = makeOutlinedButton(QString(), m_noMatch);
    m_otherTabButton->setObjectName(QStringLiteral("estoque-ver-na-outra-aba"));
    connect(m_otherTabButton, &QPushButton::clicked, m_state, [this] { m_state->showSearchInOtherTab(); });
    column->addWidget(m_noMatchText);
    column->addWidget(m_otherTabButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_noMatch;
}

QWidget* StockScreen::buildRequestBar(QWidget* parent)
{
    m_requestBar = new QWidget(parent);
    m_requestBar->setObjectName(QStringLiteral("stockRequestBar"));
    auto* row = new QHBoxLayout(m_requestBar);
    row->setContentsMargins(0, 0, 0, 0);
    m_requestText = new QLabel(m_requestBar);
    m_requestText->setWordWrap(true);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), m_requestBar);
    m_requestSubmit = makeFilledButton(QStringLiteral("Marcar como solicitado"), m_requestBar);
    row->addWidget(m_requestText, 1);
    row->addWidget(cancel);
    row->addWidget(m_requestSubmit);
    connect(cancel, &QPushButton::clicked, m_state, [this] { m_state->requests().clear(); });
    // The same slot may be reached by quick repeated clicks, so redrawRequestBar disables this
    // button while a request is being sent.
    connect(m_requestSubmit, &QPushButton::clicked, m_actions, &StockScreenActions::submitRequested);
    return m_requestBar;
}

void StockScreen::redrawRequestBar()
{
    // The mode alone is not enough: a user who loses the right while marking loses the bar at the
    // next redraw. Clicks on rows test the same pair, so marking and bar go together.
    const bool shown = m_state->requests().isOn() && stockCanMarkRequested();
    m_requestBar->setVisible(shown);
    // With nothing marked the bar explains what to do; one mark reads "1 item marcado" and three
    // read "3 itens marcados".
    const size_t count = m_state->requests().selection().size();
    m_requestText->setText(count == 0
            ? QStringLiteral("Marque os itens que você já pediu. Dá para buscar e filtrar sem perder o que já marcou.")
            : QStringLiteral("%1 %2").arg(count).arg(
                count == 1 ? QStringLiteral("item marcado") : QStringLiteral("itens marcados")));
    m_requestSubmit->setEnabled(count > 0 && !m_state->requests().isSending());
}

QWidget* StockScreen::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("stockPageFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_rangeLabel = new QLabel(footer);
    m_pageLabel = new QLabel(footer);
    m_pageLabel->setObjectName(QStringLiteral("stockPageLabel"));
    m_previous = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Página anterior"), footer);
    m_next = new AppIconButton(AppIconKind::chevronRight, QStringLiteral("Próxima página"), footer);
    row->addWidget(m_rangeLabel);
    row->addStretch(1);
    row->addWidget(m_previous);
    row->addWidget(m_pageLabel);
    row->addWidget(m_next);
    // Neither button checks the range itself. redrawItemsArea disables "previous" on page 1 and
    // "next" on the last page, which keeps page - 1 and page + 1 within the list.
    connect(m_previous, &QAbstractButton::clicked, m_state, [this] { m_state->goToPage(m_state->filters().page - 1); });
    connect(m_next, &QAbstractButton::clicked, m_state, [this] { m_state->goToPage(m_state->filters().page + 1); });
    return footer;
}

void StockScreen::connectTable()
{
    // The order the table asks for is left out. applySort gets the key alone, so the direction is
    // up to the state.
    connect(m_table, &DataTable::sortRequested, m_state, [this](const QString& key, Qt::SortOrder) {
        if (stockSortKeys.contains(key))
            m_state->applySort(key);
    });
    connect(m_table, &DataTable::rowActivated, this, [this](const QJsonObject& record) {
        // A copy, not a reference: a toggle below can end in a redraw, and showRows then empties
        // m_cells, which could leave a reference into them dangling. A QJsonObject shares its
        // data, so the copy costs little.
        const QJsonObject row = m_cells->of(record);
        const QJsonObject item = row.value(u"_item").toObject();
        // The order of the branches is the rule. While items are being marked as requested, a
        // click on an item, kit or not, only marks it. Otherwise a kit unfolds and a supply opens.
        // A component row is no item, so even during marking it reaches the last branch and opens
        // its supply; a note has no "_item" and does nothing.
        if (stockRowIsItem(row) && m_state->requests().isOn() && stockCanMarkRequested())
            m_state->requests().toggle(row.value(u"id").toString());
        else if (stockRowIsItem(row) && isStockKit(item))
            m_state->kits().toggle(row.value(u"id").toString());
        else if (stockRowOpens(row))
            m_actions->openItem(item);
    });
    connect(m_table, &DataTable::actionTriggered, this, &StockScreen::rowAction);
    connect(m_table, &DataTable::cellEditRequested, this,
        [this](const QJsonObject& record, const QString& key, const QRect&) {
            const QJsonObject row = m_cells->of(record);
            const QJsonObject item = row.value(u"_item").toObject();
            // Components, notes and items pending deletion have no editable cells, whatever the
            // column.
            if (!stockRowIsItem(row) || stockRowPending(row))
                return;
            // A click on the status cell does something only for an item that carries a
            // "requested_at" text, that is, one already marked. For the two amounts, the branches
            // below test the item's own hidden flags; the user's rights to them are applied in
            // redraw through setEditableColumns.
            if (key == u"status" && item.value(u"requested_at").isString() && stockCanMarkRequested())
                m_actions->unmarkRequested(item);
            else if (key == u"unit_cost" && !item.value(u"costs_hidden").toBool())
                m_actions->editCost(item);
            else if (key == u"sale_price" && !item.value(u"prices_hidden").toBool())
                m_actions->editSalePrice(item);
        });
}

// Serves the table's buttons and the cards' alike. "view" and "decide" have no branch of their own
// and reach the last one, which opens the item. "fold" comes from the actions buildCards adds. On
// a component row "_item" is the supply itself, so "move" adjusts that supply and not the kit.
void StockScreen::rowAction(const QJsonObject& record, const QString& key)
{
    const QJsonObject row = m_cells->of(record);
    const QJsonObject item = row.value(u"_item").toObject();
    if (key == u"delete")
        m_actions->confirmDelete(item);
    else if (key == u"move")
        m_actions->moveItem(item);
    else if (key == u"fold")
        m_state->kits().toggle(row.value(u"id").toString());
    else if (key == u"edit_cost" && stockRowIsItem(row) && !stockRowPending(row))
        m_actions->editCost(item);
    else if (key == u"edit_sale" && stockRowIsItem(row) && !stockRowPending(row))
        m_actions->editSalePrice(item);
    else if (stockRowOpens(row))
        m_actions->openItem(item);
}

// The narrow layout: the table's own rows painted as cards, so both show the same page.
QListView* StockScreen::buildCards(QWidget* parent)
{
    QList<RecordAction> actions = stockRowActions(m_cells);
    // Kits and the folded state are tested through the completed row, because the delegate hands
    // over the model's light record. The second test asks the state at each call, so the button
    // follows a kit as it unfolds.
    const auto kitRow = stockOnCells(m_cells,
        [](const QJsonObject& row) { return stockRowIsItem(row) && isStockKit(row.value(u"_item").toObject()); });
    StockScreenState* state = m_state;
    const auto unfolded = stockOnCells(
        m_cells, [state](const QJsonObject& row) { return state->kits().isExpanded(row.value(u"id").toString()); });
    // A kit unfolds from its card; clicking the card opens it, as on a phone.
    actions.prepend(
        RecordAction { QStringLiteral("fold"), QStringLiteral("expand_less"), QStringLiteral("Ocultar composição"),
            false, [kitRow, unfolded](const QJsonObject& row) { return kitRow(row) && unfolded(row); } });
    // The two "fold" entries have opposite tests: a kit matches exactly one of them, another row
    // neither. Both are put at the front, so folding comes before the actions shared with the
    // table.
    actions.prepend(
        RecordAction { QStringLiteral("fold"), QStringLiteral("expand_more"), QStringLiteral("Ver composição"), false,
            [kitRow, unfolded](const QJsonObject& row) { return kitRow(row) && !unfolded(row); } });
    m_cards = new QListView(parent);
    m_cards->setObjectName(QStringLiteral("stockCards"));
    // With one model for both views there is nothing to copy when the layout changes, and a row
    // number found in the table's model is valid for the cards, which showRows uses to scroll.
    m_cards->setModel(m_table->model());
    m_cards->setMouseTracking(true);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setFrameShape(QFrame::NoFrame);
    // Tells the view that all cards have the same size, so it need not measure each one. Cards
    // whose height depends on their content would be laid out wrongly with this set.
    m_cards->setUniformItemSizes(true);
    m_cardDelegate = new RecordCardDelegate(stockItemCardContent(m_cells, actions), m_cards);
    m_cardDelegate->setPillClickable(false);
    m_cards->setItemDelegate(m_cardDelegate);
    // Both signals pass a model index, and the record behind it is the light one. cardActivated
    // and rowAction look up the completed row themselves.
    connect(m_cardDelegate, &RecordCardDelegate::cardActivated, this,
        [this](const QModelIndex& index) { cardActivated(index.data(JsonRecordModel::RecordRole).toJsonObject()); });
    connect(m_cardDelegate, &RecordCardDelegate::actionTriggered, this,
        [this](const QModelIndex& index, const QString& key) {
            rowAction(index.data(JsonRecordModel::RecordRole).toJsonObject(), key);
        });
    // Hidden until showItemsLayout decides by width and rows which of the two views is shown.
    m_cards->hide();
    return m_cards;
}

// A card opens its item, a kit included; a component's or a note's card does nothing by itself.
void StockScreen::cardActivated(const QJsonObject& record)
{
    const QJsonObject row = m_cells->of(record);
    if (!stockRowIsItem(row))
        return;
    // Marking comes first here too, as in the table, but otherwise a kit opens instead of
    // unfolding; its composition is reached through the "fold" action.
    if (m_state->requests().isOn() && stockCanMarkRequested())
        m_state->requests().toggle(row.value(u"id").toString());
    else
        m_actions->openItem(row.value(u"_item").toObject());
}

// A width equal to the limit already counts as wide.
bool StockScreen::compact() const { return width() < AppBreakpoints::compactBelow; }

void StockScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Acts only when the resize crosses the limit. From 10 above it to 1 below, the views are
    // swapped; from 10 above to 5 above, nothing happens, which keeps dragging the window's edge
    // cheap.
    if ((event->oldSize().width() < AppBreakpoints::compactBelow) != compact())
        showItemsLayout();
}

// Without rows both views are hidden, which leaves the area to the no-match text. At other times
// the width picks exactly one.
void StockScreen::showItemsLayout()
{
    const bool rows = !m_state->items().isEmpty();
    m_table->setVisible(rows && !compact());
    m_cards->setVisible(rows && compact());
}

void StockScreen::redraw()
{
    m_tabs->setCurrentIndex(m_state->filters().kitsTab() ? 1 : 0);
    // Has to come before the rest: its first call makes m_refresh, which is used further down
    // without a null check. That call cannot return early, because the stored key starts empty and
    // the new one contains at least a slash.
    rebuildHeader();
    // "/estoque?relatorio" opens the report once the first load ended, failed or not: a failed page still
    // leaves the report to be asked for.
    if (m_reportPending && !m_state->isLoading()) {
        // Cleared before the call, so a later redraw does not open the report again. The call is
        // queued so that the report opens after this redraw has finished and not in the middle of
        // it.
        m_reportPending = false;
        QMetaObject::invokeMethod(m_actions, &StockScreenActions::openReport, Qt::QueuedConnection);
    }
    redrawLocations();
    redrawKpis();
    redrawFilters();
    redrawItemsArea();
    m_progress->setVisible(m_state->isRefreshing());
    dimItemsArea(m_state->isRefreshing());
    redrawRequestBar();
    // Worked out at each redraw, so a change of rights takes effect with the next one. The names
    // have to equal the column keys in stockColumns and those tested in connectTable.
    QStringList editable;
    if (stockCanMarkRequested())
        editable.append(QStringLiteral("status"));
    if (stockCanEditCost())
        editable.append(QStringLiteral("unit_cost"));
    if (stockCanWrite())
        editable.append(QStringLiteral("sale_price"));
    m_table->setEditableColumns(editable);
    m_refresh->setEnabled(!m_state->isLoading() && !m_state->isRefreshing());
    // Shown once its parts hold the new answer, rather than shown and then changed part by part.
    const bool data = !m_state->items().isEmpty() || m_state->filters().hasActiveFilters();
    // Loading comes first. After that, rows or active filters mean data: a search that finds
    // nothing keeps the filter bar on the page with the no-match text, so the user can undo it.
    // Only a list that is empty without filters gets the empty state.
    const PageStatus status = m_state->isLoading() ? PageStatus::loading : data ? PageStatus::data : PageStatus::empty;
    // Made when it shows: the scaffold lays its body out anew for each empty state it is handed.
    if (status == PageStatus::empty)
        rebuildEmptyState();
    m_scaffold->setStatus(status);
    // The rows, the figures and the header move the page's parts together. Laid out now, the frame already
    // asked for (a spinner's) draws them where they end up, rather than drawing once more after the next pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The presence of the effect is itself the record of being dimmed. redraw calls this each time,
// and repeated calls during one refresh return early instead of starting the fade again.
void StockScreen::dimItemsArea(bool dim)
{
    // The rows (or cards, or the no-match text) stay readable but fade while newer ones are on their way.
    if (dim == bool(m_itemsArea->graphicsEffect()))
        return;
    if (!dim) {
        // Qt deletes the installed effect here, and the animation is its child, so a fade still
        // running ends with it. Nothing else keeps a pointer to either.
        m_itemsArea->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(m_itemsArea);
    m_itemsArea->setGraphicsEffect(effect);
    // With reduced motion the area goes straight to the 0.55 the animation would end at.
    if (motionReduced()) {
        effect->setOpacity(0.55);
        return;
    }
    // The effect is the parent, so the animation cannot outlive what it animates; left alone, it
    // deletes itself when it stops.
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(150);
    fade->setStartValue(1.0);
    fade->setEndValue(0.55);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void StockScreen::rebuildHeader()
{
    const qint64 total = m_state->total();
    // A total of 0 gives the subtitle without a count. With 12 supplies the text passed in is "12
    // insumos", with one kit "1 kit".
    const QString subtitle = total == 0
        ? unitScopePageSubtitle()
        : unitScopePageSubtitle(QString::number(total) + u' ' + stockItemWord(m_state->filters().kitsTab(), total));
    // static_cast checks nothing at run time, so this line relies on the scaffold's header being a
    // PageHeader. A scaffold made with another header type would need a change here.
    auto* header = static_cast<PageHeader*>(m_scaffold->header());
    // The header lays itself out anew for each subtitle it is given.
    if (subtitle != m_shownSubtitle) {
        m_shownSubtitle = subtitle;
        header->setSubtitle(subtitle);
    }
    // The two rights as a text, such as "1/0" for a user who may create but not mark items as
    // requested. The buttons are made anew only when it changes; otherwise the existing ones stay,
    // and a click in progress is not cut short by a redraw.
    const QString key = QStringLiteral("%1/%2").arg(m_actions->canCreate()).arg(stockCanMarkRequested());
    if (key == m_shownHeaderKey)
        return;
    m_shownHeaderKey = key;
    QList<QWidget*> actions;
    auto* newItem = new AppCreateButton(QStringLiteral("Novo item"), AppIconKind::add);
    connect(newItem, &AppCreateButton::clicked, m_actions, [this] { m_actions->openItemForm(false); });
    auto* newKit = new AppCreateButton(QStringLiteral("Novo kit"), AppIconKind::folder, AppCreateButtonStyle::accent);
    connect(newKit, &AppCreateButton::clicked, m_actions, [this] { m_actions->openItemForm(true); });
    actions << newItem << newKit;
    auto* templates
        = new AppCreateButton(QStringLiteral("Modelos de uso"), AppIconKind::checklist, AppCreateButtonStyle::tonal);
    templates->setObjectName(QStringLiteral("estoque-modelos-de-uso"));
    connect(templates, &AppCreateButton::clicked, this,
        [this] { whileAlive(this, StockTemplatesDialog::show(this), [] {}); });
    actions.append(templates);
    // The button is left out, not disabled, for users without the right, which is why the right is
    // part of the key above. It switches the marking mode on and off, and redrawRequestBar shows
    // the result.
    if (stockCanMarkRequested()) {
        auto* ordered = new AppCreateButton(
            QStringLiteral("Pedido feito"), AppIconKind::shoppingCart, AppCreateButtonStyle::tonal);
        connect(ordered, &AppCreateButton::clicked, m_state,
            [this] { m_state->requests().setOn(!m_state->requests().isOn()); });
        actions.append(ordered);
    }
    auto* import = new AppCreateButton(
        QStringLiteral("Davidadudo por IA"), AppIconKind::autoAwesome, AppCreateButtonStyle::tonal);
    import->setObjectName(QStringLiteral("stockAiImport"));
    connect(import, &AppCreateButton::clicked, this, &StockScreen::importInvoice);
    actions.append(import);
    auto* assistant
        = new AppCreateButton(QStringLiteral("Revezazu DE"), AppIconKind::insights, AppCreateButtonStyle::tonal);
    assistant->setObjectName(QStringLiteral("stockAssistant"));
    connect(assistant, &AppCreateButton::clicked, this, [this] { whileAlive(this, StockAiDialog::show(this), [] {}); });
    actions.append(assistant);
    auto* reports
        = new AppCreateButton(QStringLiteral("Relatórios"), AppIconKind::trendingUp, AppCreateButtonStyle::report);
    reports->setObjectName(QStringLiteral("stockReports"));
    connect(reports, &AppCreateButton::clicked, m_actions, &StockScreenActions::openReport);
    actions.append(reports);
    auto* settings = new AppIconButton(AppIconKind::settings, QStringLiteral("Configurações"));
    settings->setObjectName(QStringLiteral("stockSettings"));
    connect(
        settings, &AppIconButton::clicked, m_actions, [this] { m_actions->showSettings(StockSettingsTab::locations); });
    actions.append(settings);
    // Each rebuild of the buttons gives m_refresh a new one, so other code should read the member
    // when it needs it and not keep a copy of the pointer.
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("stockRefresh"));
    connect(m_refresh, &AppIconButton::clicked, m_state, [this] { m_state->load(); });
    actions.append(m_refresh);
    header->setActions(actions);
}

void StockScreen::importInvoice()
{
    const auto& references = m_state->references();
    StockAiImportInputs inputs { references.categories, references.locations, references.physicalLocations,
        references.units };
    whileAlive(this, StockAiImportDialog::show(this, std::move(inputs)), [this](std::optional<int> posted) {
        // No value, or a count of 0, means nothing was posted, so there is neither a notice nor a
        // reload. One posted item reads "1 item da nota lançado.", three read "3 itens da nota
        // lançados."
        if (!posted || *posted <= 0)
            return;
        AppNotice::success(this,
            QStringLiteral("%1 %2.").arg(*posted).arg(
                *posted == 1 ? QStringLiteral("item da nota lançado") : QStringLiteral("itens da nota lançados")));
        // The rows, figures and footer on the page still come from the answer before the import,
        // so the list is asked for again.
        m_state->load();
    });
}

void StockScreen::rebuildEmptyState()
{
    const bool kits = m_state->filters().kitsTab();
    // Only the tab decides what the empty state says, so it serves as the key. Repeated redraws of
    // an empty list keep the widget already handed over, and a switch between two empty tabs makes
    // a new one.
    const QString key = kits ? QStringLiteral("kits") : QStringLiteral("supplies");
    if (key == m_shownEmptyKey)
        return;
    m_shownEmptyKey = key;
    auto* empty = kits ? new EmptyState(QStringLiteral("Nenhum kit cadastrado"),
                      QStringLiteral("Cadastre kits para agrupar insumos usados em procedimentos."))
                       : new EmptyState(QStringLiteral("Nenhum item no estoque"),
                           QStringLiteral("Cadastre itens para controlar seu estoque."));
    auto* create
        = new AppCreateButton(kits ? QStringLiteral("Novo kit") : QStringLiteral("Novo item"), AppIconKind::add);
    // The tab is captured by value: the button makes the kind its own label names, whichever tab
    // is current at the click.
    connect(create, &AppCreateButton::clicked, m_actions, [this, kits] { m_actions->openItemForm(kits); });
    empty->setIconName(appIconName(kits ? AppIconKind::folder : AppIconKind::inventory));
    empty->setAction(create);
    m_scaffold->setEmptyState(empty);
}

void StockScreen::redrawLocations()
{
    const JsonList& locations = m_state->references().locations;
    // The key holds both the chosen ids and the stocks themselves. With id 2 chosen out of 1
    // "Central" and 2 "Sala" it reads "2/1Central;2Sala;", so a choice, a new name or another list
    // each lead to new chips, while a redraw that changes none of them stops here.
    QString key;
    for (const QString& id : m_state->filters().locationIds)
        key += id + u'/';
    for (const QJsonObject& location : locations)
        key += location.value(u"id").toVariant().toString() + location.value(u"name").toString() + u';';
    if (key == m_shownLocationsKey)
        return;
    m_shownLocationsKey = key;
    m_locations->setVisible(locations.size() > 1);
    // A single stock needs no chips: the bar is hidden, and filled for the stocks it shows with.
    if (locations.size() <= 1)
        return;
    QList<AppTabChipItem> chips { AppTabChipItem { QStringLiteral("Todos"), m_state->filters().locationIds.empty(),
        [this] { m_state->clearLocations(); }, AppIconKind::warehouse } };
    for (const QJsonObject& location : locations) {
        // Going through QVariant gives the same text for an id sent as the number 7 and one sent
        // as "7"; toString on the JSON value alone would give an empty text for the number.
        const QString id = location.value(u"id").toVariant().toString();
        chips.append(AppTabChipItem { location.value(u"name").toString(), m_state->filters().locationIds.contains(id),
            [this, id] { m_state->toggleLocation(id); } });
    }
    // The chips call back into the state, which rebuilds them: the new items go in after this event. The first
    // ones go in at once (no chip is calling), so the page's first frame with its stocks has the bar's height.
    if (m_locations->chips().isEmpty()) {
        m_locations->setItems(chips);
        // The bar's new height climbs one level of layouts per flush: asked at every level now, the page's flush
        // settles them all before the frame.
        for (QWidget* level = m_locations; level && level != this; level = level->parentWidget())
            level->updateGeometry();
        return;
    }
    // The chips and the bar are captured by value, because this function has returned by the time
    // the call runs. The bar is also the receiver, so Qt drops the call if the bar is destroyed
    // first.
    QMetaObject::invokeMethod(
        m_locations, [bar = m_locations, chips] { bar->setItems(chips); }, Qt::QueuedConnection);
}

void StockScreen::redrawKpis()
{
    // There is no page before the first answer. The summary is then an empty object, and reading
    // its missing keys gives the zeros shown meanwhile.
    const std::optional<StockPageAnswer>& page = m_state->page().value();
    const QJsonObject summary = page ? page->summary : QJsonObject();
    const bool kits = m_state->filters().kitsTab();
    m_kpis[0]->setLabel(kits ? QStringLiteral("Kits") : QStringLiteral("Insumos"));
    // Without "total_items" the figure falls back on the number of items at hand, which is what
    // the current page holds and may be less than the whole list.
    m_kpis[0]->setValue(QString::number(
        summary.contains(u"total_items") ? summary.value(u"total_items").toInteger() : m_state->items().size()));
    // The low stock count is a field of the page answer itself, unlike the other figures, which
    // are read from its summary.
    m_kpis[1]->setValue(QString::number(page ? page->lowStockCount : 0));
    m_kpis[2]->setValue(QString::number(summary.value(u"expiring_count").toInteger(0)));
    m_kpis[3]->setValue(QString::number(summary.value(u"expired_count").toInteger(0)));
    m_kpis[4]->setValue(formatStockCurrency(summary.value(u"total_value"), summary.value(u"costs_hidden").toBool()));
    // Set at each redraw, so a theme chosen since then gives its own reds and golds.
    const AppColorsExt& colors = appColors();
    const KpiCard::Look alert { colors.danger, withOpacity(colors.danger, 0.12), {}, {} };
    const KpiCard::Look gold { colors.gold600, colors.gold50, {}, {} };
    // Indexes follow the order of the card calls in buildKpis: 1 and 3 are critical and expired,
    // in red; 2 and 4 are expiring and total value, in gold. Index 0 keeps its default look.
    m_kpis[1]->setLook(alert);
    m_kpis[2]->setLook(gold);
    m_kpis[3]->setLook(alert);
    m_kpis[4]->setLook(gold);
}

// Writes the state back into the controls, so a filter changed elsewhere, by a figure card or by
// clearing everything, shows in its chip as well. The search field is not among them.
void StockScreen::redrawFilters()
{
    const StockScreenFilters& filters = m_state->filters();
    QList<AppSelectOption> categories;
    // A category's name is both label and value, so the category filter holds names, not ids.
    for (const QJsonObject& category : m_state->references().categories)
        categories.append(labeledValueOption(category.value(u"name").toString(), category.value(u"name").toString()));
    m_categoryChip->setOptions(categories);
    m_categoryChip->setSelectedValues(stockChosenList(filters.categories));
    // Belonging to a kit is a question about supplies, so the chip is hidden on the kits tab.
    m_membershipChip->setVisible(!filters.kitsTab());
    m_membershipChip->setValue(filters.kitMembership ? QVariant(*filters.kitMembership) : QVariant());
    m_quantityChip->setOptions(m_state->tagOptions().quantity);
    m_quantityChip->setSelected(filters.quantityTags);
    m_expiryChip->setOptions(m_state->tagOptions().expiry);
    m_expiryChip->setSelected(filters.expiryTags);
    m_expiresChip->setText(filters.expiresBefore
            ? QStringLiteral("Vence até ") + filters.expiresBefore->toString(QStringLiteral("dd/MM/yyyy"))
            : QStringLiteral("Vence até"));
    m_expiresClear->setVisible(filters.expiresBefore.has_value());
    m_expiringChip->setVisible(filters.expiringDays.has_value());
    // The text is set even while the chip is hidden, and the 0 stands in only then. With 30 days
    // set it reads "Vencendo em 30 dias ✕".
    m_expiringChip->setText(QStringLiteral("Vencendo em %1 dias ✕").arg(filters.expiringDays.value_or(0)));
    m_filterBar->setHasActiveFilters(filters.hasActiveFilters());
}

void StockScreen::showRows()
{
    JsonList rows = stockTableRows(*m_state);
    StockRowCellsInputs inputs = stockRowCellsInputs(*m_state);
    // Both parts are compared, because a cell's text can change through the inputs while the rows
    // stay equal. When neither has changed, a periodic refresh leaves the table untouched.
    if (rows == m_shownRows && inputs == m_shownCellsInputs)
        return;
    // rows is copied here and moved into the table three steps later; the copy has to come first,
    // as a moved-from list could no longer be compared at the next redraw.
    m_shownRows = rows;
    m_shownCellsInputs = std::move(inputs);
    // Emptied before the table gets its new records. Setting them makes the views read cells, and
    // they would otherwise find rows completed from the previous answer.
    m_cells->clear();
    m_table->setRecordsKeepingCurrent(std::move(rows));
    if (const std::optional<QString>& highlight = m_state->highlightId())
        m_table->selectIds({ *highlight });
    // The cards allow no selection, so a highlighted row is brought into view there instead.
    // rowOfId gives no value when the row is not on this page, and the cards then stay where they
    // are.
    if (const std::optional<int> row
        = m_state->highlightId() ? m_table->model()->rowOfId(*m_state->highlightId()) : std::nullopt)
        m_cards->scrollTo(m_table->model()->index(*row, 0));
}

void StockScreen::redrawItemsArea()
{
    // The rows go in before a view is made visible, so the table or the cards appear with the new
    // content.
    showRows();
    const bool empty = m_state->items().isEmpty();
    showItemsLayout();
    m_noMatch->setVisible(empty);
    // The count for the other tab picks the text: below 1 the general sentence is used, without a
    // button. With 2 matches on the other side, the kits tab reads "Nenhum kit com esse nome, mas
    // há 2 em Insumos." and the button leads there.
    const qint64 others = m_state->otherTabCount();
    const bool kits = m_state->filters().kitsTab();
    if (others < 1)
        m_noMatchText->setText(QStringLiteral("Nenhum item corresponde aos filtros"));
    else if (kits)
        m_noMatchText->setText(QStringLiteral("Nenhum kit com esse nome, mas há %1 em Insumos.").arg(others));
    else
        m_noMatchText->setText(
            QStringLiteral("Nenhum insumo com esse nome, mas há %1 em Kits (itens com unidade kit ficam lá).")
                .arg(others));
    m_otherTabButton->setVisible(others >= 1);
    m_otherTabButton->setText(kits ? QStringLiteral("Ver em Insumos") : QStringLiteral("Ver em Kits"));
    const int page = m_state->filters().page;
    const int last = m_state->lastPage();
    const qint64 total = m_state->total();
    // A list that fits on one page needs no footer, and this also hides the range text, which
    // would start at 1 for an empty list.
    m_footer->setVisible(last > 1);
    // If pageSize were 20, page 3 of 45 items would give (3 - 1) * 20 + 1 = 41 and min(60, 45) =
    // 45, so "Mostrando 41–45 de 45". The conversion to qint64 comes before the multiplication, so
    // the product is not computed in int.
    m_rangeLabel->setText(QStringLiteral("Mostrando %1–%2 de %3")
                              .arg(qint64(page - 1) * StockScreenFilters::pageSize + 1)
                              .arg(std::min<qint64>(qint64(page) * StockScreenFilters::pageSize, total))
                              .arg(total));
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(page).arg(last));
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < last);
}

// Opens on the date already chosen, else 30 days from today: 10 January gives 9 February. Today
// comes from the clinic's clock. The picker's range begins 365 days back, so dates already past
// can be chosen too.
void StockScreen::pickExpiresBefore()
{
    const QDate today = readProvider(clinicClockProvider).today();
    const QDate initial = m_state->filters().expiresBefore.value_or(today.addDays(30));
    whileAlive(this,
        showAppDatePicker(this, today.addDays(-365), initial, today.addDays(3650), QStringLiteral("Vence até")),
        [this](std::optional<QDate> date) {
            // No date means the picker was left without a choice, and the filter stays as it was;
            // taking a date away is the job of m_expiresClear.
            if (date)
                m_state->setExpiresBefore(*date);
        });
}

} // namespace oravela

#include "moc_stock_screen.cpp"
