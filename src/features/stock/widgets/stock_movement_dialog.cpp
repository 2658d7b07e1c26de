/*
 * Draws the stock movement dialog, in which one form serves entries, exits, sales, returns,
 * adjustments, transfers and kit assemblies. The constructor builds the fields for them once, in
 * display order, and redraw() then shows the ones that the chosen type needs. An edit travels from
 * the widget's signal into m_state and usually back through redraw(), which copies the state to
 * the widgets that share a value. Submitting turns m_state into a submission that goes out through
 * the caller's Send. The opener gets an outcome telling either that stock may have moved or which
 * kit component to move instead.
 */
#include "features/stock/widgets/stock_movement_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_settings.h"
#include "features/stock/supplier_autocomplete_field.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_kit_entry_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A transfer card: a tinted, outlined box whose head holds an icon, the title and, for a user working in one
// clinic, that clinic's name (both cards name the current clinic, also when the stock goes to another one).
QWidget* stockTransferCard(const QString& title, QStringView icon, QWidget* body)
{
    const AppColorsExt& colors = appColors();
    auto* card = new QFrame;
    // The property limits the style to this box. A bare QFrame selector would also draw a
    // background and border on the labels inside, because QLabel is a QFrame.
    card->setProperty("stockTransferCard", true);
    card->setStyleSheet(QStringLiteral("QFrame[stockTransferCard=\"true\"] { background: %1; border: 1px solid %2; "
                                       "border-radius: 10px; }")
                            .arg(colors.sage50.name(), colors.borderSoft.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* mark = new QLabel(head);
    mark->setPixmap(iconPixmap(icon, currentAccent().primary, 20));
    row->addWidget(mark);
    row->addWidget(stockTextLabel(title, QStringLiteral("subtitle"), head));
    const AuthNotifier& auth = readProvider(authProvider);
    const QString clinic = auth.currentUnit() ? readText(*auth.currentUnit(), u"name").trimmed() : QString();
    // The clinic is left out when the user works across all units, when there is no current unit
    // and when its name is blank after trimming.
    if (!auth.isAllUnitsScope() && !clinic.isEmpty()) {
        QLabel* name = stockTextLabel(QStringLiteral("Clínica: ") + clinic, QStringLiteral("caption"), head);
        name->setObjectName(QStringLiteral("stockMovementTransferClinic"));
        name->setWordWrap(false);
        row->addWidget(name);
    }
    row->addStretch(1);
    column->addWidget(head);
    column->addWidget(body);
    return card;
}

// The pair of conversions between a field's optional id and a select's value: no id becomes a null
// QVariant here, and chosenId turns that null back into no id.
QVariant optionValue(const std::optional<QString>& id) { return id ? QVariant(*id) : QVariant(); }

// An empty string counts as no choice, just as null does, so the state never receives an empty id
// from a select.
std::optional<QString> chosenId(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

// A lot whose number is missing or blank is titled "Movimentar lote sem número — " and the item's
// name. Without a lot only the item is named.
QString movementTitle(const StockMovementInputs& inputs)
{
    const QString name = inputs.item.value(u"name").toString();
    if (!inputs.lot)
        return QStringLiteral("Movimentar — ") + name;
    const QString number = inputs.lot->value(u"batch_number").toString().trimmed();
    return QStringLiteral("Movimentar lote ") + (number.isEmpty() ? QStringLiteral("sem número") : number)
        + QStringLiteral(" — ") + name;
}

// Adds a caption with an empty value label under it to the column. The value is returned and the
// caption handed out through the reference, so that a caller can later hide the two together.
QLabel* metricValue(QLabel*& caption, const QString& text, QWidget* parent, QVBoxLayout* column)
{
    caption = stockTextLabel(text, QStringLiteral("caption"), parent);
    auto* value = stockTextLabel(QString(), QStringLiteral("subtitle"), parent);
    column->addWidget(caption);
    column->addWidget(value);
    return value;
}

// Passing no colour clears the label's style sheet. Without that, a number once drawn in a warning
// colour would keep it after returning to normal.
void setColored(QLabel* label, const QString& text, const std::optional<QColor>& color)
{
    label->setText(text);
    label->setStyleSheet(color ? QStringLiteral("color: %1;").arg(color->name()) : QString());
}

// Sets a select only where it changed: each new value builds the shown row afresh.
void refreshSelect(AppSelectField* field, const QList<AppSelectOption>& options, const QVariant& value)
{
    const QList<AppSelectOption>& shown = field->options();
    // The sizes are compared first because this form of std::equal reads as many options as the
    // field shows; a shorter new list would otherwise be read past its end. Order counts: the same
    // options in another order are a change.
    const bool same = shown.size() == options.size()
        && std::equal(
            shown.cbegin(), shown.cend(), options.cbegin(), [](const AppSelectOption& a, const AppSelectOption& b) {
                return a.label == b.label && sameOptionValue(a.value, b.value);
            });
    if (!same)
        field->setOptions(options);
    // The value follows the options, and is set again after a change of options even when it is
    // equal. With both unchanged the select is not touched, which matters because redraw() runs on
    // each keystroke in a quantity.
    if (!same || !sameOptionValue(field->value(), value))
        field->setValue(value);
}

// A kit's composition and where a deduction of each component starts: the service's entries, else each
// component's lots read one after the other. A failed lot read is told on the lines, never stops the entry.
struct StockKitEntryLoad
{
    // Rows of the kit, each holding its part under "component". The entries in `deductions` name
    // theirs by "stock_item_id" instead, and that is the key the two lists are matched on.
    JsonList composition;
    JsonList deductions;
    bool lotInfoFailed = false;
};

// The id is taken by value because a coroutine goes on after its caller has moved on: a reference
// parameter could point to a string that is gone by the time the lots are read.
QCoro::Task<StockKitEntryLoad> fetchKitEntry(QString kitId)
{
    const StockApi& api = readProvider(stockApiProvider);
    // Both reads are under way before the first one is awaited. The deductions are awaited inside
    // a try, so their failure cannot skip the await of the composition.
    QCoro::Task<JsonList> composition = api.getStockKitComponents(kitId);
    QCoro::Task<JsonList> deductions = api.getStockKitComponents(kitId, true);
    StockKitEntryLoad load;
    try {
        auto awaitedDeductions = co_await std::move(deductions);
        load.deductions = std::move(awaitedDeductions);
    } catch (...) {
        // A failure here is not the end: `deductions` stays empty, so the loop below reads the
        // lots of each component that has an id.
        reportUnexpectedError(std::current_exception());
        load.lotInfoFailed = true;
    }
    // Awaited outside any try on purpose: without a composition there is nothing to draw, so this
    // failure leaves the coroutine and reaches the error handler in loadKitComposition.
    auto awaitedComposition = co_await std::move(composition);
    load.composition = std::move(awaitedComposition);
    QSet<QString> known;
    for (const QJsonObject& entry : load.deductions) {
        if (entry.value(u"stock_item_id").isString())
            known.insert(entry.value(u"stock_item_id").toString());
    }
    for (const QJsonObject& row : load.composition) {
        const QString id = stockItemId(row.value(u"component").toObject());
        // Only the gaps are filled. With components A, B and C and service entries for A and C,
        // just B's lots are read here.
        if (id.isEmpty() || known.contains(id))
            continue;
        // The try stands inside the loop so that one component's failed read marks the load and
        // the next components are still read.
        try {
            QCoro::Task<JsonList> read = api.getStockLots(id, false, true);
            const JsonList lots = co_await std::move(read);
            QJsonObject entry { { "stock_item_id", id } };
            // The entry starts as a copy of the first lot's fields, with the full list added under
            // "lots". For lots L1 and L2 it carries L1's values and both lots; with no lots it
            // holds just the id and an empty list.
            if (!lots.isEmpty()) {
                for (auto key = lots.first().begin(); key != lots.first().end(); ++key)
                    entry.insert(key.key(), key.value());
            }
            // Set again after the copy, since insert() replaces an existing key and the lot may
            // bring a "stock_item_id" of its own. The entry has to keep the component's id to be
            // found later.
            entry.insert("stock_item_id", id);
            entry.insert("lots", toJsonArray(lots));
            load.deductions.append(entry);
        } catch (...) {
            reportUnexpectedError(std::current_exception());
            load.lotInfoFailed = true;
        }
    }
    co_return load;
}

// Asked while a select is being built and passed on as a plain bool, so an open dialog keeps the
// answer it was built with.
bool canManageStock() { return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("stock.write")); }

} // namespace

// The base class is initialised before the members, so movementTitle() still reads complete inputs
// before they are moved into m_state. Swapping that for something computed after the move would
// give a title from emptied data.
StockMovementDialog::StockMovementDialog(QWidget* context, StockMovementInputs inputs, Send send)
    : AppFormDialog(context, movementTitle(inputs))
    , m_state(std::move(inputs))
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("stockMovementDialog"));
    // Each of these appends its rows to the form, so the order of the calls is the order on
    // screen: the entry's fields come before the transfer cards, and the reason and notes close
    // the form.
    buildPanel();
    buildKitScope();
    buildChoices();
    buildOrigin();
    buildEntry();
    buildTransfer();
    buildKit();
    buildCommon();
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(QStringLiteral("Registrar"));
    m_submit->setObjectName(QStringLiteral("stockMovementSubmit"));
    // QDialog lets Enter in a field press an auto-default button. Turning that off here and on the
    // hand-over button keeps Enter in a quantity or barcode field from recording or leaving the
    // dialog.
    cancel->setAutoDefault(false);
    m_submit->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &StockMovementDialog::submit);
    m_handOver = makeFilledButton(QStringLiteral("Movimentar este item"));
    m_handOver->setObjectName(QStringLiteral("stockMovementHandOver"));
    m_handOver->setAutoDefault(false);
    connect(m_handOver, &QPushButton::clicked, this, &StockMovementDialog::handOver);
    // All three buttons are installed at once. redraw() shows either the hand-over button or the
    // submit button, never both.
    setActions({ cancel, m_handOver, m_submit });
    m_save = new SaveAction(this, m_submit, QStringLiteral("Erro ao registrar movimentação"));
    m_save->lockWhileSaving({ cancel, fields() });
    // Comes after all the building because loading starts with a redraw(), which touches the kit
    // panel, both action buttons and the form's fields. The redraw() after it gives an item that
    // is no kit its first drawing.
    if (m_state.isKit())
        loadKitComposition();
    redraw();
}

