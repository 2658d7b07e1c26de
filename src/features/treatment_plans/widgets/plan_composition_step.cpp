/*
 * Shows the plan's lines as cards and lets the user add lines, change their supplies and open the
 * catalogues behind them. The PlanEditor holds the plan: the step writes through edit() and
 * editCatalogues(), and the editor's changed signal brings the result back to the cards and
 * totals. Dialogs, pages and requests are awaited with whileAlive tied to this widget, and their
 * callbacks read the plan's state again rather than trust what was read before the wait. Cards are
 * tracked by the localId of their line, so the order of those ids decides when the list is
 * redrawn.
 */
#include "features/treatment_plans/widgets/plan_composition_step.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router_waits.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/plain_text_labels.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/procedures/procedures_settings_tabs.h"
#include "features/stock/composition_editor.h"
#include "features/stock/stock_picker.h"
#include "features/treatment_plans/models/plan_composition_edits.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/services/plan_catalogue_loader.h"
#include "features/treatment_plans/services/plan_procedure_compositions.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

namespace {

QPushButton* compositionStockLink(QWidget* parent)
{
    QPushButton* link = makeTextButton(QStringLiteral("Do estoque"), parent);
    link->setObjectName(QStringLiteral("plan-add-stock-items"));
    link->setToolTip(QStringLiteral("Adicionar produtos do estoque"));
    link->setIcon(themedIcon(u"inventory_2", currentAccent().primary));
    return link;
}

// A quantity of 1 gets the text for a single session; a quantity of 8 gets "Vale para as 8 sessões
// desta linha", because the edit is stored once on the line and so covers all its sessions.
QString compositionHint(int quantity)
{
    if (quantity < 2)
        return QStringLiteral("Vale para esta sessão do plano. Quem agenda e quem executa veem a composição editada.");
    return QStringLiteral("Vale para as %1 sessões desta linha. Para mudar só uma semana, use o ícone de composição na "
                          "aba Cronograma.")
        .arg(quantity);
}

} // namespace

