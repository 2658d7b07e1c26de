/*
 * Collects how the kits of a stock entry came about: assembled from components in stock, each with
 * an optional lot, or bought with their contents listed row by row. The widgets are a view over
 * m_state.kitEntry(): a choice or a typed text is written there, and lots, rows and titles are
 * drawn from it again. rebuild() makes the selects and rows anew and ends in redraw(), which
 * adjusts visibility, the source bar and the row titles without touching the editors.
 * addComponents() loads the stock items, lets the user pick, and turns the picks into purchase
 * rows.
 */
#include "features/stock/widgets/stock_kit_entry_panel.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_movement_state.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_picker.h"
#include "features/stock/widgets/stock_item_form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Empties a column that holds widgets directly. takeAt() takes out the layout item alone: the
// widget stays a child of its parent, so it is hidden at once and would otherwise show until the
// event loop deletes it. The deletion must be deferred because rebuildRows() runs inside the click
// of a remove button that sits in one of these rows. The item itself belongs to the caller after
// takeAt().
void clearColumn(QVBoxLayout* column)
{
    while (QLayoutItem* child = column->takeAt(0)) {
        if (QWidget* widget = child->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete child;
    }
}

QString kitComponentName(const QJsonObject& component)
{
    // A component without a name is shown as "Insumo" in titles, lot labels and tooltips alike.
    return readText(component, u"name", QStringLiteral("Insumo"));
}

// "Resina (x1/kit → entram 2)": the amount per kit and what enters with the kits typed.
QString purchaseTitle(const QJsonObject& component, const QJsonValue& quantity, qint64 kits)
{
    // The kit count arrives in thousandths, so 2 kits are 2000 and stockQuantityValue() gives 2.
    // With 1.5 per kit the title then says that 3 enter.
    const double perKit = parseStockDecimal(quantity, 4);
    return kitComponentName(component) + QStringLiteral(" (x") + formatStockQuantity(QJsonValue(perKit), 4)
        + QStringLiteral("/kit → entram ") + formatStockQuantity(QJsonValue(perKit * stockQuantityValue(kits))) + u')';
}

// The outcome of the picker together with the items it offered. A pick carries an item's id and
// amount, so the items are needed to find the full record again. Empty picks mean that no list of
// picks came back, and the rows then stay as they are.
struct PurchaseCandidates
{
    JsonList items;
    std::optional<StockPickList> picks;
};

// Parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's set would dangle after the first suspension. The pointer is a QPointer
// so that a panel destroyed during the load is noticed before a dialog is opened over it.
QCoro::Task<PurchaseCandidates> pickPurchaseComponents(QPointer<QWidget> context, QSet<QString> locked)
{
    PurchaseCandidates answer;
    QCoro::Task<JsonList> load = readProvider(stockApiProvider).getAllStockItems(false);
    const JsonList all = co_await std::move(load);
    if (!context)
        co_return answer;
    // Kits are left out of the candidates, so a kit cannot be picked as a component here.
    for (const QJsonObject& item : all) {
        if (!isStockKit(item))
            answer.items.append(item);
    }
    StockPickerOptions options;
    // Ids that already have a purchase row are handed over as locked, one row per component being
    // the rule: row texts are looked up by item id.
    options.lockedIds = std::move(locked);
    const QString title = QStringLiteral("Adicionar insumo a esta entrada");
    QCoro::Task<std::optional<StockPickList>> picker = showStockPickerDialog(context, answer.items, title, options);
    auto awaitedPicks = co_await std::move(picker);
    answer.picks = std::move(awaitedPicks);
    co_return answer;
}

} // namespace

