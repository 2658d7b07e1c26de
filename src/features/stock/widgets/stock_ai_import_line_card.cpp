/*
 * Builds the editable row for one invoice line and writes what the user enters straight into the
 * shared import, finding the line by its key. The constructor assembles the cells, the lot choice
 * and the hints, then calls refresh() for the parts that depend on current values. Changes leave
 * the card through its hooks: edited() after a number, date or location, changed() after a choice
 * that alters which widgets the card needs. No handler here calls refresh() or rebuilds a cell, so
 * the owner has to do that in answer to the hooks.
 */
#include "features/stock/widgets/stock_ai_import_line_card.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/app_select_option.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/suggestion_list_look.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/widgets/stock_ai_import_parts.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Green marks a ready or firmly matched line, amber one that still needs attention, blue the
// user's own pick and grey no match. The same values tint icons and, through cardRgba(), card
// backgrounds and borders.
const QColor green(0x5A, 0x8B, 0x6C);
const QColor amber(0xA0, 0x75, 0x39);
const QColor blue(0x5A, 0x7A, 0x9B);
const QColor grey(0x6F, 0x78, 0x73);

struct Badge
{
    QString label;
    QColor color;
};

// The comparison is exact and case-sensitive. Anything outside the four known values, an empty
// string included, falls through to the grey "no match" badge.
Badge cardConfidenceBadge(const QString& confidence)
{
    if (confidence == u"barcode")
        return { QStringLiteral("Código de barras"), green };
    if (confidence == u"exact")
        return { QStringLiteral("Encontrado"), green };
    if (confidence == u"high")
        return { QStringLiteral("Nome parecido"), amber };
    if (confidence == u"manual")
        return { QStringLiteral("Escolhido por você"), blue };
    return { QStringLiteral("Sem correspondência"), grey };
}

// Formats a colour for a style sheet with its own opacity; the alpha already held by the QColor is
// ignored. Green at 0.06 becomes rgba(90,139,108,0.06).
QString cardRgba(QColor color, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

QLabel* cardLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The labels carry names and batches read from an invoice. QLabel's default format would
    // render text that looks like HTML as markup, so plain text is forced.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* cardHint(const QString& icon, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* mark = new QLabel(row);
    mark->setPixmap(iconPixmap(icon, appColors().inkMuted, 14));
    layout->addWidget(mark);
    auto* label = cardLabel(text, row);
    // The constructor finds this label by its object name to turn one hint into the conversion
    // line, so the two names must stay the same.
    label->setObjectName(QStringLiteral("cardHintText"));
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

// A missing cost gives an empty string, which keeps it distinct from a cost of zero.
QString cardCostText(std::optional<qint64> micros)
{
    return micros ? moneyFromCents(stockMicrosToCents(*micros)) : QString();
}

} // namespace

