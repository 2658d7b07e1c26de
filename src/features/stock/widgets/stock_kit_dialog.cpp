/*
 * Shows a kit in a window with two tabs, its composition grouped by assembled set and its movement
 * history, and runs the actions offered there. The data flows one way: load fetches, loaded stores
 * the answer in the members, and redraw rebuilds the header and the composition from those
 * members. The actions do not patch the screen; they write or open another window and then load
 * again. Loads may overlap, so each carries a ticket and an outdated answer is dropped. Editing,
 * duplicating and opening items are left to callbacks supplied by the caller.
 */
#include "features/stock/widgets/stock_kit_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_kit_view.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_pending_deletion_banner.h"
#include "features/stock/widgets/stock_kit_component_tile.h"
#include "features/stock/widgets/stock_kit_composition_dialog.h"
#include "features/stock/widgets/stock_lot_edit_dialog.h"
#include "features/stock/widgets/stock_view_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gives a field's text without outer spaces, or the fallback when it is missing, not a string or
// blank: "  " gives "—".
QString kitTrimmedOr(const QJsonObject& item, QStringView key, const QString& fallback = QStringLiteral("—"))
{
    const QString text = item.value(key).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

// Awaits a task whose failure must not fail the whole load, giving the fallback instead. The error
// is dropped without a notice, so it suits only data that the window can do without.
template <typename T> QCoro::Task<T> kitAnswerOr(QCoro::Task<T> task, T fallback)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return fallback;
    }
}

// Reads everything the window shows. The tasks are all created before the first co_await, and
// QCoro starts a task at once, so the requests run side by side. An error in the components, the
// item or the lots leaves through the matching co_await and fails the load as a whole.
QCoro::Task<StockKitDialog::Load> fetchStockKit(QString kitId, bool withItems)
{
    const StockApi& api = readProvider(stockApiProvider);
    QCoro::Task<JsonList> components = api.getStockKitComponents(kitId);
    QCoro::Task<QJsonObject> item = api.getStockItem(kitId);
    // Sets that cannot be read fail the load: shown as none they would read as a kit never assembled.
    QCoro::Task<JsonList> lots = api.getStockLots(kitId);
    std::optional<QCoro::Task<JsonList>> items;
    // The full item list only serves as the choices of the composition dialog, so its failure
    // becomes an empty list.
    if (withItems)
        items.emplace(kitAnswerOr(api.getAllStockItems(false), JsonList()));
    StockKitDialog::Load answer;
    auto awaitedLots = co_await std::move(lots);
    answer.lots = std::move(awaitedLots);
    if (items) {
        JsonList all = co_await std::move(*items);
        // An empty list leaves allItems unset, so the caller keeps what it had and asks again on
        // the next load if it had none.
        if (!all.isEmpty())
            answer.allItems = std::move(all);
    }
    auto awaitedComponents = co_await std::move(components);
    answer.components = std::move(awaitedComponents);
    auto awaitedItem = co_await std::move(item);
    answer.item = std::move(awaitedItem);
    co_return answer;
}

// Holds the action and the record in its own frame until the work ends. If the action is a
// coroutine lambda, its captures live inside the function object, which therefore must not go away
// while the task is suspended.
QCoro::Task<> runKitAction(std::function<QCoro::Task<>(QJsonObject)> action, QJsonObject record)
{
    QCoro::Task<> run = action(std::move(record));
    co_await std::move(run);
}

} // namespace

