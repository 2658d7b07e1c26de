/*
 * Edits the supply lists of the main activity and of each further activity, one tab apiece,
 * directly in the shared appointment state. Every edit follows the same path: find the composition
 * again, change it, mark it touched, emit edited() and rebuild the content. The loader's changed
 * signal leads to the same rebuild, which draws an error, a spinner or the editable list. Tabs
 * carry a row key instead of a pointer, since rows can vanish while the stock list or the picker
 * is open. State, context and loader are held by reference and must outlive the dialog.
 */
#include "features/appointment_form/money/widgets/composition_dialog.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/double_click_as_one_press.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "features/appointment_form/money/services/appointment_composition_loader.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// An empty role leaves the property unset, so the label keeps the default text style.
QLabel* compositionLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    label->setWordWrap(true);
    return label;
}

} // namespace

CompositionDialog::CompositionDialog(QWidget* context, AppointmentMoneyState& state,
    const AppointmentMoneyContext& money, AppointmentCompositionLoader& loader)
    : AppFormDialog(context, QStringLiteral("Materiais / composição"), Sizing { .requestedWidth = 720 })
    , m_state(state)
    , m_money(money)
    , m_loader(loader)
{
    setObjectName(QStringLiteral("compositionDialog"));
    m_content = new QWidget;
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    fields()->addFullWidthField(m_content);
    QPushButton* done = makeFilledButton(QStringLiteral("Concluir"));
    // Edits are already in the state when they are made, so closing has nothing left to store and
    // no other way out undoes them.
    connect(done, &QPushButton::clicked, this, [this] { closeWith(QVariant(true)); });
    setActions({ done });
    // The caller starts the loads; a result that arrives while the dialog is open is drawn through
    // this connection.
    connect(&m_loader, &AppointmentCompositionLoader::changed, this, &CompositionDialog::rebuild);
    rebuild();
}

// The first tab is the main activity and has no row key. Rows without a chosen procedure get no
// tab. For a main service "Limpeza" and rows 3 (no procedure) and 5 (blank label), the tabs are
// "Limpeza" and "Atividade adicional", the second with key 5.
QList<CompositionDialog::Tab> CompositionDialog::tabs() const
{
    const QString service = m_money.mainService ? m_money.mainService().trimmed() : QString();
    QStringList labels { service.isEmpty() ? QStringLiteral("Atividade principal") : service };
    QList<Tab> result { Tab {} };
    for (const AdditionalService& row : m_state.additional) {
        if (!row.procedureId)
            continue;
        const QString label = row.label.trimmed();
        labels.append(label.isEmpty() ? QStringLiteral("Atividade adicional") : label);
        result.append(Tab { .rowKey = row.key });
    }
    // Names and tabs were appended in step, so entry n of one belongs to entry n of the other;
    // compositionTabLabels() has to keep count and order.
    const QStringList numbered = compositionTabLabels(labels);
    for (int index = 0; index < result.size(); ++index)
        result[index].label = numbered[index];
    return result;
}

void CompositionDialog::selectTab(int index)
{
    m_tab = index;
    rebuild();
}

// Gives null for a row that is gone or whose supplies have not been read. The pointer leads into
// the state's own data, so callers fetch it afresh after each wait and don't store it.
SupplyComposition* CompositionDialog::compositionOf(const Tab& tab)
{
    if (!tab.rowKey)
        return &m_state.main;
    AdditionalService* row = m_state.row(*tab.rowKey);
    return row && row->composition ? &*row->composition : nullptr;
}