PlanCompositionStep::PlanCompositionStep(
    PlanEditor& editor, PlanProcedureCompositions& compositions, PlanCompositionStepOptions options, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_compositions(compositions)
    , m_options(options)
{
    setObjectName(QStringLiteral("planCompositionStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        makeWrappedLabel(QStringLiteral("Misture serviços, categorias e insumos livremente."), this, "muted"));
    // The same pair of buttons is built twice, once for the empty view and once under the cards,
    // with the same object names in both. refreshTotals shows one of the two views at a time, so a
    // lookup by name has to start from the visible one.
    const auto addButtons = [this](QWidget* parent, bool filled) {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QPushButton* add = makePlanIconButton(QStringLiteral("Adicionar item"), QStringLiteral("add"), filled, row);
        add->setObjectName(QStringLiteral("planAddItem"));
        // The edit comes before lineAppended, because whoever scrolls on that signal needs the new
        // line to be in the plan already.
        connect(add, &QPushButton::clicked, this, [this] {
            m_editor.edit([](PlanFormState& state) { addPlanItem(state); }, PlanChange::items);
            Q_EMIT lineAppended();
        });
        QPushButton* stock = compositionStockLink(row);
        connect(stock, &QPushButton::clicked, this, &PlanCompositionStep::addStockItems);
        // The add button is the receiver and the stock button a plain captured pointer. Both sit
        // in the same row and go away with it, so neither should be moved out or deleted alone.
        connect(&m_editor, &PlanEditor::busyChanged, add, [add, stock](bool busy) {
            add->setEnabled(!busy);
            stock->setEnabled(!busy);
        });
        // In the empty view a stretch on each side centres the buttons; under the cards the add
        // button takes the spare width instead.
        if (filled)
            layout->addStretch(1);
        layout->addWidget(add, filled ? 0 : 1);
        layout->addWidget(stock);
        if (filled)
            layout->addStretch(1);
        return row;
    };
    m_empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 8, 0, 8);
    emptyColumn->addWidget(addButtons(m_empty, true));
    QLabel* none = makeWrappedLabel(QStringLiteral("Nenhum item na composição ainda."), m_empty, "caption");
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    column->addWidget(m_empty);
    m_filled = new QWidget(this);
    auto* filledColumn = new QVBoxLayout(m_filled);
    filledColumn->setContentsMargins(0, 0, 0, 0);
    filledColumn->setSpacing(12);
    auto* cards = new QWidget(m_filled);
    m_cardsColumn = new QVBoxLayout(cards);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(12);
    filledColumn->addWidget(cards);
    filledColumn->addWidget(addButtons(m_filled, false));
    m_total = new QLabel(m_filled);
    m_total->setObjectName(QStringLiteral("planCompositionTotal"));
    m_total->setAlignment(Qt::AlignRight);
    filledColumn->addWidget(m_total);
    column->addWidget(m_filled);
    column->addStretch(1);
    // Three kinds of change touch the cards: items redraws the list if its lines differ,
    // everything redraws it in any case, and catalogues keeps the cards but has each one rebuild
    // itself. The totals are refreshed for every kind, since price and quantity may change without
    // the list changing.
    connect(&editor, &PlanEditor::changed, this, [this](PlanChange what) {
        if (what == PlanChange::items || what == PlanChange::everything)
            rebuildCards(what == PlanChange::everything);
        if (what == PlanChange::catalogues) {
            for (const QPointer<PlanLineCard>& card : std::as_const(m_cards)) {
                if (card)
                    card->rebuild();
            }
        }
        refreshTotals();
    });
    // The cards are not told the busy state here; they are rebuilt and are left to take it from
    // the editor.
    connect(&editor, &PlanEditor::busyChanged, this, [this] {
        for (const QPointer<PlanLineCard>& card : std::as_const(m_cards)) {
            if (card)
                card->rebuild();
        }
    });
    rebuildCards(true);
    refreshTotals();
}

// Cards already destroyed are left out, so the result may be shorter than m_cards and holds no
// null.
QList<PlanLineCard*> PlanCompositionStep::cards() const
{
    QList<PlanLineCard*> shown;
    for (const QPointer<PlanLineCard>& card : m_cards) {
        if (card)
            shown.append(card);
    }
    return shown;
}

PlanLineCardHooks PlanCompositionStep::cardHooks()
{
    // The role is read each time the hooks are made, which happens when the list is redrawn.
    // Existing cards keep the value they were built with.
    const bool admin = isAdminRole(readProvider(authProvider).user());
    PlanLineCardHooks hooks;
    hooks.manageProcedures
        = AppSelectManage { [this] { manageProcedures(); }, admin, QStringLiteral("Gerenciar procedimentos") };
    hooks.manageCategories
        = AppSelectManage { [this] { manageCategories(); }, admin, QStringLiteral("Gerenciar categorias") };
    // Without reachable pages the stock hook stays at its default, because manageStock works by
    // pushing a page and waiting for the return.
    if (m_options.pagesReachable)
        hooks.manageStock = AppSelectManage { [this] { manageStock(); }, admin, QStringLiteral("Gerenciar estoque") };
    hooks.editComposition = [this](int localId) { editItemComposition(localId); };
    return hooks;
}

void PlanCompositionStep::rebuildCards(bool force)
{
    QList<int> ids;
    for (const PlanCompositionItem& line : m_editor.state().items)
        ids.append(line.localId);
    // Compared before m_shownIds is overwritten; the other way round the lists would be equal
    // every time.
    const bool sameLines = ids == m_shownIds;
    m_shownIds = ids;
    // A line's own choices redraw its card alone; the list is drawn again when lines come, go or move.
    if (sameLines && !force && !m_cards.isEmpty())
        return;
    for (const QPointer<PlanLineCard>& card : std::as_const(m_cards)) {
        if (card) {
            // The redraw may come from a signal sent by one of these cards, so they are deleted
            // later and not on the spot. Hiding them first keeps old and new cards from showing
            // together until then.
            card->hide();
            card->deleteLater();
        }
    }
    m_cards.clear();
    const PlanLineCardHooks hooks = cardHooks();
    for (const int id : ids) {
        auto* card = new PlanLineCard(m_editor, id, hooks, m_cardsColumn->parentWidget());
        m_cardsColumn->addWidget(card);
        // A child created under a parent that is already visible starts hidden, so it is shown
        // explicitly.
        card->show();
        m_cards.append(card);
    }
}

// The empty view and the filled one are exact opposites, so one is visible at any time. Lines with
// quantities 4 and 1 give "5 sessões".
void PlanCompositionStep::refreshTotals()
{
    const PlanFormState& state = m_editor.state();
    m_empty->setVisible(state.items.isEmpty());
    m_filled->setVisible(!state.items.isEmpty());
    int sessions = 0;
    for (const PlanCompositionItem& line : state.items)
        sessions += line.quantity();
    // The label receives markup for the bold part, so the formatted amount is escaped before it
    // goes in.
    showOwnMarkup(m_total,
        QStringLiteral("Total: <b>%1 sessões • %2</b>")
            .arg(sessions)
            .arg(formatCents(planCompositionCents(state)).toHtmlEscaped()));
}

void PlanCompositionStep::addStockItems()
{
    auto picking = showStockPickerDialog(
        this, m_editor.catalogues().stockItems, QStringLiteral("Adicionar produtos do estoque"));
    whileAlive(this, std::move(picking), [this](std::optional<StockPickList> picked) {
        // Closing the picker and confirming it with nothing picked end the same way: no edit, no
        // notice and no scrolling.
        if (!picked || picked->isEmpty())
            return;
        QList<PlanStockPick> picks;
        // Picked amounts travel in thousandths of a unit, so 2500 means 2.5 units; they are passed
        // on unrounded, and addPlanStockPicks reports which ones it rounded.
        for (const StockPick& pick : *picked)
            picks.append({ pick.itemId, pick.thousandths });
        QStringList rounded;
        // The callback fills a local by reference and that local is read straight after, so this
        // relies on edit() running the callback before it returns.
        m_editor.edit([&](PlanFormState& state) { rounded = addPlanStockPicks(state, m_editor.catalogues(), picks); },
            PlanChange::items);
        // Units go to the patient whole: a fraction picked became one more unit, and the user is told.
        if (!rounded.isEmpty())
            AppNotice::info(this,
                QStringLiteral("Quantidade arredondada para cima, em unidades inteiras: %1.")
                    .arg(rounded.join(QStringLiteral(", "))));
        Q_EMIT lineAppended();
    });
}

// Two waits follow one another: first the procedure's registered composition, then the dialog that
// edits it. Lines that are gone or have no procedure are ignored, as there is no registered
// composition to start from.
void PlanCompositionStep::editItemComposition(int localId)
{
    const PlanCompositionItem* line = m_editor.state().item(localId);
    if (!line || !line->procedureId)
        return;
    // Copied out because the pointer goes into the editor's state, which may change during the
    // wait.
    const QString procedureId = *line->procedureId;
    // A null result means no editing may start now, and the call ends silently. Otherwise the
    // pointer is captured by both callbacks below, so it stays held until the dialog's callback is
    // released; dropping it from either capture would let it go too early.
    const std::shared_ptr<bool> editing = m_compositions.beginEditing();
    if (!editing)
        return;
    whileAlive(this, m_compositions.get(procedureId), [this, localId, editing](std::optional<JsonList> registered) {
        // Found again by id, since the line may have been removed while the composition was
        // loading.
        const PlanCompositionItem* current = m_editor.state().item(localId);
        if (!registered) {
            AppNotice::error(this, QStringLiteral("Não carreguei a composição desta atividade. Tente de novo."));
            return;
        }
        if (!current)
            return;
        // Supplies already edited on this line win over the registered ones. The dialog gets both
        // lists, the registered one as the reference and these rows as the starting point.
        const JsonList rows = current->supplies.value_or(*registered);
        auto editor = showCompositionEditorDialog(this, *registered, rows, compositionHint(current->quantity()),
            QStringLiteral("Composição — ") + planItemLabel(m_editor.catalogues(), *current));
        whileAlive(this, std::move(editor), [this, localId, registered, editing](std::optional<JsonList> edited) {
            if (!edited)
                return;
            // Supplies are stored only when they differ from the registered composition. A user
            // who changes a supply from 2 to 3 and then back to 2 leaves the line with none of its
            // own, as if it had never been edited. The line is looked up inside the edit because
            // it may have gone while the dialog was open.
            m_editor.edit(
                [&](PlanFormState& state) {
                    if (PlanCompositionItem* item = state.item(localId))
                        item->supplies
                            = compositionDiffers(*edited, *registered) ? std::optional(*edited) : std::nullopt;
                },
                PlanChange::items);
            // The ids have not changed, so rebuildCards keeps the existing cards; the one whose
            // supplies changed is redrawn by hand.
            for (const QPointer<PlanLineCard>& card : std::as_const(m_cards)) {
                if (card && card->localId() == localId)
                    card->rebuild();
            }
        });
    });
}

void PlanCompositionStep::manageProcedures()
{
    const int height = int(DialogMetrics::dialogHeight(window()->height(), window()->width(), 0.9));
    auto managing = showAppManageDialog(this, createProceduresManageContent(), 960, height);
    // The dialog does not say whether anything was changed, so the procedures are read again
    // whenever it closes.
    whileAlive(this, std::move(managing), [this] {
        // A failed reload keeps the catalogue the editor has.
        whileAlive(
            this, readProvider(procedureCatalogApiProvider).getProcedures(),
            [this](JsonList procedures) {
                m_editor.editCatalogues([&](PlanCatalogues& catalogues) { catalogues.procedures = procedures; });
            },
            [](std::exception_ptr) {});
    });
}

void PlanCompositionStep::manageCategories()
{
    const int height = int(DialogMetrics::dialogHeight(window()->height(), window()->width(), 0.9));
    auto managing = showAppManageDialog(this, createProcedureCategoriesManageContent(), 640, height);
    whileAlive(this, std::move(managing), [this] {
        // A failed reload keeps the categories the editor has.
        whileAlive(
            this, readProvider(procedureCatalogApiProvider).getProcedureCategories(),
            [this](JsonList categories) {
                m_editor.editCatalogues([&](PlanCatalogues& catalogues) { catalogues.categories = categories; });
            },
            [](std::exception_ptr) {});
    });
}

// The reload waits until the user is back from the stock page, so that it picks up what was
// changed there.
void PlanCompositionStep::manageStock()
{
    whileAlive(this, pushAndWaitUntilBack(QStringLiteral("/estoque")), [this] {
        whileAlive(this, loadPlanStock(), [this](std::pair<JsonList, QStringList> stock) {
            // Items and their categories are replaced in one edit, so the cards do not see new
            // items beside old categories.
            m_editor.editCatalogues([&](PlanCatalogues& catalogues) {
                catalogues.stockItems = stock.first;
                catalogues.stockCategories = stock.second;
            });
        });
    });
}

} // namespace oravela

#include "moc_plan_composition_step.cpp"