// Starts from the record the caller already had, so the title and the header facts can be drawn
// before the first answer arrives. m_item is initialised from m_inputs, so m_inputs has to come
// first among the members.
StockKitDialog::StockKitDialog(QWidget* context, StockKitDialogInputs inputs)
    : AppFormDialog(context, inputs.item.value(u"name").toString(),
        FormDialogSizing { .baseWidth = 1000, .cap = 1320, .heightFraction = 0.92 })
    , m_inputs(std::move(inputs))
    , m_item(m_inputs.item)
{
    setObjectName(QStringLiteral("stockKitDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The header and the composition each get a layout that redraw can empty, while the tabs and
    // pages around them are built only here.
    auto* header = new QWidget;
    m_header = new QVBoxLayout(header);
    m_header->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    column->addWidget(new DividerLine);
    // Created without entries; showTab fills them in.
    m_tabs = new AppSegmentedBar({});
    m_tabs->setObjectName(QStringLiteral("stockKitTabs"));
    column->addWidget(m_tabs, 0, Qt::AlignLeft);
    m_pages = new QStackedWidget;
    m_compositionTab = new QWidget;
    m_body = new QVBoxLayout(m_compositionTab);
    m_body->setContentsMargins(0, 8, 0, 0);
    m_pages->addWidget(m_compositionTab);
    m_historyTab = new QWidget;
    m_historyTab->setObjectName(QStringLiteral("stockKitHistoryTab"));
    // showTab adds the history view through this layout, so it has to exist before the tab is
    // first opened.
    new QVBoxLayout(m_historyTab);
    m_pages->addWidget(m_historyTab);
    column->addWidget(m_pages, 1);
    // Comes after both pages were added, as it selects one of them.
    showTab(false);
    fields()->addFullWidthField(content);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    // Otherwise pressing Enter in the dialog could trigger this button and close the window.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setActions({ close });
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &StockKitDialog::rightsChanged);
    load();
    redraw();
}

// Sets both tab entries anew, because the selected mark is part of each entry, and then switches
// the page. The history view stays once it was created: later visits find it in the tab and do not
// build a second one.
void StockKitDialog::showTab(bool history)
{
    m_tabs->setItems({ AppSegmentedItem { .label = QStringLiteral("Composição"),
                           .selected = !history,
                           .onTap = [this] { showTab(false); },
                           .icon = AppIconKind::accountTree },
        AppSegmentedItem { .label = QStringLiteral("Histórico"),
            .selected = history,
            .onTap = [this] { showTab(true); },
            .icon = AppIconKind::history } });
    m_pages->setCurrentWidget(history ? m_historyTab : m_compositionTab);
    // The movements are fetched only once the tab is opened.
    if (history && !m_historyTab->findChild<StockMovementsHistoryView*>())
        m_historyTab->layout()->addWidget(
            new StockMovementsHistoryView({ .itemId = stockItemId(m_item) }, m_historyTab));
}

// Starts a read under a new ticket and redraws at once. The full item list is requested only while
// none is held, so later loads skip it.
void StockKitDialog::load()
{
    const auto ticket = m_load.begin();
    // The id comes from the record the window was opened with, which stays the same while m_item
    // is replaced by each answer.
    whileAlive(
        this, fetchStockKit(stockItemId(m_inputs.item), !m_allItems.has_value()),
        [this, ticket](Load answer) { loaded(ticket, std::move(answer)); },
        [this, ticket](const std::exception_ptr& error) {
            // When the load state does not accept the failure for this ticket, there is neither a
            // notice nor a redraw.
            if (!m_load.fail(ticket, messageFromError(error)))
                return;
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar composição"), error));
            redraw();
        });
    redraw();
}

// Takes over an answer. The members are set before the redraw, which reads them rather than the
// load state's value.
void StockKitDialog::loaded(LoadState<Load>::Ticket ticket, Load answer)
{
    // A newer load has begun, so this answer must not overwrite the members.
    if (!m_load.isCurrent(ticket))
        return;
    m_item = answer.item;
    m_components = answer.components;
    m_lots = answer.lots;
    // An answer without the list keeps the one read earlier.
    if (answer.allItems)
        m_allItems = answer.allItems;
    // Comes after the copies above, because it moves the answer away.
    m_load.succeed(ticket, std::move(answer));
    redraw();
}

void StockKitDialog::rightsChanged()
{
    // The session tells of every re-read and operation: only a change of the right rebuilds the window, which
    // would drop the focus and the current lot.
    if (readProvider(authProvider).hasPermission(QStringLiteral("stock.delete")) != m_shownMayDecide)
        redraw();
}

// Throws away the header and the composition and builds them again from the members. The tab bar,
// the current page and the history view are not touched.
void StockKitDialog::redraw()
{
    // Records the right that the new parts are drawn with; rightsChanged compares against it to
    // tell whether a rebuild is needed.
    m_shownMayDecide = readProvider(authProvider).hasPermission(QStringLiteral("stock.delete"));
    for (QVBoxLayout* layout : { m_header, m_body }) {
        while (QLayoutItem* child = layout->takeAt(0)) {
            if (QWidget* widget = child->widget()) {
                // Old widgets are hidden at once but deleted later, since redraw may be running
                // inside the click of one of their buttons, as with the "Conjuntos zerados"
                // toggle.
                widget->hide();
                widget->deleteLater();
            }
            delete child;
        }
    }
    dialogTitle()->setText(m_item.value(u"name").toString());
    dialogTitle()->setNamedIcon(QStringLiteral("folder_star"), appColors().sage700);
    m_header->addWidget(buildHeader());
    // The banner shows only while the item carries a deletion request as an object; a null or
    // missing field means that there is none.
    if (m_item.value(u"pending_deletion").isObject())
        m_header->addWidget(
            new StockPendingDeletionBanner(m_item.value(u"pending_deletion").toObject(), m_shownMayDecide,
                [this](bool approve, std::function<void()> failed) { decide(approve, std::move(failed)); }));
    m_body->addWidget(buildComposition());
    // Keeps the composition at the top when it is shorter than the page.
    m_body->addStretch(1);
    // The new parts show on the next turn of the event loop; the size follows them then.
    QTimer::singleShot(0, this, [this] {
        // The window may have been closed before this turn came.
        if (!isVisible())
            return;
        updateSizing();
        adjustSize();
    });
}

// Builds the action buttons and the facts. The technical name and the barcode appear only when
// filled in, while the other facts always show, with a dash or a formatted number.
QWidget* StockKitDialog::buildHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* duplicate = makeOutlinedButton(QStringLiteral("Duplicar"));
    // The lambda reads m_item at the moment of the click, so the action gets the record loaded
    // last.
    connect(duplicate, &QPushButton::clicked, this, [this] { runThenLoad(m_inputs.onDuplicate, m_item); });
    QPushButton* edit = makeOutlinedButton(QStringLiteral("Editar"));
    connect(edit, &QPushButton::clicked, this, [this] { runThenLoad(m_inputs.onEdit, m_item); });
    buttons->addWidget(duplicate);
    buttons->addWidget(edit);
    column->addLayout(buttons);
    auto* facts = new QWidget;
    auto* flow = new FlowLayout(facts, 16, 8);
    const QString technical = m_item.value(u"technical_name").toString().trimmed();
    if (!technical.isEmpty())
        flow->addWidget(stockViewFact(QStringLiteral("Nome técnico"), technical));
    flow->addWidget(stockViewFact(QStringLiteral("Categoria"), kitTrimmedOr(m_item, u"category")));
    // Two fallbacks in a row: the preferred supplier, then the plain supplier, then a dash.
    flow->addWidget(stockViewFact(
        QStringLiteral("Fornecedor"), kitTrimmedOr(m_item, u"preferred_supplier", kitTrimmedOr(m_item, u"supplier"))));
    // Null and a missing field both mean that no maximum is set and show a dash; a maximum of 0 is
    // a value and is formatted as one.
    const QJsonValue maximum = m_item.value(u"max_quantity");
    flow->addWidget(stockViewFact(QStringLiteral("Quantidade mínima / máxima"),
        formatStockQuantity(m_item.value(u"min_quantity")) + QStringLiteral(" / ")
            + (maximum.isNull() || maximum.isUndefined() ? QStringLiteral("—") : formatStockQuantity(maximum))));
    const QString barcode = m_item.value(u"barcode").toString().trimmed();
    if (!barcode.isEmpty())
        flow->addWidget(stockViewFact(QStringLiteral("Código de barras"), barcode));
    column->addWidget(facts);
    return header;
}