// The initializers call line(), which needs m_import and m_key; both are declared before m_locked
// in the class and must stay so. The key must exist in the import. A line already posted is locked
// even when the caller passes locked as false. The four hooks must be set, because the handlers
// call them without a check.
StockAiImportLineCard::StockAiImportLineCard(std::shared_ptr<StockAiImport> import, int key, const JsonList& locations,
    bool locked, Hooks hooks, QWidget* parent)
    : QFrame(parent)
    , m_import(std::move(import))
    , m_key(key)
    , m_locked(locked || line().posted)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("stockAiImportLine"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(buildNameCell());
    row->addWidget(buildItemCell(), 0, Qt::AlignBottom);
    auto* stock = new AppSelectField(QStringLiteral("Estoque"), this);
    // The first option has a null value and stands for the default location. It is stored on the
    // line as an empty locationId, and setValue() below turns that empty id back into null.
    QList<AppSelectOption> options { AppSelectOption { QVariant(), QStringLiteral("Padrão") } };
    // Ids go through QVariant to text, so a JSON id of 7 and one of "7" both give "7" and can
    // match the line's string locationId.
    for (const QJsonObject& location : locations)
        options.append(
            AppSelectOption { location.value(u"id").toVariant().toString(), location.value(u"name").toString() });
    stock->setOptions(options);
    stock->setValue(line().locationId.isEmpty() ? QVariant() : QVariant(line().locationId));
    stock->setFixedWidth(125);
    // Connected after the initial value is set, so filling the field does not count as an edit.
    connect(stock, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        line().locationId = value.toString();
        m_hooks.edited();
    });
    row->addWidget(stock);
    m_quantity = numberField(QStringLiteral("Quantidade na NF"), &StockAiImportLine::quantityText, 100);
    installInputFormatter(m_quantity, stockQuantityInputFormatter());
    row->addWidget(stockAiImportCaptioned(QStringLiteral("Quantidade na NF"), m_quantity, this), 0, Qt::AlignBottom);
    m_factor
        = numberField(QStringLiteral("Cada unidade da nota contém"), &StockAiImportLine::unitsPerPurchaseText, 200);
    installInputFormatter(m_factor, stockQuantityInputFormatter());
    row->addWidget(
        stockAiImportCaptioned(QStringLiteral("Cada unidade da nota contém"), withUnitSuffix(m_factor), this), 0,
        Qt::AlignBottom);
    // The date limits are counted from the clinic clock's day rather than the machine's: 1825 days
    // back is 5 x 365 and 5475 days ahead is 15 x 365. Leap days are not added, so the limits fall
    // slightly short of whole calendar years. Past dates stay selectable, and the picker opens 365
    // days ahead.
    const QDate today = readProvider(clinicClockProvider).today();
    auto* expiry = new StockDateField(
        QStringLiteral("Vencimento"), line().expiry, today.addDays(-1825), today.addDays(5475),
        [this](std::optional<QDate> date) {
            line().expiry = date;
            m_hooks.edited();
        },
        this);
    expiry->setObjectName(QStringLiteral("stockAiImportExpiry"));
    expiry->setPickerTitle(QStringLiteral("Vencimento do lote"));
    expiry->setPickerStart(today.addDays(365));
    expiry->setFixedWidth(144);
    // The typing hint does not fit the narrow cell: an empty expiry reads as none.
    expiry->edit()->setPlaceholderText(QStringLiteral("—"));
    expiry->setEnabled(!m_locked);
    row->addWidget(expiry);
    m_batch = numberField(QStringLiteral("Lote"), &StockAiImportLine::batchText, 100);
    row->addWidget(stockAiImportCaptioned(QStringLiteral("Lote"), m_batch, this), 0, Qt::AlignBottom);
    m_cost = numberField(QStringLiteral("Valor por unidade da NF"), &StockAiImportLine::unitCostText, 140);
    installInputFormatter(m_cost, AppMasks::currency());
    row->addWidget(stockAiImportCaptioned(QStringLiteral("Valor por unidade da NF"), m_cost, this), 0, Qt::AlignBottom);
    auto* scan = new AppIconButton(
        AppIconKind::qrCode, QStringLiteral("Ler código de barras (vale para todo o lote do item)"), this);
    scan->setIconName(QStringLiteral("barcode_scanner"));
    scan->setObjectName(QStringLiteral("stockAiImportScan"));
    connect(scan, &AppIconButton::clicked, this, [this] { m_hooks.scanBarcode(m_key); });
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir item"), this);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("stockAiImportRemove"));
    connect(remove, &AppIconButton::clicked, this, [this] {
        // The line goes first so that the redraw asked for by changed() works from a list that no
        // longer holds it.
        m_import->removeLine(m_key);
        m_hooks.changed();
    });
    for (QWidget* button : { static_cast<QWidget*>(scan), static_cast<QWidget*>(remove) }) {
        button->setEnabled(!m_locked);
        row->addWidget(button);
    }
    stock->setEnabled(!m_locked);
    row->addStretch(1);
    column->addLayout(row);
    // The box is created even when there is no lot to ask about, because refresh() sets its
    // visibility without a null check.
    m_lotChoice = buildLotChoice();
    column->addWidget(m_lotChoice);
    m_conversionRow = cardHint(QStringLiteral("swap_horiz"), QString(), this);
    // The search is limited to this row, so hint labels elsewhere in the card that share the name
    // are not picked up. The label then gets its own name, and the invalid QVariant removes the
    // caption role.
    m_conversion = m_conversionRow->findChild<QLabel*>(QStringLiteral("cardHintText"));
    m_conversion->setObjectName(QStringLiteral("stockAiImportConversion"));
    m_conversion->setProperty("textRole", QVariant());
    column->addWidget(m_conversionRow);
    column->addWidget(buildHints());
    // Must come after the lot choice and conversion row exist, since refresh() dereferences both.
    refresh();
}