// The state is kept by reference and must outlive the panel. Lot selects and purchase rows are not
// built here; they come with the first rebuild(), once the composition is there.
StockKitEntryPanel::StockKitEntryPanel(StockMovementState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("stockKitEntryPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_sourceCaption = stockTextLabel(QStringLiteral("Como está montando os kits?"), QStringLiteral("caption"), this);
    column->addWidget(m_sourceCaption);
    m_source = new AppSegmentedBar({}, this);
    m_source->setObjectName(QStringLiteral("stockMovementKitSource"));
    column->addWidget(m_source);
    m_lots = new QWidget(this);
    m_lotsColumn = new QVBoxLayout(m_lots);
    m_lotsColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_lots);
    m_purchase = new QFrame(this);
    m_purchase->setObjectName(QStringLiteral("stockMovementKitPurchase"));
    // A tinted box, as the movement's stock panel.
    m_purchase->setAttribute(Qt::WA_StyledBackground);
    // The rule names the box by its object name, so the background and radius do not spread to the
    // labels and editors inside it.
    m_purchase->setStyleSheet(QStringLiteral("#stockMovementKitPurchase { background: %1; border-radius: 10px; }")
                                  .arg(appColors().sage50.name()));
    auto* box = new QVBoxLayout(m_purchase);
    box->addWidget(
        stockTextLabel(QStringLiteral("O que veio dentro dos kits"), QStringLiteral("subtitle"), m_purchase));
    QLabel* text = stockTextLabel(
        QStringLiteral("Os insumos não mudam de saldo: só o kit entra. Informe lote, validade e valor por unidade de "
                       "cada item que veio na caixa. Adicionar ou remover aqui altera só este conjunto, sem mudar a "
                       "composição cadastrada."),
        QStringLiteral("caption"), m_purchase);
    text->setWordWrap(true);
    box->addWidget(text);
    auto* rows = new QWidget(m_purchase);
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    box->addWidget(rows);
    m_add = makeTextButton(QStringLiteral("Adicionar insumo"), m_purchase);
    m_add->setObjectName(QStringLiteral("stockMovementKitAddComponent"));
    m_add->setIcon(appIcon(AppIconKind::add, currentAccent().primary, 18));
    connect(m_add, &QPushButton::clicked, this, &StockKitEntryPanel::addComponents);
    box->addWidget(m_add, 0, Qt::AlignLeft);
    column->addWidget(m_purchase);
    // Sets the first visibility and fills the source bar, which was created without items.
    redraw();
}

void StockKitEntryPanel::placeAssembly(QWidget* heading, QWidget* preview)
{
    // The cast holds because the constructor installs a QVBoxLayout. The caption is at 0 and the
    // source bar at 1, so the heading goes to 2, the preview to 3, and the lots move from 2 to 4.
    // Inserting also makes both widgets children of the panel, so they are hidden with it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    const int at = column->indexOf(m_source) + 1;
    column->insertWidget(at, heading);
    column->insertWidget(at + 1, preview);
}

void StockKitEntryPanel::rebuild()
{
    // Lots and rows come first, so that redraw() works on the new widgets and not on those about
    // to be deleted.
    rebuildLots();
    rebuildRows();
    redraw();
}

void StockKitEntryPanel::redraw()
{
    // All three are required: the panel stays hidden for other movements, while the composition is
    // still loading or failed to load, and for a kit with no components.
    const bool entry = m_state.isKitEntry() && m_state.kitLoad() == StockMovementState::KitLoad::loaded
        && !m_state.kitComposition().isEmpty();
    setVisible(entry);
    const StockKitEntry& kit = m_state.kitEntry();
    // Builds the press handler for one source. The state changes first, then the panel is redrawn
    // from it, and last the dialog is told, so a listener finds both already up to date.
    const auto tap = [this](QString source) {
        return [this, source] {
            m_state.kitEntry().setSource(source);
            redraw();
            Q_EMIT changed();
        };
    };
    m_source->setItems({ AppSegmentedItem { QStringLiteral("Com insumos cadastrados no estoque"), !kit.isPurchase(),
                             tap(QStringLiteral("assemble")) },
        AppSegmentedItem {
            QStringLiteral("Adicionar agora os insumos"), kit.isPurchase(), tap(QStringLiteral("purchase")) } });
    // The part not in use is hidden, not emptied, so going back to the other source finds its lots
    // or rows as they were left.
    m_lots->setVisible(!kit.isPurchase());
    m_purchase->setVisible(kit.isPurchase());
    m_add->setEnabled(!m_loadingItems);
    m_add->setText(m_loadingItems ? QStringLiteral("Carregando insumos...") : QStringLiteral("Adicionar insumo"));
    const QList<StockKitEntry::PurchaseRow>& rows = kit.purchaseRows();
    // Titles are rewritten in place when the kit count changes, since rebuilding the rows would
    // take the focus from an editor. Widget and record are matched by position, which holds as
    // long as rebuildRows() follows each change to the purchase rows; the double bound keeps the
    // loop within the shorter of the two.
    for (int index = 0; index < m_rowsColumn->count() && index < rows.size(); ++index) {
        if (QWidget* block = m_rowsColumn->itemAt(index)->widget())
            if (auto* title = block->findChild<QLabel*>(QStringLiteral("stockMovementPurchaseTitle")))
                title->setText(purchaseTitle(rows.at(index).component, rows.at(index).quantity, m_state.quantity()));
    }
}