// Builds the composition tab for the state of the load: a spinner, a failure with a retry, an
// empty kit, or the blocks. The states that end early return the tab as built so far.
QWidget* StockKitDialog::buildComposition()
{
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QPushButton* change = makeTonalButton(QStringLiteral("Alterar composição"));
    change->setIcon(themedIcon(u"edit", appColors().sage700));
    change->setObjectName(QStringLiteral("stockKitEditComposition"));
    connect(change, &QPushButton::clicked, this, &StockKitDialog::editComposition);
    column->addWidget(change, 0, Qt::AlignRight);
    // This asks for a value, not for the last outcome: the spinner and the retry appear only while
    // there is no composition to show.
    if (!m_load.hasValue()) {
        if (m_load.isLoading()) {
            column->addWidget(new BusySpinner(32, palette().color(QPalette::Highlight)), 0, Qt::AlignCenter);
            return tab;
        }
        // Never loaded: an empty composition shown now would be false.
        column->addWidget(stockViewText(QStringLiteral("Não foi possível carregar a composição do kit.")));
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"));
        connect(retry, &QPushButton::clicked, this, &StockKitDialog::load);
        column->addWidget(retry, 0, Qt::AlignLeft);
        // The composition dialog would start from a component list that was not read, so the
        // change button is blocked until a load succeeds.
        change->setEnabled(false);
        return tab;
    }
    // Groups the raw records into blocks on each redraw; nothing of the view is kept between
    // redraws.
    const StockKitView view = stockKitView(m_item, m_components, m_lots);
    if (view.empty) {
        QLabel* none = stockViewText(QStringLiteral("Nenhum componente cadastrado."));
        none->setAlignment(Qt::AlignCenter);
        QLabel* note = stockViewText(QStringLiteral("Kit sem composição não recebe entrada."), QStringLiteral("muted"));
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        column->addWidget(note);
        return tab;
    }
    // One header serves all the blocks below, whose tiles use the same column weights.
    column->addWidget(StockKitComponentTile::header());
    for (const StockKitBlock& block : view.blocks)
        column->addWidget(buildBlock(block));
    if (!view.zeroed.isEmpty())
        column->addWidget(buildZeroed(view.zeroed));
    return tab;
}