void StockMovementDialog::buildPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("stockMovementPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(
        QStringLiteral("#stockMovementPanel { background: %1; border-radius: 10px; }").arg(appColors().sage50.name()));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 12, 16, 12);
    // Takes the first metric's caption, which needs no handle because that metric is never hidden.
    // The other two captions are kept so that redrawPanel can hide them along with their values.
    QLabel* unused = nullptr;
    for (int index = 0; index < 3; ++index) {
        auto* column = new QVBoxLayout;
        row->addLayout(column, 1);
        if (index == 0)
            m_current = metricValue(unused,
                m_state.hasFixedLot() ? QStringLiteral("Saldo do lote") : QStringLiteral("Estoque atual"), panel,
                column);
        else if (index == 1)
            m_projected = metricValue(m_projectedCaption, QStringLiteral("Novo estoque"), panel, column);
        else
            m_untracked = metricValue(m_untrackedCaption, QStringLiteral("Fora de lote"), panel, column);
    }
    m_current->setObjectName(QStringLiteral("stockMovementCurrent"));
    m_projected->setObjectName(QStringLiteral("stockMovementProjected"));
    m_untracked->setObjectName(QStringLiteral("stockMovementUntracked"));
    fields()->addFullWidthField(panel);
}

// The bar starts empty because its segments depend on the current scope and are set in redraw().
// The component picked below is held in m_delegateId and not in m_state: it names an item to hand
// over and is no part of this movement.
void StockMovementDialog::buildKitScope()
{
    m_kitScope = new AppSegmentedBar({});
    m_kitScope->setObjectName(QStringLiteral("stockMovementKitScope"));
    fields()->addFullWidthField(m_kitScope);
    m_kitComponent = new AppSelectField(QStringLiteral("Qual item do kit?"));
    m_kitComponent->setObjectName(QStringLiteral("stockMovementKitComponent"));
    connect(m_kitComponent, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_delegateId = chosenId(value);
        redraw();
    });
    fields()->addFullWidthField(m_kitComponent);
}

// Closes with the chosen component as a map, which runStockMovementDialog tells apart from the
// true or false of a normal close. If nothing is chosen or the id is no longer in the composition,
// the dialog stays open.
void StockMovementDialog::handOver()
{
    for (const QJsonObject& row : m_state.kitComposition()) {
        const QJsonObject component = row.value(u"component").toObject();
        if (m_delegateId && stockItemId(component) == *m_delegateId) {
            closeWith(QVariant(component.toVariantMap()));
            return;
        }
    }
}

void StockMovementDialog::buildChoices()
{
    m_type = new AppSelectField(QStringLiteral("O que você está fazendo?"));
    m_type->setObjectName(QStringLiteral("stockMovementType"));
    QList<AppSelectOption> options;
    for (const QString& type : m_state.availableTypes())
        options.append(labeledValueOption(stockMovementChoiceLabel(type), type));
    m_type->setOptions(options);
    // The preset type is shown before the signal is connected, so opening the dialog does not run
    // chooseType() on fields that already hold their starting values.
    m_type->setValue(optionValue(m_state.fields().type));
    connect(m_type, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.chooseType(value.toString());
        // Only a chosen patient is put away: an empty field keeps what is being typed in it.
        for (PatientPickerField* picker : { m_patient, m_salePatient }) {
            if (picker->patient())
                picker->setPatient(std::nullopt);
        }
        redraw();
    });
    fields()->addFullWidthField(m_type);
    m_adjust = new AppSegmentedBar({});
    m_adjust->setObjectName(QStringLiteral("stockMovementAdjust"));
    fields()->addFullWidthField(m_adjust);
    m_return = new AppSegmentedBar({});
    m_return->setObjectName(QStringLiteral("stockMovementReturn"));
    fields()->addFullWidthField(m_return);
}

// Called twice, for the exit's row and for the transfer's origin card, since a widget can stand in
// only one place. Both buttons run the same scanLot(), and redrawVisibility shows at most one of
// them.
QWidget* StockMovementDialog::makeScanRow()
{
    auto* scan = makeTonalButton(QStringLiteral("Escanear item"));
    scan->setObjectName(QStringLiteral("stockMovementScan"));
    scan->setToolTip(QStringLiteral("Bipe o código de barras: preenche estoque, lugar e lote."));
    scan->setIcon(themedIcon(u"barcode_scanner", appColors().sage700));
    connect(scan, &QPushButton::clicked, this, &StockMovementDialog::scanLot);
    return atLineStart(scan);
}

// Makes one of three selects on the same locationId: the exit's, the entry's and the transfer
// origin's. A change is written to m_state, and redraw() then brings the other two in line.
AppSelectField* StockMovementDialog::makeLocationSelect()
{
    auto* location = new AppSelectField(QStringLiteral("Estoque"));
    location->setObjectName(QStringLiteral("stockMovementLocation"));
    location->setManage(
        AppSelectManage { [this] { manageLocations(); }, canManageStock(), QStringLiteral("Gerenciar estoques") });
    connect(location, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The movement's direction is asked when the value changes, not when the select is built,
        // because the type can change while the dialog is open.
        if (m_state.isIncoming())
            m_state.chooseEntryLocation(chosenId(value));
        else
            m_state.chooseOriginLocation(chosenId(value));
        redraw();
    });
    return location;
}