void CompositionDialog::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A rebuild is often started by a click on one of these widgets, so they must survive
            // until the handler returns; its captured tab lives in the button's connection and is
            // still read after the rebuild in pickSupplies(). Hiding them at once keeps the old
            // rows from showing beside the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<Tab> all = tabs();
    // Rows can disappear between rebuilds: with tab 2 selected and only two tabs left, the
    // selection becomes 1. The main tab is present in every list, so the upper bound is at least
    // 0.
    m_tab = std::clamp(m_tab, 0, int(all.size()) - 1);
    // With the main activity alone there is nothing to switch between, so the bar is left out.
    if (all.size() > 1) {
        QList<AppSegmentedItem> items;
        for (int index = 0; index < all.size(); ++index)
            items.append({ .label = all[index].label, .selected = index == m_tab, .onTap = [this, index] {
                              selectTab(index);
                          } });
        m_layout->addWidget(new AppSegmentedBar(items, m_content));
        m_layout->addSpacing(4);
    }
    addTabContent(all[m_tab]);
    addRecurrenceToggle();
    m_layout->addStretch(1);
    // At once rather than on the layout's queued show: no frame with an empty dialog.
    for (int index = 0; index < m_layout->count(); ++index) {
        QWidget* widget = m_layout->itemAt(index)->widget();
        // During construction the content is not visible yet, and its children appear together
        // with the dialog.
        if (widget && m_content->isVisible())
            widget->show();
    }
    // Rebuilt rows come before "Concluir" for Tab, as they stand above it.
    keepTabStopsInPlace(m_content);
}

void CompositionDialog::addTabContent(const Tab& tab)
{
    const bool main = !tab.rowKey;
    // A further row without a composition counts as loading, so it shows the spinner and not an
    // empty list that looks editable.
    const bool loading = main ? m_loader.mainStatus() == CompositionLoad::loading
                              : m_loader.rowLoading(*tab.rowKey) || !compositionOf(tab);
    const QString error = main ? (m_loader.mainStatus() == CompositionLoad::failed ? m_loader.mainError() : QString())
                               : m_loader.rowError(*tab.rowKey);
    // Checked before the loading state, because a failed row also has no composition and would
    // otherwise spin without end.
    if (!error.isEmpty()) {
        // No list to edit: changes made against nothing would send wrong zeroes.
        auto* state = new ErrorState(
            QStringLiteral("Não foi possível carregar a composição desta atividade. ") + error, m_content);
        // The main list has its own retry, while retryRows() takes no key and is not limited to
        // the row on this tab.
        connect(state, &ErrorState::retryRequested, this, [this, main] {
            if (main)
                m_loader.loadMain(true);
            else
                m_loader.retryRows();
        });
        m_layout->addWidget(state);
        return;
    }
    SupplyComposition* composition = compositionOf(tab);
    if (loading || !composition) {
        m_layout->addWidget(new BusySpinner(24, appColors().sage600, m_content), 0, Qt::AlignHCenter);
        return;
    }
    addSupplyRows(tab, *composition);
    addPickButton(tab);
}