// Looks the line up again on each call instead of keeping a pointer, so handlers that fire later
// work on the import's current data. The result of the lookup is dereferenced unchecked, so the
// key must still be in the list.
StockAiImportLine& StockAiImportLineCard::line() const
{
    // The dialog drops a card before its line leaves the list.
    return *m_import->line(m_key);
}

QWidget* StockAiImportLineCard::withUnitSuffix(QLineEdit* field)
{
    // The item's stock unit after the field, as the conversion line names it.
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* unit = cardLabel(line().unitOrDefault(), box);
    unit->setObjectName(QStringLiteral("stockAiImportFactorUnit"));
    unit->setProperty("textRole", QStringLiteral("muted"));
    // The width is read before the field's own limits are lifted below. A field made 200 wide
    // gives a box of 200, and the field then shrinks to what the unit label and the 6 pixel gap
    // leave, keeping the column's width.
    box->setFixedWidth(field->width());
    field->setParent(box);
    field->setMinimumWidth(0);
    field->setMaximumWidth(QWIDGETSIZE_MAX);
    row->addWidget(field, 1);
    row->addWidget(unit);
    return box;
}

// Ties a text field to one QString member of the line, chosen by the member pointer, so quantity,
// factor, batch and cost share the same code. The starting text is given before the signal is
// connected and so reports no edit. Listening to textChanged means text set by code is stored as
// well as typed text.
QLineEdit* StockAiImportLineCard::numberField(const QString& placeholder, QString StockAiImportLine::*text, int width)
{
    auto* field = new QLineEdit(line().*text, this);
    field->setPlaceholderText(placeholder);
    field->setToolTip(placeholder);
    field->setAccessibleName(placeholder);
    field->setFixedWidth(width);
    field->setEnabled(!m_locked);
    connect(field, &QLineEdit::textChanged, this, [this, text](const QString& value) {
        // The null check has to come first because line() dereferences the lookup. Text equal to
        // the stored value stops here and does not trigger edited().
        if (!m_import->line(m_key) || line().*text == value)
            return;
        line().*text = value;
        m_hooks.edited();
    });
    return field;
}

QWidget* StockAiImportLineCard::buildNameCell()
{
    auto* cell = new QWidget(this);
    cell->setFixedWidth(200);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const StockAiImportLine& current = line();
    // A line with no name read from the invoice is shown as one the user added. The visible title
    // is cut to fit the 200 pixel cell, and the tooltip keeps the full name.
    const QString name = current.readName.isEmpty() ? QStringLiteral("(item acrescentado por você)") : current.readName;
    auto* title = cardLabel(fontMetrics().elidedText(name, Qt::ElideRight, 196), cell);
    title->setToolTip(name);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    const Badge badge = cardConfidenceBadge(current.matchConfidence);
    auto* pill = cardLabel(badge.label, cell);
    pill->setObjectName(QStringLiteral("stockAiImportBadge"));
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: 600; font-size: 11px; border-radius: "
                                       "9px; padding: 1px 8px;")
                            .arg(cardRgba(badge.color, 0.12), badge.color.name()));
    row->addWidget(pill);
    if (current.posted) {
        auto* posted = cardLabel(QStringLiteral("Lançado"), cell);
        posted->setObjectName(QStringLiteral("stockAiImportPosted"));
        posted->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(green.name()));
        row->addWidget(posted);
    }
    // A line waiting for validation gets a button in place of the status icon. m_status then stays
    // null, which refresh() has to allow for. The button is enabled only when an item is set, as
    // there is otherwise nothing to confirm.
    if (current.toValidate()) {
        auto* validate = makeTextButton(QStringLiteral("Validar"), cell);
        validate->setEnabled(!m_locked && !current.itemId.isEmpty());
        connect(validate, &QPushButton::clicked, this, [this] {
            m_import->validateSimilar(m_key);
            m_hooks.changed();
        });
        row->addWidget(validate);
    } else {
        m_status = new QLabel(cell);
        m_status->setTextFormat(Qt::PlainText);
        m_status->setObjectName(QStringLiteral("stockAiImportStatus"));
        row->addWidget(m_status);
    }
    row->addStretch(1);
    column->addLayout(row);
    return cell;
}