// The counterpart of makeLocationSelect for the place inside the stock. An entry only notes where
// the goods go, while for an outgoing movement the choice passes through chooseOriginPlace().
AppSelectField* StockMovementDialog::makePlaceSelect()
{
    auto* place = new AppSelectField(QStringLiteral("Lugar"));
    place->setObjectName(QStringLiteral("stockMovementPlace"));
    place->setManage(
        AppSelectManage { [this] { manageLocations(); }, canManageStock(), QStringLiteral("Gerenciar lugares") });
    connect(place, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (m_state.isIncoming())
            m_state.fields().physicalLocationId = chosenId(value);
        else
            m_state.chooseOriginPlace(chosenId(value));
        redraw();
    });
    return place;
}

// Shared by the exit and the transfer. The value may be null for the "—" line, which becomes no
// lot, or stockUntrackedLotId for the quantity outside lots, so lotId is not always the id of a
// real lot.
AppSelectField* StockMovementDialog::makeLotSelect()
{
    auto* lot = new AppSelectField(QStringLiteral("Lote"));
    lot->setObjectName(QStringLiteral("stockMovementLot"));
    connect(lot, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.fields().lotId = chosenId(value);
        redraw();
    });
    return lot;
}

// Makes one of three edits on a single amount. Typing 3 in the transfer card stores "3" in the
// state, and the redraw() that follows writes "3" into the other two. The state holds the text as
// typed, not a number.
QLineEdit* StockMovementDialog::makeQuantityEdit()
{
    QLineEdit* quantity = stockFormEdit(QStringLiteral("stockMovementQuantity"), m_state.fields().quantity, QString());
    installInputFormatter(quantity, stockQuantityInputFormatter());
    connect(quantity, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.fields().quantity = text;
        redraw();
    });
    return quantity;
}

void StockMovementDialog::buildOrigin()
{
    m_scanRow = makeScanRow();
    fields()->addFullWidthField(m_scanRow);
    m_location = makeLocationSelect();
    m_place = makePlaceSelect();
    fields()->addFieldRow({ m_location, m_place });
    m_lot = makeLotSelect();
    // A row of its own, so that the entry's fields after it pair up in their order.
    fields()->addFieldRow({ m_lot });
}

void StockMovementDialog::buildEntry()
{
    // An entry reads quantity first and its stock and place after the unit value: fields of its own.
    m_entryQuantity = makeQuantityEdit();
    m_entryQuantityFrame = stockFormFrame(QStringLiteral("Quantidade"), m_entryQuantity);
    fields()->addField(m_entryQuantityFrame);
    m_entryLot = new QComboBox;
    m_entryLot->setObjectName(QStringLiteral("stockMovementEntryLot"));
    m_entryLot->setEditable(true);
    // With the default policy, Enter would add the typed number to the list as an item without an
    // id. The tests for an index above 0 would then take it for an existing lot.
    m_entryLot->setInsertPolicy(QComboBox::NoInsert);
    m_entryLot->lineEdit()->setPlaceholderText(QStringLiteral("Novo lote — digite o número"));
    // Index 0 carries no id and means a new lot; the existing lots follow from index 1 with their
    // id as item data. The handlers below and redrawSelects rely on this: an index above 0 is a
    // chosen lot, -1 is free text.
    m_entryLot->addItem(QStringLiteral("Novo lote"));
    const QDate today = readProvider(clinicClockProvider).today();
    for (const QJsonObject& lot : m_state.lotsWithStock())
        m_entryLot->addItem(stockLotLabel(lot, m_state.isKit(), today), stockItemId(lot));
    // Adding items to an empty box selects the first one, so the choice is taken back here to let
    // the placeholder show. This happens before the signals are connected and leaves the state
    // alone.
    m_entryLot->setCurrentIndex(-1);
    m_entryLot->setEditText(QString());
    // activated comes only from a user's pick, not from setCurrentIndex(), so resetting the box in
    // code does not run this. Picking "Novo lote" finds no data and clears the lot id.
    connect(m_entryLot, &QComboBox::activated, this, [this](int index) {
        m_state.fields().lotId = chosenId(m_entryLot->itemData(index));
        // Without this the words "Novo lote" would stay in the edit and be kept as the new lot's
        // number. Emptying it runs the handler below, which stores an empty number.
        if (index == 0)
            m_entryLot->setEditText(QString());
        redraw();
    });
    connect(m_entryLot, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Typing a number over a chosen lot makes it a new lot.
        if (m_entryLot->currentIndex() > 0 && text != m_entryLot->itemText(m_entryLot->currentIndex())) {
            // Moving to index -1 empties the edit, so the typed text is put back afterwards. The
            // calls nested in these lines find no chosen lot any more and simply store the text,
            // which ends the recursion.
            m_state.fields().lotId.reset();
            m_entryLot->setCurrentIndex(-1);
            m_entryLot->setEditText(text);
        }
        // A chosen lot's label is no number of a new lot.
        m_state.fields().batch = m_entryLot->currentIndex() > 0 ? QString() : text;
    });
    m_entryLotFrame = stockFormFrame(
        QStringLiteral("Lote"), m_entryLot, QStringLiteral("Escolha um lote ou digite o número do novo"));
    m_expiry = stockFormEdit(QStringLiteral("stockMovementExpiry"), QString(), QStringLiteral("dd/mm/aaaa"));
    installInputFormatter(m_expiry, AppMasks::newDate());
    // The text is stored as typed and without a redraw(), so keystrokes here do not work out the
    // submit button's state again. The cost, barcode, brand, reason and notes are handled the same
    // way.
    connect(m_expiry, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.fields().expiry = text; });
    m_expiryRow = new QWidget;
    auto* expiryLine = new QHBoxLayout(m_expiryRow);
    expiryLine->setContentsMargins(0, 0, 0, 0);
    expiryLine->addWidget(stockFormFrame(QStringLiteral("Validade"), m_expiry), 1);
    auto* calendar = new AppIconButton(AppIconKind::calendar, QStringLiteral("Escolher data"), m_expiryRow);
    calendar->setObjectName(QStringLiteral("stockMovementExpiryPick"));
    connect(calendar, &AppIconButton::clicked, this, &StockMovementDialog::pickExpiry);
    expiryLine->addWidget(calendar, 0, Qt::AlignBottom);
    fields()->addField(m_entryLotFrame);
    fields()->addField(m_expiryRow);
    m_cost = stockMoneyEdit(QStringLiteral("stockMovementCost"), QString());
    connect(m_cost, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.fields().cost = text; });
    // A placeholder label: redrawSelects replaces it with the item's unit and the mark for
    // required or optional.
    m_costFrame = stockFormFrame(QStringLiteral("Valor"), m_cost);
    fields()->addField(m_costFrame);
    m_entryLocation = makeLocationSelect();
    m_entryLocation->frame()->setLabel(QStringLiteral("Estoque *"));
    m_entryPlace = makePlaceSelect();
    fields()->addField(m_entryLocation);
    fields()->addField(m_entryPlace);
    m_barcodeRow = new QWidget;
    auto* barcodeLine = new QHBoxLayout(m_barcodeRow);
    barcodeLine->setContentsMargins(0, 0, 0, 0);
    m_barcode = stockFormEdit(QStringLiteral("stockMovementBarcode"), QString(), QString());
    connect(m_barcode, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.fields().barcode = text; });
    auto* read = new AppIconButton(AppIconKind::qrCode, QStringLiteral("Ler código"), m_barcodeRow);
    // A prompt left without a code keeps the text that was there. A code is put in through the
    // edit, whose textChanged carries it into the state, so there is one way into
    // fields().barcode.
    connect(read, &AppIconButton::clicked, this, [this] {
        whileAlive(this, promptStockBarcode(this), [this](std::optional<QString> code) {
            if (code)
                m_barcode->setText(*code);
        });
    });
    barcodeLine->addWidget(stockFormFrame(QStringLiteral("Código de barras (opcional)"), m_barcode), 1);
    barcodeLine->addWidget(read);
    fields()->addField(m_barcodeRow);
    m_brand = addLine(
        QStringLiteral("stockMovementBrand"), QStringLiteral("Marca (opcional)"), &StockMovementFields::brand);
    m_supplier = new SupplierAutocompleteField(
        QString(), [this](const QString& text) { m_state.fields().supplier = text; }, QStringLiteral("Fornecedor *"));
    m_supplier->setObjectName(QStringLiteral("stockMovementSupplier"));
    fields()->addField(m_supplier);
}