void CompositionDialog::addSupplyRows(const Tab& tab, SupplyComposition& composition)
{
    if (composition.current.isEmpty())
        m_layout->addWidget(compositionLabel(
            QStringLiteral("Sem insumos na composição desta atividade."), QStringLiteral("caption"), m_content));
    // The buttons capture the index and quantity as drawn. That holds because each change rebuilds
    // all rows with fresh values.
    for (int index = 0; index < composition.current.size(); ++index) {
        const SupplyEntry& entry = composition.current[index];
        auto* row = new QWidget(m_content);
        row->setObjectName(QStringLiteral("supplyRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        layout->addLayout(texts, 1);
        texts->addWidget(
            compositionLabel(entry.itemName.isEmpty() ? QStringLiteral("Insumo") : entry.itemName, QString(), row));
        if (!entry.unit.isEmpty())
            texts->addWidget(compositionLabel(entry.unit, QStringLiteral("caption"), row));
        // Copied out of the entry, so the handlers below don't depend on a reference into a list
        // that may change.
        const double quantity = entry.quantity;
        auto* less = new AppIconButton(AppIconKind::remove, QStringLiteral("Diminuir quantidade"), row, 20, 32);
        less->setIconName(QStringLiteral("remove_circle"));
        // No lower limit is applied here: 1 becomes 0 and 0 becomes -1 before changeQuantity()
        // clamps the result.
        connect(less, &AppIconButton::clicked, this,
            [this, tab, index, quantity] { changeQuantity(tab, index, quantity - 1); });
        layout->addWidget(less);
        auto* shown = compositionLabel(formatSupplyQuantity(quantity), QString(), row);
        shown->setObjectName(QStringLiteral("supplyQuantity"));
        shown->setAlignment(Qt::AlignCenter);
        shown->setFixedWidth(44);
        layout->addWidget(shown);
        auto* more = new AppIconButton(AppIconKind::add, QStringLiteral("Aumentar quantidade"), row, 20, 32);
        more->setIconName(QStringLiteral("add_circle"));
        connect(more, &AppIconButton::clicked, this,
            [this, tab, index, quantity] { changeQuantity(tab, index, quantity + 1); });
        layout->addWidget(more);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        // After a removal the next supply moves up to this place, so a double click taken as two
        // presses could remove two supplies.
        new DoubleClickAsOnePress(remove);
        connect(
            remove, &AppIconButton::clicked, this, [this, tab, index] { changeQuantity(tab, index, std::nullopt); });
        layout->addWidget(remove);
        m_layout->addWidget(row);
    }
}

// An empty quantity removes the entry, while a number replaces its amount after clamping. An index
// past the end, or a tab whose composition is gone, changes nothing and sends no signal.
void CompositionDialog::changeQuantity(const Tab& tab, int index, std::optional<double> quantity)
{
    SupplyComposition* composition = compositionOf(tab);
    if (!composition || index >= composition->current.size())
        return;
    if (quantity)
        composition->current[index].quantity = clampSupplyQuantity(*quantity);
    else
        composition->current.removeAt(index);
    // Set before edited() goes out, so listeners see the finished change. For the main activity
    // this mark also lets the panel apply waiting plan supplies without a completed load.
    composition->touched = true;
    Q_EMIT edited();
    rebuild();
}

void CompositionDialog::addPickButton(const Tab& tab)
{
    QPushButton* add = makeOutlinedButton(
        m_loadingStock ? QStringLiteral("Carregando estoque…") : QStringLiteral("Adicionar materiais"), m_content);
    add->setObjectName(QStringLiteral("compositionAddMaterials"));
    add->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
    // The flag belongs to the whole dialog, so switching tabs during a stock load doesn't allow a
    // second one.
    add->setEnabled(!m_loadingStock);
    connect(add, &QPushButton::clicked, this, [this, tab] { pickSupplies(tab); });
    m_layout->addWidget(add, 0, Qt::AlignLeft);
}

void CompositionDialog::pickSupplies(const Tab& tab)
{
    m_loadingStock = true;
    // Redraws the button as disabled with its loading text before the request is made.
    rebuild();
    whileAlive(
        this, m_loader.stockItems(),
        [this, tab](JsonList items) {
            // Cleared before the composition is looked up, so the button comes back even if the
            // row vanished during the load.
            m_loadingStock = false;
            rebuild();
            SupplyComposition* composition = compositionOf(tab);
            if (!composition)
                return;
            StockPickerOptions options;
            for (const SupplyEntry& entry : composition->current) {
                // Only entries tied to a stock item can be preselected. The picker takes
                // thousandths, so 2.5 goes in as 2500, and a quantity that can't be converted goes
                // in as 0.
                if (!entry.stockItemId.isEmpty())
                    options.initial.append({ entry.stockItemId, stockThousandthsOf(entry.quantity).value_or(0) });
            }
            whileAlive(this, showStockPickerDialog(this, items, QStringLiteral("Materiais — ") + tab.label, options),
                [this, tab, items](std::optional<StockPickList> picked) {
                    // No result means the picker was dismissed and the list stays as it was. An
                    // empty result is different: it removes every entry tied to a stock item.
                    if (picked)
                        applyPicked(tab, items, *picked);
                });
        },
        [this](std::exception_ptr error) {
            m_loadingStock = false;
            rebuild();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar o estoque"), error));
        });
}

// Merges the picker's result into the list without replacing it. With A 1, a free entry and B 2 in
// the list, picking B 3 and C 1 leaves the free entry, B 3 and C 1, in that order.
void CompositionDialog::applyPicked(const Tab& tab, const JsonList& items, const StockPickList& picked)
{
    SupplyComposition* composition = compositionOf(tab);
    if (!composition)
        return;
    const auto pickOf = [&picked](const QString& id) {
        return std::find_if(picked.cbegin(), picked.cend(), [&id](const StockPick& pick) { return pick.itemId == id; });
    };
    // Entries without a stock item were never offered in the picker: they stay as they are.
    composition->current.removeIf([&](const SupplyEntry& entry) {
        return !entry.stockItemId.isEmpty() && pickOf(entry.stockItemId) == picked.cend();
    });
    for (const StockPick& pick : picked) {
        const auto existing = std::find_if(composition->current.begin(), composition->current.end(),
            [&pick](const SupplyEntry& entry) { return entry.stockItemId == pick.itemId; });
        if (existing != composition->current.end()) {
            // Only the amount is taken over; the entry keeps its name, unit and position.
            existing->quantity = stockQuantityValue(pick.thousandths);
            continue;
        }
        const auto item = std::find_if(items.cbegin(), items.cend(),
            [&pick](const QJsonObject& candidate) { return stockItemId(candidate) == pick.itemId; });
        // Name and unit come from the stock list the picker was opened with. A pick whose id is
        // not in it is skipped, as there would be nothing to label it with.
        if (item != items.cend())
            composition->current.append({ .stockItemId = pick.itemId,
                .itemName = readText(*item, u"name"),
                .unit = readText(*item, u"unit"),
                .quantity = stockQuantityValue(pick.thousandths) });
    }
    // Confirming the picker marks the list as touched even if the amounts are the same as before.
    composition->touched = true;
    Q_EMIT edited();
    rebuild();
}

void CompositionDialog::addRecurrenceToggle()
{
    // The choice is offered only for a new appointment that repeats; without a repeats callback it
    // counts as not repeating.
    if (m_money.editing || !m_money.repeats || !m_money.repeats())
        return;
    auto* divider = new QFrame(m_content);
    divider->setObjectName(QStringLiteral("compositionRecurrenceDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
    m_layout->addSpacing(4);
    m_layout->addWidget(divider);
    m_layout->addSpacing(4);
    auto* row = new QWidget(m_content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    layout->addLayout(texts, 1);
    texts->addWidget(compositionLabel(QStringLiteral("Aplicar a composição a toda a recorrência"), QString(), row));
    texts->addWidget(compositionLabel(m_state.applyCompositionToRecurrence
            ? QStringLiteral("Todos os agendamentos da série recebem estes insumos.")
            : QStringLiteral("Só este agendamento recebe o ajuste."),
        QStringLiteral("caption"), row));
    auto* toggle = new AppSwitch(row);
    toggle->setObjectName(QStringLiteral("compositionRecurrenceSwitch"));
    // Set before the connection below, so restoring the stored value can't start another rebuild
    // in the middle of this one.
    toggle->setChecked(m_state.applyCompositionToRecurrence);
    layout->addWidget(toggle);
    connect(toggle, &AppSwitch::toggled, this, [this](bool on) {
        m_state.applyCompositionToRecurrence = on;
        // The caption above the switch is chosen from the stored value, so it needs a redraw to
        // follow the change.
        rebuild();
    });
    m_layout->addWidget(row);
}

} // namespace oravela

#include "moc_composition_dialog.cpp"