void StockKitEntryPanel::rebuildLots()
{
    clearColumn(m_lotsColumn);
    // Read once, so every lot label of this pass is made against the same day.
    const QDate today = readProvider(clinicClockProvider).today();
    for (const QJsonObject& row : m_state.kitComposition()) {
        const QJsonObject component = row.value(u"component").toObject();
        const QString id = stockItemId(component);
        const JsonList lots = m_state.kitEntry().lotsOf(id);
        // No select is built without an id to store the choice under or without lots to choose
        // from. A component with an id may still show the state's hint instead; one without an id
        // is skipped silently.
        if (id.isEmpty() || lots.isEmpty()) {
            const std::optional<QString> hint = id.isEmpty() ? std::nullopt : m_state.kitEntry().lotHint(id);
            if (hint) {
                QLabel* label = stockTextLabel(
                    kitComponentName(component) + QStringLiteral(": ") + *hint, QStringLiteral("muted"), m_lots);
                label->setObjectName(QStringLiteral("kit-lote-hint-") + id);
                m_lotsColumn->addWidget(label);
            }
            continue;
        }
        auto* select = new AppSelectField(QStringLiteral("Lote de ") + kitComponentName(component), m_lots);
        select->setObjectName(QStringLiteral("kit-lote-") + id);
        QList<AppSelectOption> options;
        for (const QJsonObject& lot : lots)
            options.append(labeledValueOption(stockLotLabel(lot, false, today), stockItemId(lot)));
        select->setOptions(options);
        const std::optional<QString> chosen = m_state.kitEntry().lotChoice(id);
        select->setValue(chosen ? QVariant(*chosen) : QVariant());
        // Connected after setValue(), so showing the stored choice is not taken for a new one and
        // does not emit changed().
        connect(select, &AppSelectField::valueChanged, this, [this, id](const QVariant& value) {
            // A null or empty value clears the choice for this component instead of storing an
            // empty lot id.
            m_state.kitEntry().chooseLot(
                id, value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString()));
            Q_EMIT changed();
        });
        m_lotsColumn->addWidget(select);
    }
}

void StockKitEntryPanel::rebuildRows()
{
    // The old editors go, but what was typed survives: buildRow() fills the new ones from the
    // texts the state keeps per item id.
    clearColumn(m_rowsColumn);
    for (const StockKitEntry::PurchaseRow& row : m_state.kitEntry().purchaseRows())
        m_rowsColumn->addWidget(buildRow(row.component, row.quantity));
}