// An entering lot usually expires within the years ahead: the calendar opens a year from today.
void StockMovementDialog::pickExpiry()
{
    const QDate today = readProvider(clinicClockProvider).today();
    // The range runs from January of last year to January twenty years ahead: in 2030, from 1
    // January 2029 to 1 January 2050. An expired lot can therefore still be entered by its recent
    // date.
    const QDate first(today.year() - 1, 1, 1);
    const QDate last(today.year() + 20, 1, 1);
    // A date already typed is where the calendar opens. An empty or half-typed field does not
    // parse and falls back to 365 days from the clinic's today.
    const QDate initial = AppMasks::parseDate(m_expiry->text()).value_or(today.addDays(365));
    whileAlive(this, showAppDatePicker(this, first, initial, last), [this](std::optional<QDate> date) {
        if (date)
            setMaskedText(m_expiry, date->toString(QStringLiteral("dd/MM/yyyy")));
    });
}

// Builds a plain text field bound to one string of StockMovementFields, named by a pointer to
// member. Only the edit is returned; redrawVisibility reaches its frame through
// stockFieldFrameOf() when it has to hide label and edit together.
QLineEdit* StockMovementDialog::addLine(const QString& name, const QString& label, QString StockMovementFields::*field)
{
    QLineEdit* edit = stockFormEdit(name, QString(), QString());
    connect(
        edit, &QLineEdit::textChanged, this, [this, field](const QString& text) { m_state.fields().*field = text; });
    fields()->addField(stockFormFrame(label, edit));
    return edit;
}

void StockMovementDialog::buildTransfer()
{
    // The origin card holds selects of its own on the same choices as the exit's.
    auto* origin = new QWidget;
    auto* originFlow = new FlowLayout(origin, 12, 12);
    m_transferLocation = makeLocationSelect();
    m_transferPlace = makePlaceSelect();
    m_transferLot = makeLotSelect();
    m_transferQuantity = makeQuantityEdit();
    // The widths add up to 240 + 240 + 300 + 168 = 948 px without the gaps; in a narrower card the
    // flow layout wraps the fields. The quantity is listed by its frame, so its width covers the
    // label too.
    const QList<std::pair<QWidget*, int>> originFields { { m_transferLocation, 240 }, { m_transferPlace, 240 },
        { m_transferLot, 300 }, { stockFormFrame(QStringLiteral("Quantidade"), m_transferQuantity), 168 } };
    for (const auto& [field, width] : originFields) {
        field->setFixedWidth(width);
        originFlow->addWidget(field);
    }
    auto* originBody = new QWidget;
    auto* originColumn = new QVBoxLayout(originBody);
    originColumn->setContentsMargins(0, 0, 0, 0);
    originColumn->setSpacing(12);
    originColumn->addWidget(origin);
    m_transferScanRow = makeScanRow();
    originColumn->addWidget(m_transferScanRow);
    m_originCard = stockTransferCard(QStringLiteral("De:"), u"outbox", originBody);
    m_originCard->setObjectName(QStringLiteral("stockMovementOriginCard"));
    fields()->addFullWidthField(m_originCard);

    auto* destination = new QWidget;
    auto* destinationColumn = new QVBoxLayout(destination);
    destinationColumn->setContentsMargins(0, 0, 0, 0);
    destinationColumn->setSpacing(12);
    m_destinationKind = new AppSegmentedBar({});
    m_destinationKind->setObjectName(QStringLiteral("stockMovementDestinationKind"));
    destinationColumn->addWidget(m_destinationKind, 0, Qt::AlignLeft);
    m_clinic = new AppSelectField(QStringLiteral("Clínica que recebe *"));
    m_clinic->setObjectName(QStringLiteral("stockMovementClinic"));
    // The clinics come from the inputs and are listed once. redrawSelects later updates only the
    // chosen value. A clinic without a name is listed as "Clínica".
    QList<AppSelectOption> clinics;
    for (const QJsonObject& clinic : m_state.inputs().partnerClinics)
        clinics.append(labeledValueOption(readText(clinic, u"name", QStringLiteral("Clínica")), stockItemId(clinic)));
    m_clinic->setOptions(clinics);
    connect(m_clinic, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.fields().destinationUnitId = chosenId(value);
        redraw();
    });
    m_clinic->setFixedWidth(320);
    destinationColumn->addWidget(m_clinic);
    m_destination = new AppSelectField(QStringLiteral("Estoque"));
    m_destination->setObjectName(QStringLiteral("stockMovementDestination"));
    m_destination->setManage(
        AppSelectManage { [this] { manageLocations(); }, canManageStock(), QStringLiteral("Gerenciar estoques") });
    connect(m_destination, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.chooseDestinationLocation(chosenId(value));
        redraw();
    });
    m_destinationPlace = new AppSelectField(QStringLiteral("Lugar"));
    m_destinationPlace->setObjectName(QStringLiteral("stockMovementDestinationPlace"));
    m_destinationPlace->setManage(
        AppSelectManage { [this] { manageLocations(); }, canManageStock(), QStringLiteral("Gerenciar lugares") });
    connect(m_destinationPlace, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_state.fields().destinationPhysicalLocationId = chosenId(value);
        redraw();
    });
    auto* places = new QWidget;
    auto* placesFlow = new FlowLayout(places, 12, 12);
    for (AppSelectField* field : { m_destination, m_destinationPlace }) {
        field->setFixedWidth(240);
        placesFlow->addWidget(field);
    }
    // Stock and place share one holder so that a sending to another clinic can hide both at once.
    m_destinationPlaces = places;
    destinationColumn->addWidget(places);
    m_destinationCard = stockTransferCard(QStringLiteral("Para:"), u"inbox", destination);
    m_destinationCard->setObjectName(QStringLiteral("stockMovementDestinationCard"));
    fields()->addFullWidthField(m_destinationCard);
}

void StockMovementDialog::buildKit()
{
    m_kitNoteRow = new QWidget;
    auto* noteRow = new QHBoxLayout(m_kitNoteRow);
    noteRow->setContentsMargins(0, 0, 0, 0);
    m_kitNoteIcon = new QLabel(m_kitNoteRow);
    m_kitNoteIcon->setObjectName(QStringLiteral("stockMovementKitNoteIcon"));
    m_kitNoteIcon->setPixmap(iconPixmap(u"info", appColors().inkMuted, 18));
    noteRow->addWidget(m_kitNoteIcon, 0, Qt::AlignTop);
    m_kitNote = stockTextLabel(QString(), QStringLiteral("muted"), m_kitNoteRow);
    m_kitNote->setObjectName(QStringLiteral("stockMovementKitNote"));
    m_kitNote->setWordWrap(true);
    noteRow->addWidget(m_kitNote, 1);
    fields()->addFullWidthField(m_kitNoteRow);
    m_kitRetry = makeTextButton(QStringLiteral("Tentar novamente"));
    m_kitRetry->setObjectName(QStringLiteral("stockMovementKitRetry"));
    connect(m_kitRetry, &QPushButton::clicked, this, &StockMovementDialog::loadKitComposition);
    fields()->addFullWidthField(m_kitRetry);
    // The panel reports edits of its own through changed. The redraw() that follows brings the
    // limit, the preview and the submit button up to date with them.
    m_kitEntry = new StockKitEntryPanel(m_state);
    connect(m_kitEntry, &StockKitEntryPanel::changed, this, &StockMovementDialog::redraw);
    fields()->addFullWidthField(m_kitEntry);
    // The assembly's largest count and its lines follow the source choice.
    m_kitLimit = stockTextLabel(QString(), QStringLiteral("muted"), nullptr);
    m_kitLimit->setObjectName(QStringLiteral("stockMovementKitLimit"));
    m_kitLimit->setWordWrap(true);
    // The label and the preview have no parent yet, and showing one now would open it as a window
    // of its own. The explicit hide() also lasts once they are placed: they do not appear with
    // their new parent until redrawKit shows them.
    m_kitLimit->hide();
    m_kitPreview = new QWidget;
    m_kitPreview->setObjectName(QStringLiteral("stockMovementKitPreview"));
    m_kitPreview->hide();
    // The panel gives the two widgets their place, while this dialog keeps the pointers and goes
    // on deciding their text and visibility.
    m_kitEntry->placeAssembly(m_kitLimit, m_kitPreview);
}