// Draws one block: its title, the edit button when it stands for a lot, and a tile for each line.
// It serves the blocks in stock and the emptied ones alike.
QWidget* StockKitDialog::buildBlock(const StockKitBlock& block)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("stockKitBlock"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    auto* banner = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    QLabel* title = stockViewText(block.title);
    title->setObjectName(QStringLiteral("stockKitBlockTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    if (!block.subtitle.isEmpty()) {
        auto* subtitle = new ElidedLabel(block.subtitle);
        subtitle->setObjectName(QStringLiteral("stockKitBlockSubtitle"));
        subtitle->setColor(palette().color(QPalette::PlaceholderText));
        titles->addWidget(subtitle);
    }
    banner->addLayout(titles, 1);
    if (block.lot) {
        QPushButton* edit = makeTextButton(QStringLiteral("Editar conjunto"));
        edit->setObjectName(QStringLiteral("stockKitEditSet"));
        edit->setIcon(themedIcon(u"edit", appColors().sage700));
        // The lot is copied into the lambda, because the block belongs to a view that is gone by
        // the time of the click.
        connect(edit, &QPushButton::clicked, this, [this, lot = *block.lot] { editSet(lot); });
        banner->addWidget(edit, 0, Qt::AlignTop);
    }
    column->addLayout(banner);
    // With no lines the loop below adds nothing, so this note explains the gap.
    if (block.lines.isEmpty())
        column->addWidget(
            stockViewText(QStringLiteral("Conteúdo não registrado nesta montagem. Cadastre a composição em "
                                         "\"Alterar composição\" — as próximas montagens já guardam o lote "
                                         "e a validade de cada insumo."),
                QStringLiteral("muted")));
    // Read from the kit's own record and applied to all its lines.
    const bool costsHidden = stockItemFlag(m_item, u"costs_hidden");
    for (const QJsonObject& line : block.lines) {
        StockKitComponentTile::Actions actions;
        // Viewing and adjusting need the item's full record, which only the current components
        // hold. A line whose item is no longer among them gets neither button.
        if (const std::optional<QJsonObject> item = componentItem(readText(line, u"item_id"))) {
            actions.onView = [this, record = *item] { runThenLoad(m_inputs.onOpenItem, record); };
            actions.onAdjust = [this, record = *item] { runThenLoad(m_inputs.onMoveItem, record); };
        }
        // The id of the link between kit and item, not that of the item; a line without one ends
        // up with an empty id and no remove button.
        const QString recordId = jsonIdAsString(line.value(u"kit_component_id")).value_or(QString());
        // Three conditions must hold before removal is offered: the block allows it, the line
        // names its link, and that link is still among the loaded components.
        if (block.removable && !recordId.isEmpty()) {
            if (const std::optional<QJsonObject> record = recordWithId(m_components, recordId))
                actions.onRemove = [this, record = *record] { removeComponent(record); };
        }
        // The block's kit count goes along so that the tile can show the total for those kits
        // beside the quantity for one.
        column->addWidget(new StockKitComponentTile(line, block.kitThousandths, costsHidden, actions));
        column->addWidget(new DividerLine);
    }
    return box;
}

// Draws the foldable list of emptied sets. Three closed sets read "▸ Conjuntos zerados (3)".
QWidget* StockKitDialog::buildZeroed(const QList<StockKitBlock>& blocks)
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 8, 0, 0);
    QPushButton* toggle = makeTextButton((m_zeroedOpen ? QStringLiteral("▾ ") : QStringLiteral("▸ "))
        + QStringLiteral("Conjuntos zerados (%1)").arg(blocks.size()));
    toggle->setObjectName(QStringLiteral("stockKitZeroed"));
    connect(toggle, &QPushButton::clicked, this, [this] {
        // The state lives in the dialog because redraw replaces this whole section, so the list
        // stays open through later loads too.
        m_zeroedOpen = !m_zeroedOpen;
        redraw();
    });
    column->addWidget(toggle, 0, Qt::AlignLeft);
    column->addWidget(stockViewText(QStringLiteral("Montagens que já saíram do estoque."), QStringLiteral("muted")));
    // The blocks are built only while the list is open.
    if (m_zeroedOpen) {
        for (const StockKitBlock& block : blocks)
            column->addWidget(buildBlock(block));
    }
    return section;
}