QWidget* StockAiImportLineCard::buildItemCell()
{
    m_itemField = new QLineEdit(line().itemSearchText, this);
    m_itemField->setFixedWidth(220);
    m_itemField->setObjectName(QStringLiteral("stockAiImportItem"));
    m_itemField->setPlaceholderText(QStringLiteral("Digite para filtrar"));
    m_itemField->setAccessibleName(QStringLiteral("Item"));
    m_itemField->setEnabled(!m_locked);
    m_optionNames = new QStringListModel(this);
    m_completer = new QCompleter(m_optionNames, this);
    // itemOptions() already picks the matches, so the completer must show its model as it is;
    // filtering again by prefix could hide valid results. It is attached with setWidget() rather
    // than setCompleter(), which leaves offerItems() in charge of when the list opens.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(m_itemField);
    applySuggestionListLook(m_completer);
    CompletionListPlacement::keepInView(m_completer);
    // textEdited fires for user typing only, so text set by code does not open the list. Typing
    // stores the search text but leaves the chosen item alone and calls no hook.
    connect(m_itemField, &QLineEdit::textEdited, this, [this](const QString& text) {
        line().itemSearchText = text;
        offerItems(text);
    });
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& index) {
        // The row must point into the options last offered; an invalid index has row -1 and is
        // ignored.
        if (index.row() < 0 || index.row() >= m_options.size())
            return;
        const QJsonObject chosen = m_options.at(index.row());
        m_import->selectItem(m_key, chosen);
        m_hooks.changed();
    });
    // Inside the field: a drop-down arrow while no item is chosen, then the button that clears the choice.
    if (!line().itemId.isEmpty()) {
        auto* clear = new AppIconButton(AppIconKind::close, QStringLiteral("Limpar"), nullptr, 16, 20);
        clear->setObjectName(QStringLiteral("stockAiImportItemClear"));
        clear->setEnabled(!m_locked);
        connect(clear, &AppIconButton::clicked, this, [this] {
            // Passing no item clears the choice, and the redraw then swaps this button for the
            // arrow.
            m_import->selectItem(m_key, std::nullopt);
            m_hooks.changed();
        });
        new FieldAffix(m_itemField, clear, FieldAffix::Side::end);
    } else {
        auto* arrow = new QLabel;
        arrow->setObjectName(QStringLiteral("stockAiImportItemArrow"));
        arrow->setPixmap(iconPixmap(u"keyboard_arrow_down", appColors().inkMuted, 18));
        new FieldAffix(m_itemField, arrow, FieldAffix::Side::end);
    }
    return stockAiImportCaptioned(QStringLiteral("Item"), m_itemField, this);
}

// Names are listed in the same order as m_options, so the activated row leads back to the full
// item, even when two items share a name. Both lists must be replaced together, before the popup
// opens.
void StockAiImportLineCard::offerItems(const QString& query)
{
    m_options = m_import->itemOptions(query);
    QStringList names;
    for (const QJsonObject& option : m_options)
        names.append(option.value(u"name").toString());
    m_optionNames->setStringList(names);
    m_completer->complete();
}