void StockMovementDialog::buildCommon()
{
    m_saleNote
        = stockTextLabel(QStringLiteral("Venda ao paciente: se ele tem plano com este item, a entrega desconta do "
                                        "plano; se não, vira pendência no financeiro dele pelo valor de venda."),
            QStringLiteral("caption"), nullptr);
    m_saleNote->setWordWrap(true);
    // Stands for exits, sales and adjustments; entries and transfers show their own quantity
    // field. The text is shared, so an amount typed under one type is seen under the next unless
    // the state changes it.
    m_quantity = makeQuantityEdit();
    m_quantityFrame = stockFormFrame(QStringLiteral("Quantidade"), m_quantity);
    // A sale asks for the patient, an exit only offers to link one: the two fields say so.
    m_patient = new PatientPickerField(QStringLiteral("Vincular a um paciente (opcional)"));
    m_patient->setObjectName(QStringLiteral("stockMovementPatient"));
    m_salePatient = new PatientPickerField(QStringLiteral("Paciente que levou o item *"));
    m_salePatient->setObjectName(QStringLiteral("stockMovementSalePatient"));
    // Both pickers write the same patientId. That works because redrawVisibility shows at most one
    // of them, and because a change of type empties whichever holds a patient.
    for (PatientPickerField* picker : { m_patient, m_salePatient })
        connect(picker, &PatientPickerField::patientChanged, this, [this](const std::optional<QJsonObject>& patient) {
            m_state.fields().patientId = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
            redraw();
        });
    // The sale's note explains the patient field under it, after the quantity.
    fields()->addFieldRow({ m_quantityFrame });
    fields()->addFullWidthField(m_saleNote);
    fields()->addFieldRow({ m_patient, m_salePatient });
    m_reason = stockFormEdit(QStringLiteral("stockMovementReason"), QString(), QString());
    connect(m_reason, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.fields().reason = text; });
    fields()->addField(stockFormFrame(QStringLiteral("Motivo *"), m_reason));
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("stockMovementNotes"));
    // Tab moves on to the next field, as in the single-line edits, instead of typing a tab into
    // the notes.
    m_notes->setTabChangesFocus(true);
    keepTextAreaLines(m_notes, 2, 4);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_state.fields().notes = m_notes->toPlainText(); });
    fields()->addFullWidthField(stockFormFrame(QStringLiteral("Observações (opcional)"), m_notes));
}

// Runs when a kit's dialog opens and again from "Tentar novamente". The state is put into loading
// and drawn before the request, so a retry at once replaces the failure line with the loading
// line.
void StockMovementDialog::loadKitComposition()
{
    const QString id = stockItemId(m_state.inputs().item);
    m_state.startKitLoad();
    redraw();
    whileAlive(
        this, fetchKitEntry(id),
        [this](const StockKitEntryLoad& load) {
            // Order matters: the state gets the composition and the starting deductions first,
            // then the panel builds its lines from them, and redraw() comes last. A failed lot
            // read still ends up here, carried by lotInfoFailed.
            m_state.setKitComposition(load.composition);
            m_state.kitEntry().setComposition(load.composition, load.deductions, load.lotInfoFailed);
            m_kitEntry->rebuild();
            redraw();
        },
        [this](const std::exception_ptr&) {
            // Reached when the composition itself could not be read. Passing no list, and not an
            // empty one, keeps this case apart from a kit that has no composition.
            m_state.setKitComposition(std::nullopt);
            redraw();
        });
}

// Opens the settings over this dialog and, once they are left, reads stocks and places again,
// whether or not anything was changed there. What is typed in the form is not touched here.
void StockMovementDialog::manageLocations()
{
    whileAlive(this, showStockSettingsDialog(this, StockSettingsTab::locations), [this] {
        // The lambda captures nothing and gets the service as an argument. A coroutine lambda's
        // captures live in the lambda object, which goes out of scope here while the requests are
        // still running; its parameters live on in the coroutine.
        auto both = [](StockRegisterApi& api) -> QCoro::Task<std::pair<JsonList, JsonList>> {
            // Both requests are under way before either answer is awaited; the second is awaited also when the
            // first failed, so that it never ends after its task is gone.
            QCoro::Task<JsonList> stocksRead = api.getStockLocations();
            QCoro::Task<JsonList> placesRead = api.getStockPhysicalLocations();
            JsonList stocks;
            std::exception_ptr failure;
            try {
                auto awaitedStocks = co_await std::move(stocksRead);
                stocks = std::move(awaitedStocks);
            } catch (...) {
                // The error is only kept at this point, since co_await is not allowed inside a
                // catch block and the second answer is still due.
                failure = std::current_exception();
            }
            auto places = co_await std::move(placesRead);
            if (failure)
                std::rethrow_exception(failure);
            co_return std::pair { std::move(stocks), std::move(places) };
        };
        // A failed refresh keeps the lists the dialog had.
        whileAlive(
            this, both(readProvider(stockRegisterApiProvider)),
            [this](std::pair<JsonList, JsonList> lists) {
                // The two lists are replaced together, so the places on offer belong to the same
                // reading as the stocks they are filtered by.
                m_state.setLocations(std::move(lists.first), std::move(lists.second));
                redraw();
            },
            [](const std::exception_ptr&) {});
    });
}