QWidget* StockKitEntryPanel::buildRow(const QJsonObject& component, const QJsonValue& quantity)
{
    const QString id = stockItemId(component);
    // Made without a parent; rebuildRows() hands it to the column, whose widget then owns it.
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("purchase-component-") + id);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 4);
    auto* heading = new QHBoxLayout;
    QLabel* title = stockTextLabel(purchaseTitle(component, quantity, m_state.quantity()), QString(), block);
    title->setObjectName(QStringLiteral("stockMovementPurchaseTitle"));
    heading->addWidget(title, 1);
    const QString name = kitComponentName(component);
    auto* remove = new AppIconButton(
        AppIconKind::remove, QStringLiteral("Remover ") + name + QStringLiteral(" desta entrada"), block, 18, 30);
    remove->setIconName(QStringLiteral("delete"));
    // The id is captured by value because the component belongs to the very row being removed. The
    // row leaves the state before the rebuild, which reads the rows from there.
    connect(remove, &QAbstractButton::clicked, this, [this, id] {
        m_state.kitEntry().removePurchaseRow(id);
        rebuildRows();
        Q_EMIT changed();
    });
    heading->addWidget(remove);
    column->addLayout(heading);
    // This reference only fills the editors below. The handlers ask for textsOf(id) again at each
    // change instead of holding a reference while rows come and go.
    StockKitEntry::RowTexts& texts = m_state.kitEntry().textsOf(id);
    QLineEdit* batch = stockFormEdit(QStringLiteral("stockMovementPurchaseBatch"), texts.batch, QString());
    QLineEdit* expiry
        = stockFormEdit(QStringLiteral("stockMovementPurchaseExpiry"), texts.expiry, QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(expiry, AppMasks::newDate());
    QLineEdit* cost = stockMoneyEdit(QStringLiteral("stockMovementPurchaseCost"), texts.cost);
    connect(batch, &QLineEdit::textChanged, this,
        [this, id](const QString& typed) { m_state.kitEntry().textsOf(id).batch = typed; });
    connect(expiry, &QLineEdit::textChanged, this,
        [this, id](const QString& typed) { m_state.kitEntry().textsOf(id).expiry = typed; });
    connect(cost, &QLineEdit::textChanged, this,
        [this, id](const QString& typed) { m_state.kitEntry().textsOf(id).cost = typed; });
    auto* inputs = new QHBoxLayout;
    inputs->addWidget(stockFormFrame(QStringLiteral("Lote"), batch), 1);
    inputs->addWidget(stockFormFrame(QStringLiteral("Validade"), expiry), 1);
    inputs->addWidget(stockFormFrame(QStringLiteral("Valor por unidade"), cost), 1);
    column->addLayout(inputs);
    return block;
}

void StockKitEntryPanel::addComponents()
{
    if (m_loadingItems)
        return;
    // Stays set while the items load and while the picker is open, so a second press cannot start
    // another round. Both callbacks below must clear it, or the button would stay disabled.
    m_loadingItems = true;
    redraw();
    QSet<QString> locked;
    for (const StockKitEntry::PurchaseRow& row : m_state.kitEntry().purchaseRows())
        locked.insert(stockItemId(row.component));
    whileAlive(
        this, pickPurchaseComponents(QPointer<QWidget>(this), locked),
        [this](PurchaseCandidates answer) {
            m_loadingItems = false;
            if (answer.picks) {
                QList<StockKitEntry::PurchaseRow> rows;
                // Each pick is matched to its full record by id, and one with no match is dropped.
                // Amounts come in thousandths: a pick of 1500 is stored as 1.5 per kit.
                for (const StockPick& pick : *answer.picks) {
                    if (const std::optional<QJsonObject> item = recordWithId(answer.items, pick.itemId))
                        rows.append({ *item, QJsonValue(stockQuantityValue(pick.thousandths)) });
                }
                // Existing rows keep their editors when nothing was added.
                if (m_state.kitEntry().addPurchaseRows(rows) > 0)
                    rebuildRows();
            }
            redraw();
            Q_EMIT changed();
        },
        [this](const std::exception_ptr& error) {
            reportUnexpectedError(error);
            // Cleared before redraw(), which takes the button's text and enabled state from this
            // flag.
            m_loadingItems = false;
            redraw();
            AppNotice::error(this, QStringLiteral("Não foi possível carregar os insumos. Tente novamente."));
        });
}

} // namespace oravela

#include "moc_stock_kit_entry_panel.cpp"