QWidget* StockAiImportLineCard::buildLotChoice()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("stockAiImportLot"));
    box->setStyleSheet(QStringLiteral("#stockAiImportLot { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(cardRgba(amber, 0.07), cardRgba(amber, 0.4)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    const StockAiImportLine& current = line();
    // Without a known lot there is nothing to describe, so an empty hidden box is returned in
    // place of null.
    if (!current.existingLot) {
        box->hide();
        return box;
    }
    // A cost that cannot be parsed counts as zero here, so missing, zero and negative costs are
    // all worded as "no cost".
    const bool withoutCost = parseStockAmount(current.existingLot->value(u"unit_cost")).value_or(0) <= 0;
    auto* text = cardLabel(QStringLiteral("O lote %1 já está no estoque com %2 %3%4. Lançar de novo soma a quantidade.")
                               .arg(current.scannedBatch, formatStockQuantity(current.existingLot->value(u"quantity")),
                                   current.unitOrDefault(), withoutCost ? QStringLiteral(", sem custo") : QString()),
        box);
    row->addWidget(text);
    // Three states: true updates only the cost, false adds to the lot, and empty means undecided.
    // An empty optional equals neither bool, so no chip is selected until the user picks one.
    const std::optional<bool> decided = current.updateCostOnly;
    for (const bool costOnly : { true, false }) {
        auto* chip = new AppTabChip(
            costOnly ? QStringLiteral("Só atualizar o custo") : QStringLiteral("Somar ao lote (chegou mais)"),
            decided == costOnly, std::nullopt, box);
        chip->setEnabled(!m_locked);
        connect(chip, &AppTabChip::clicked, this, [this, costOnly] {
            line().updateCostOnly = costOnly;
            // A chip receives its selected state when it is built, so showing the new choice takes
            // a redraw.
            m_hooks.changed();
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    return box;
}

// Hints reflect the line at the moment the card is built, and refresh() does not touch them. A
// change to a value used here shows only once the card is rebuilt.
QWidget* StockAiImportLineCard::buildHints()
{
    auto* area = new QWidget(this);
    auto* flow = new FlowLayout(area, 12, 6);
    const StockAiImportLine& current = line();
    if (current.itemId.isEmpty()) {
        auto* create = makeOutlinedButton(QStringLiteral("Criar novo item"), area);
        create->setEnabled(!m_locked);
        connect(create, &QPushButton::clicked, this, [this] { m_hooks.createItem(m_key); });
        flow->addWidget(create);
    }
    if (!current.readBarcode.isEmpty())
        flow->addWidget(cardHint(QStringLiteral("barcode_scanner"),
            QStringLiteral("Código %1 vale para todo o lote deste item.").arg(current.readBarcode), area));
    if (current.learnName)
        flow->addWidget(cardHint(QStringLiteral("bookmark"),
            QStringLiteral("A partir de agora, o Davidadudo IA vai considerar que o item \"%1\" é um nome alternativo "
                           "do item %2.")
                .arg(current.readName, current.itemName),
            area));
    if (current.grossUnitCostMicros)
        flow->addWidget(cardHint(QStringLiteral("sell"),
            QStringLiteral("Valor com o desconto da nota: %1 cheio por unidade, o custo entra pelo que foi pago.")
                .arg(cardCostText(current.grossUnitCostMicros)),
            area));
    // The warning quotes the printed unit price when there is one, and otherwise uses wording
    // without an amount.
    if (current.costReconciled)
        flow->addWidget(cardHint(QStringLiteral("warning_amber"),
            current.printedUnitCostMicros
                ? QStringLiteral("A NF traz %1 por unidade e a quantidade lida não fecha com o total da linha. Confira "
                                 "a quantidade antes de aprovar.")
                      .arg(cardCostText(current.printedUnitCostMicros))
                : QStringLiteral("Quantidade e valor unitário não fecham com o total desta linha da NF. Confira a "
                                 "quantidade antes de aprovar."),
            area));
    // With no hints the area is hidden, so it takes no height or spacing in the column.
    area->setVisible(flow->count() > 0);
    return area;
}

void StockAiImportLineCard::refresh()
{
    const StockAiImportLine& current = line();
    const bool ready = current.ready();
    // Ready is tested before toValidate(), so green wins if both hold. The id selector keeps the
    // border and background on the card itself and off its child widgets; it depends on the object
    // name set in the constructor.
    if (ready)
        setStyleSheet(
            QStringLiteral("#stockAiImportLine { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(cardRgba(green, 0.06), cardRgba(green, 0.35)));
    else if (current.toValidate())
        setStyleSheet(
            QStringLiteral("#stockAiImportLine { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(cardRgba(amber, 0.07), cardRgba(amber, 0.4)));
    else
        setStyleSheet(
            QStringLiteral("#stockAiImportLine { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(appColors().surface.name(), appColors().border.name()));
    if (m_status) {
        m_status->setPixmap(iconPixmap(
            ready ? QStringLiteral("check_circle") : QStringLiteral("warning_amber"), ready ? green : amber, 16));
        m_status->setToolTip(current.posted ? QStringLiteral("Lançado") : QString());
    }
    m_lotChoice->setVisible(current.hitsExistingLot());
    // The factor is held in thousandths, so 1000 means one stock unit per invoice unit and the
    // conversion line would say nothing new. A factor of 12 is 12000 and shows it.
    const bool converts = current.factorThousandths() != 1000;
    m_conversionRow->setVisible(converts);
    if (converts)
        m_conversion->setText(
            QStringLiteral("Entrada no estoque: %1 a R$ %2 por %3")
                .arg(current.stockQuantityLabel(), current.stockUnitCostLabel(), current.unitOrDefault()));
}

} // namespace oravela

#include "moc_stock_ai_import_line_card.cpp"