// Brings the widgets in line with m_state, and is run after the changes that affect more than
// their own field. It may run at any moment once the form is built, also while a kit is loading,
// so it must depend on the state alone and not on what was drawn before.
void StockMovementDialog::redraw()
{
    // Only a whole kit can be narrowed to one of its items. With a fixed lot the scope bar is
    // hidden and the component scope never applies.
    const bool component = m_state.isKit() && !m_state.hasFixedLot() && m_componentScope;
    const auto scopeTap = [this](bool toComponent) {
        return [this, toComponent] {
            // Tapping the segment already chosen does nothing; otherwise it would throw away the
            // type the user had picked.
            if (m_componentScope == toComponent)
                return;
            // Another scope asks for the type again.
            m_componentScope = toComponent;
            m_delegateId.reset();
            m_state.fields().type.reset();
            // The select is emptied by hand because no redraw function writes m_type. Without this
            // line it would go on showing a type that the state no longer has.
            m_type->setValue(QVariant());
            redraw();
        };
    };
    m_kitScope->setVisible(m_state.isKit() && !m_state.hasFixedLot());
    m_kitScope->setItems({ AppSegmentedItem { QStringLiteral("Kit inteiro"), !m_componentScope, scopeTap(false) },
        AppSegmentedItem { QStringLiteral("Um item do kit"), m_componentScope, scopeTap(true) } });
    QList<AppSelectOption> components;
    for (const QJsonObject& row : m_state.kitComposition()) {
        const QJsonObject item = row.value(u"component").toObject();
        components.append(labeledValueOption(readText(item, u"name", QStringLiteral("—")), stockItemId(item)));
    }
    // Filled on each redraw because the composition arrives after the dialog is open. Once the
    // options are equal, refreshSelect leaves the select alone.
    refreshSelect(m_kitComponent, components, optionValue(m_delegateId));
    m_kitComponent->setVisible(component);
    m_handOver->setVisible(component);
    m_handOver->setEnabled(m_delegateId.has_value());
    m_submit->setVisible(!component);
    if (component) {
        // Under "Um item do kit" the dialog only picks the component.
        m_type->hide();
        for (QWidget* part : { static_cast<QWidget*>(m_adjust), static_cast<QWidget*>(m_return) })
            part->hide();
        // The panel and the selects are skipped while only a component is being picked. The kit
        // part and the visibility still run, since the composition can arrive while this scope is
        // showing.
        redrawKit();
        redrawVisibility();
        return;
    }
    m_type->show();
    redrawPanel();
    redrawSelects();
    redrawKit();
    redrawVisibility();
    const StockMovementFields& f = m_state.fields();
    // A transfer inside the clinic reads "Transferir", one to another clinic "Enviar", and
    // everything else "Registrar".
    m_submit->setText(m_state.isTransfer() ? (f.sendToClinic ? QStringLiteral("Enviar") : QStringLiteral("Transferir"))
                                           : QStringLiteral("Registrar"));
    m_submit->setEnabled(m_state.canSubmit());
}

void StockMovementDialog::redrawPanel()
{
    const AppColorsExt& colors = appColors();
    // Amounts are whole thousandths, 2500 standing for two and a half units, which keeps sums and
    // comparisons exact. With a fixed lot the first metric is that lot's balance instead of the
    // item's stock, matching the caption chosen in buildPanel.
    m_current->setText(
        formatStockThousandths(m_state.hasFixedLot() ? m_state.availableQuantity() : m_state.currentQuantity()));
    const std::optional<qint64> projected = m_state.projectedQuantity();
    // The projection is about the item's total, so it is hidden when the first metric shows a
    // single lot, and also when the state has no projection to give.
    const bool showProjected = !m_state.hasFixedLot() && projected;
    m_projected->setVisible(showProjected);
    m_projectedCaption->setVisible(showProjected);
    if (projected) {
        // With 5000 in stock, a projection of -2000 gets the danger colour, 3000 or 8000 the
        // success colour, and an unchanged 5000 none.
        std::optional<QColor> color;
        if (*projected < 0)
            color = colors.danger;
        else if (*projected != m_state.currentQuantity())
            color = colors.success;
        setColored(m_projected, formatStockThousandths(*projected), color);
    }
    const bool untracked = m_state.canFixUntracked();
    m_untracked->setVisible(untracked);
    m_untrackedCaption->setVisible(untracked);
    setColored(m_untracked, formatStockThousandths(m_state.untrackedQuantity()), colors.gold600);
}

void StockMovementDialog::redrawSelects()
{
    const StockMovementFields& f = m_state.fields();
    const bool kit = m_state.isKit();
    // Fills a two-way bar from one optional field of the state. While that field is empty neither
    // segment is marked, so the user has to choose a direction.
    const auto direction = [this](AppSegmentedBar* bar, std::optional<QString> StockMovementFields::*field,
                               const QString& first, const QString& firstLabel, const QString& second,
                               const QString& secondLabel) {
        const std::optional<QString>& chosen = m_state.fields().*field;
        // The tap outlives this call and therefore holds the member pointer and the value by copy.
        // It finds the field again through m_state when it runs.
        const auto tap = [this, field](QString value) {
            return [this, field, value] {
                m_state.fields().*field = value;
                redraw();
            };
        };
        // Each segment named after its bar and its value ("stockMovementAdjust-decrease").
        const auto named = [bar](const QString& value) -> QString { return bar->objectName() + u'-' + value; };
        bar->setItems(
            { AppSegmentedItem {
                  .label = firstLabel, .selected = chosen == first, .onTap = tap(first), .objectName = named(first) },
                AppSegmentedItem { .label = secondLabel,
                    .selected = chosen == second,
                    .onTap = tap(second),
                    .objectName = named(second) } });
    };
    direction(m_adjust, &StockMovementFields::adjustDirection, QStringLiteral("increase"),
        QStringLiteral("Acrescentar"), QStringLiteral("decrease"), QStringLiteral("Reduzir"));
    direction(m_return, &StockMovementFields::returnDirection, QStringLiteral("in"),
        QStringLiteral("Entrada (volta ao estoque)"), QStringLiteral("out"),
        QStringLiteral("Saída (devolver ao fornecedor)"));
    m_destinationKind->setItems({ AppSegmentedItem { QStringLiteral("Outro estoque desta clínica"), !f.sendToClinic,
                                      [this] {
                                          m_state.fields().sendToClinic = false;
                                          redraw();
                                      } },
        AppSegmentedItem { .label = QStringLiteral("Outra clínica"),
            .selected = f.sendToClinic,
            .onTap =
                [this] {
                    m_state.fields().sendToClinic = true;
                    redraw();
                },
            .objectName = QStringLiteral("stockMovementToClinic") } });
    // A fixed lot leaves from where it is, so its stock and place are locked for outgoing
    // movements. An incoming one may still choose where the goods go.
    const bool incoming = m_state.isIncoming();
    for (AppSelectField* location : { m_location, m_transferLocation, m_entryLocation }) {
        // All three selects get the same list and value, whichever of them is visible. A change of
        // type therefore shows the stock already held in the state.
        refreshSelect(location, stockIdNameOptions(m_state.locations()), optionValue(f.locationId));
        location->setEnabled(incoming || !m_state.hasFixedLot());
    }
    for (AppSelectField* place : { m_place, m_transferPlace, m_entryPlace }) {
        refreshSelect(place, stockIdNameOptions(m_state.placesOf(f.locationId)), optionValue(f.physicalLocationId));
        place->setEnabled(incoming || !m_state.hasFixedLot());
    }
    refreshSelect(m_destination, stockIdNameOptions(m_state.locations()), optionValue(f.destinationLocationId));
    refreshSelect(m_destinationPlace, stockIdNameOptions(m_state.placesOf(f.destinationLocationId)),
        optionValue(f.destinationPhysicalLocationId));
    // The field's own options are passed back, so the lists compare equal and only the chosen
    // clinic can change.
    refreshSelect(m_clinic, m_clinic->options(), optionValue(f.destinationUnitId));
    // Another type lets the chosen lot go: the entry's field no longer shows it.
    if (m_entryLot->currentIndex() > 0 && !f.lotId) {
        // With signals on, emptying the edit would run the editTextChanged handler in the middle
        // of a redraw and overwrite the lot number in the state.
        const QSignalBlocker quiet(m_entryLot);
        m_entryLot->setCurrentIndex(-1);
        m_entryLot->setEditText(QString());
    }

    const JsonList selectable = m_state.selectableLots();
    const QDate today = readProvider(clinicClockProvider).today();
    const QString noun = kit ? QStringLiteral("Conjunto") : QStringLiteral("Lote");
    // The asterisk appears only when there are lots to choose from; with none, the field is not
    // marked as required.
    for (AppSelectField* lot : { m_lot, m_transferLot })
        lot->frame()->setLabel(noun + (selectable.isEmpty() ? QString() : QStringLiteral(" *")));
    // The first line has a null value, which chosenId reads as no lot. Its text doubles as the
    // explanation when the list is empty, with a wording of its own for kits.
    QList<AppSelectOption> lots { labeledValueOption(selectable.isEmpty()
            ? (kit ? QStringLiteral("Nenhum conjunto montado") : QStringLiteral("Sem lote cadastrado"))
            : QStringLiteral("—"),
        QVariant()) };
    for (const QJsonObject& lot : selectable)
        lots.append(labeledValueOption(stockLotLabel(lot, kit, today), stockItemId(lot)));
    // The quantity outside lots is offered as if it were a lot. It can be negative, when the lots
    // add up to more than the total: -3000 is then written as its size, 3000, after "faltam".
    if (m_state.canFixUntracked()) {
        const qint64 untracked = m_state.untrackedQuantity();
        lots.append(labeledValueOption((kit ? QStringLiteral("Fora do conjunto") : QStringLiteral("Fora de lote"))
                + (untracked >= 0 ? QString(QStringLiteral(" — ") + formatStockThousandths(untracked))
                                  : QString(QStringLiteral(" — faltam ") + formatStockThousandths(-untracked)
                                      + QStringLiteral(" no total"))),
            stockUntrackedLotId));
    }
    for (AppSelectField* lot : { m_lot, m_transferLot }) {
        refreshSelect(lot, lots, optionValue(f.lotId));
        lot->setEnabled(!m_state.hasFixedLot());
    }
    m_costFrame->setLabel(QStringLiteral("Valor por ") + m_state.unitName()
        + (f.type == u"return" ? QStringLiteral(" (opcional)") : QStringLiteral(" *")));
    m_supplier->frame()->setLabel(f.type == u"return" ? QStringLiteral("Fornecedor") : QStringLiteral("Fornecedor *"));
    // Only movements that take stock out show a maximum. For the others the placeholder is
    // cleared, so a limit from the previous type does not linger.
    const bool limited = m_state.isOutgoing() || m_state.isTransfer();
    // The transfer card's quantity and the form's are one amount: each shows what the other took.
    for (QLineEdit* quantity : { m_quantity, m_transferQuantity, m_entryQuantity }) {
        quantity->setPlaceholderText(
            limited ? QStringLiteral("Máx ") + formatStockThousandths(m_state.availableQuantity()) : QString());
        // The edit being typed in already has this text and is skipped, which keeps its cursor in
        // place. For the others the blocker stops textChanged from storing the same text and
        // starting another redraw().
        if (quantity->text() != f.quantity) {
            const QSignalBlocker quiet(quantity);
            quantity->setText(f.quantity);
        }
    }
}