// Looks an item up by its own id among the kit's components. Each component record wraps the item
// under "component", so the id compared is the inner one, not the record's.
std::optional<QJsonObject> StockKitDialog::componentItem(const QString& itemId) const
{
    if (itemId.isEmpty())
        return std::nullopt;
    for (const QJsonObject& record : m_components) {
        const QJsonObject item = record.value(u"component").toObject();
        if (stockItemId(item) == itemId)
            return item;
    }
    return std::nullopt;
}

// Runs one of the caller's actions and then loads again, since the action may have changed the kit
// or its items. An empty action is ignored, and so is a click while another action is still
// running.
void StockKitDialog::runThenLoad(const std::function<QCoro::Task<>(QJsonObject)>& action, const QJsonObject& record)
{
    if (!action || m_acting)
        return;
    // Set before the action starts, so that nothing begun during it can start a second one.
    m_acting = true;
    whileAlive(
        this, runKitAction(action, record),
        [this] {
            m_acting = false;
            load();
        },
        [this](const std::exception_ptr& error) {
            // Both outcomes must clear the flag, or the window would ignore its action buttons
            // from then on. A failure is reported without a new load.
            m_acting = false;
            reportUnexpectedError(error);
        });
}

// Opens the composition dialog on the loaded components. The choices are the full item list or,
// when that could not be read, the items the caller passed in.
void StockKitDialog::editComposition()
{
    const JsonList candidates = m_allItems.value_or(m_inputs.items);
    whileAlive(this, showStockKitCompositionDialog(this, stockItemId(m_inputs.item), candidates, m_components),
        [this](bool saved) {
            if (saved)
                AppNotice::success(this, QStringLiteral("Composição atualizada."));
            // Also after a failed save: the writes that went through are shown.
            load();
        });
}

// Asks first, then deletes the link between the kit and the item; the stock item is not what gets
// deleted here. The result reaches the screen through a new load rather than by taking the row
// out.
void StockKitDialog::removeComponent(const QJsonObject& record)
{
    ConfirmedWrite removal;
    removal.question.title = QStringLiteral("Remover componente");
    removal.question.message = QStringLiteral("Remover \"")
        + record.value(u"component").toObject().value(u"name").toString() + QStringLiteral("\" do kit?");
    removal.question.confirmLabel = QStringLiteral("Remover");
    removal.question.destructive = true;
    // This is the record's own id, which the delete call takes next to the kit's id.
    const QString recordId = stockItemId(record);
    // Captures the two ids by value and not the dialog, so the write does not depend on the
    // window's members.
    removal.write = [kitId = stockItemId(m_inputs.item), recordId] {
        return readProvider(stockApiProvider).deleteStockKitComponent(kitId, recordId);
    };
    removal.done = [this] {
        AppNotice::success(this, QStringLiteral("Componente removido."));
        load();
    };
    removal.failed = [this](std::exception_ptr error) {
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao remover componente"), error));
    };
    // Unanswered, the component may be gone: the composition is read again.
    removal.reload = [this] { load(); };
    confirmThenWriteOnce(this, m_removing, recordId, std::move(removal));
}

// Loads again only after a save, unlike editComposition, where a failed save may have written part
// of the changes.
void StockKitDialog::editSet(const QJsonObject& lot)
{
    whileAlive(this, showStockLotEditDialog(this, stockItemId(m_inputs.item), lot, true), [this](bool saved) {
        if (saved)
            load();
    });
}

// Passes the banner's answer on together with two callbacks: one that loads the kit again and the
// banner's own one for a failure.
void StockKitDialog::decide(bool approve, std::function<void()> failed)
{
    decideStockPendingDeletion(
        this, m_decisions, m_item, approve, [this] { load(); }, std::move(failed));
}

// Finishes when the window closes. The dialog's answer is not passed on, as changes made in it
// were written by its own actions.
QCoro::Task<> showStockKitDialog(QWidget* context, StockKitDialogInputs inputs)
{
    co_await runAppDialog(new StockKitDialog(context, std::move(inputs)), QStringLiteral("stock_kit"));
}

} // namespace oravela

#include "moc_stock_kit_dialog.cpp"