void StockMovementDialog::redrawKit()
{
    m_kitEntry->redraw();
    // Nothing of the assembly is drawn outside a kit entry, nor for a purchase of ready kits once
    // a composition is loaded. A purchase still goes on below while the composition is loading,
    // failed or missing, because those lines have to be told in either case.
    if (!m_state.isKitEntry()
        || (m_state.kitLoad() == StockMovementState::KitLoad::loaded && !m_state.kitMissingComposition()
            && m_state.kitEntry().isPurchase())) {
        m_kitNoteRow->hide();
        m_kitRetry->hide();
        m_kitLimit->hide();
        m_kitPreview->hide();
        return;
    }
    // Each pass starts with the limit and the preview hidden and the note shown, and the branches
    // below change only what differs. That way no line survives from an earlier state, as when a
    // retry follows a loaded preview.
    m_kitLimit->hide();
    m_kitPreview->hide();
    m_kitNoteRow->show();
    // Only the missing composition is a notice; the other lines are the preview's heading.
    m_kitNoteIcon->setVisible(
        m_state.kitLoad() == StockMovementState::KitLoad::loaded && m_state.kitMissingComposition());
    m_kitRetry->setVisible(m_state.kitLoad() == StockMovementState::KitLoad::failed);
    if (m_state.kitLoad() == StockMovementState::KitLoad::loading) {
        m_kitNote->setText(QStringLiteral("Carregando a composição do kit..."));
        return;
    }
    if (m_state.kitLoad() == StockMovementState::KitLoad::failed) {
        m_kitNote->setText(QStringLiteral("Não foi possível carregar a composição do kit."));
        return;
    }
    if (m_state.kitMissingComposition()) {
        m_kitNote->setText(QStringLiteral("Este kit não tem composição cadastrada, então a entrada soma só o kit e não "
                                          "baixa insumo nenhum. Se você monta o kit com insumos do estoque, cadastre a "
                                          "composição na ação Visualizar da linha."));
        return;
    }
    const StockKitAssemblyLimit limit = stockKitAssemblyLimit(m_state.kitComposition());
    // The composition is known and the kit is being assembled, so the note gives way to the limit
    // and the component lines. The limiting component is named only when there is one.
    m_kitNoteRow->hide();
    m_kitLimit->show();
    m_kitLimit->setText(QStringLiteral("Máximo de kits montáveis: ") + QString::number(limit.kits)
        + (limit.limitingName ? QStringLiteral(" (limitante: ") + *limit.limitingName + u')' : QString()));
    redrawKitPreview();
}

void StockMovementDialog::redrawKitPreview()
{
    // A widget holds one layout at a time, so the old grid has to go before a new one can be set.
    // Deleting a layout leaves its widgets behind, which is why the labels are deleted separately
    // below.
    delete m_kitPreview->layout();
    // Only direct children are listed: deleting a label also deletes what it contains, and a
    // recursive list would then hold pointers to widgets already gone. The list is a copy, so
    // deleting while walking it does not disturb the loop.
    for (QWidget* child : m_kitPreview->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    auto* grid = new QGridLayout(m_kitPreview);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->addWidget(
        stockTextLabel(QStringLiteral("Insumo consumido na montagem"), QStringLiteral("caption"), m_kitPreview), 0, 0);
    grid->addWidget(stockTextLabel(QStringLiteral("tem hoje → vai ficar"), QStringLiteral("caption"), m_kitPreview), 0,
        1, Qt::AlignRight);
    // Row 0 holds the two headings, so the components start at row 1.
    int line = 1;
    for (const QJsonObject& row : m_state.kitComposition()) {
        const QJsonObject component = row.value(u"component").toObject();
        QString text = readText(component, u"name", QStringLiteral("Insumo")) + QStringLiteral(" (x")
            + formatStockQuantity(row.value(u"quantity"), 4) + QStringLiteral("/kit)");
        const QString id = stockItemId(component);
        // The hint stands in for missing lots: it is asked for only when the component has an id
        // and no lots are known for it, and the line stays as it is when there is no hint.
        if (!id.isEmpty() && m_state.kitEntry().lotsOf(id).isEmpty())
            if (const std::optional<QString> hint = m_state.kitEntry().lotHint(id))
                text += QStringLiteral(" — ") + *hint;
        // One line, cut with an ellipsis (the whole line as a hint).
        auto* name = new ElidedLabel(text, m_kitPreview);
        name->setObjectName(QStringLiteral("stockMovementKitPreviewName"));
        grid->addWidget(name, line, 0);
        // Uses the quantity being typed, so the preview is rebuilt as the number of kits changes.
        // A result of exactly 0 still counts as covered; the danger colour starts below it.
        const qint64 after = stockComponentAfterAssembly(row, m_state.quantity());
        QLabel* change = stockTextLabel(formatStockQuantity(component.value(u"current_quantity"))
                + QStringLiteral(" → ") + formatStockThousandths(after),
            {}, m_kitPreview);
        change->setObjectName(QStringLiteral("stockMovementKitPreviewChange"));
        change->setWordWrap(false);
        // Green while the component still covers the kits, red once it would go below zero.
        change->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }")
                                  .arg((after >= 0 ? appColors().success : appColors().danger).name()));
        grid->addWidget(change, line, 1, Qt::AlignRight);
        ++line;
    }
    m_kitPreview->show();
}

// Decides in one place which fields the current movement shows. Hiding a field clears nothing: its
// text stays in the widget and its value in m_state.
void StockMovementDialog::redrawVisibility()
{
    const StockMovementFields& f = m_state.fields();
    const bool kit = m_state.isKit();
    const bool fixed = m_state.hasFixedLot();
    // The flags below are all false until the choice is complete, which leaves the fields that
    // follow from them hidden at first.
    const bool chosen = !m_state.awaitingChoice();
    const bool incoming = chosen && m_state.isIncoming();
    const bool outgoing = chosen && m_state.isOutgoing();
    const bool adjustment = chosen && m_state.isAdjustment();
    const bool transfer = chosen && m_state.isTransfer();
    const bool itemEntry = incoming && !kit && !fixed;
    // The two direction bars do not wait for `chosen`, since the direction is picked in them. Tied
    // to it, they could stay hidden while the form waits for that very answer.
    m_adjust->setVisible(m_state.isAdjustment());
    m_return->setVisible(f.type == u"return");
    // Scanning looks for a lot of a single item, so it is not offered for kits, nor where the lot
    // is already fixed.
    m_scanRow->setVisible((outgoing || adjustment) && !kit && !fixed);
    m_transferScanRow->setVisible(transfer && !kit && !fixed);
    m_originCard->setVisible(transfer);
    m_destinationCard->setVisible(transfer);
    // A transfer's origin and quantity stand in its card, an entry's stock, place and quantity in its own order.
    m_location->setVisible(outgoing || adjustment);
    m_place->setVisible(outgoing || adjustment);
    // An item's entry always asks where the goods go. For a kit only the type "in" does: a kit
    // coming back as a return shows neither stock nor place.
    const bool entryStock = incoming && (!kit || f.type == u"in");
    m_entryLocation->setVisible(entryStock);
    m_entryPlace->setVisible(entryStock);
    // An item shows the lot select in any exit or adjustment. A kit shows it only with assembled
    // sets in stock or, in an adjustment, also for the quantity outside sets: with no sets but a
    // difference to fix, the select appears in an adjustment and not in an exit.
    const bool lotShown = outgoing
        ? (!kit || !m_state.lotsWithStock().isEmpty())
        : adjustment && (!kit || !m_state.lotsWithStock().isEmpty() || m_state.canFixUntracked());
    m_lot->setVisible(lotShown);
    m_transferLot->setVisible(transfer && (!kit || !m_state.lotsWithStock().isEmpty()));
    // A purchase of kits names its own set in the entry's lot and expiry fields.
    const bool entryLot = incoming && m_state.showsEntryLot();
    m_entryLotFrame->setVisible(entryLot);
    m_expiryRow->setVisible(entryLot);
    // The same two fields serve items and kits, so both labels are set on each pass.
    m_entryLotFrame->setLabel(kit ? QStringLiteral("Lote do kit") : QStringLiteral("Lote"));
    stockFieldFrameOf(m_expiry)->setLabel(kit ? QStringLiteral("Validade do kit") : QStringLiteral("Validade"));
    m_costFrame->setVisible(itemEntry);
    m_barcodeRow->setVisible(itemEntry);
    stockFieldFrameOf(m_brand)->setVisible(itemEntry);
    m_supplier->setVisible(itemEntry);
    m_saleNote->setVisible(chosen && f.type == u"sale");
    const bool patient = chosen && (f.type == u"out" || f.type == u"sale");
    m_patient->setVisible(patient && f.type == u"out");
    m_salePatient->setVisible(patient && f.type == u"sale");
    // At most one of the three quantity fields is seen: the transfer's in its card, the entry's
    // among the entry fields, and this one for the rest.
    m_quantityFrame->setVisible(chosen && !transfer && !incoming);
    m_entryQuantityFrame->setVisible(incoming);
    stockFieldFrameOf(m_reason)->setVisible(chosen);
    stockFieldFrameOf(m_notes)->setVisible(chosen);
    const bool toClinic = transfer && f.sendToClinic;
    // The choice between an own stock and another clinic appears only where sending is possible.
    // Below it, either the clinic select or the stock and place are shown, never both.
    m_destinationKind->setVisible(transfer && m_state.canSendToClinic());
    m_clinic->setVisible(toClinic);
    m_destinationPlaces->setVisible(transfer && !toClinic);
}

void StockMovementDialog::scanLot()
{
    whileAlive(this, promptStockBarcode(this), [this](std::optional<QString> code) {
        if (!code)
            return;
        const QString scanned = code->trimmed();
        // A match already changes the state, which is why redraw() follows only on that path.
        // Without a match the form stays as it was and only a notice appears.
        const std::optional<QJsonObject> lot = m_state.selectLotByBarcode(scanned);
        if (!lot) {
            // Tells apart a code that belongs to the item itself from an unknown one, so the user
            // learns that the reading worked but points to no lot.
            const bool itemCode = m_state.inputs().item.value(u"barcode").toString().trimmed() == scanned;
            AppNotice::show(this,
                itemCode ? QStringLiteral("Código do item reconhecido, mas nenhum lote tem esse código.")
                         : QStringLiteral("Nenhum lote com este código de barras."));
            return;
        }
        redraw();
        AppNotice::success(this,
            QStringLiteral("Lote ") + stockLotLabel(*lot, m_state.isKit(), readProvider(clinicClockProvider).today())
                + QStringLiteral(" selecionado."));
    });
}

// Checks and packs the form through m_state.submit(), then sends the result through the
// SaveAction. An error in the form ends in a notice with the dialog still open. The failure
// wording is set on each run, because m_save lasts as long as the dialog and would otherwise keep
// the wording of an earlier attempt of the other kind.
void StockMovementDialog::submit()
{
    if (m_save->isSaving())
        return;
    StockMovementSubmission submission = m_state.submit();
    if (submission.error) {
        AppNotice::show(this, *submission.error);
        return;
    }
    // A sending to another clinic says the service's reason alone when it refused.
    if (submission.toClinic)
        m_save->setFailureWording([](std::exception_ptr error) {
            return messageFromError(error, errorNotice(QStringLiteral("Erro ao enviar"), error));
        });
    else
        m_save->setFailureWording(nullptr);
    // The sender and the submission are captured as copies, so the request works on what was
    // submitted and needs neither the dialog nor its later state.
    Send send = m_send;
    m_save->run([send, submission] { return send(submission); });
}

namespace {

// Turns the dialog's answer into the opener's outcome. A map is the component handed over;
// anything else is read as whether the stock moved. Leaving without an answer counts as not moved
// unless `lost` was set.
QCoro::Task<StockMovementOutcome> runStockMovementDialog(StockMovementDialog* dialog, std::shared_ptr<const bool> lost)
{
    const QString key = QStringLiteral("stock_movement");
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, key);
    StockMovementOutcome outcome;
    // The type is checked before the answer is read as a bool: a component's map would otherwise
    // pass for a dialog closed without recording.
    if (answer && answer->typeId() == QMetaType::QVariantMap)
        outcome.component = QJsonObject::fromVariantMap(answer->toMap());
    else
        outcome.moved = (answer && answer->toBool()) || *lost;
    co_return outcome;
}

} // namespace

QCoro::Task<StockMovementOutcome> showStockMovementDialog(
    QWidget* context, StockMovementInputs inputs, StockMovementDialog::Send send)
{
    // A movement whose answer was lost may be recorded: the opener reads the stock again even when the dialog
    // is then left.
    auto lost = std::make_shared<bool>(false);
    // Each attempt made in the dialog shares the one flag. If the first answer is lost and the
    // user then cancels, the outcome still says moved, because the flag is read only after the
    // dialog has closed.
    StockMovementDialog::Send noting = [send = std::move(send), lost](StockMovementSubmission submission) {
        return notingLostAnswer(send(std::move(submission)), lost);
    };
    return runStockMovementDialog(new StockMovementDialog(context, std::move(inputs), std::move(noting)), lost);
}

} // namespace oravela

#include "moc_stock_movement_dialog.cpp"
