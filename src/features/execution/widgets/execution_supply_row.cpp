/*
 * Draws one line of the form's supplies, with its badges, lot, quantity and kit components, and
 * writes the user's changes back to the form. The row keeps the index of its line rather than a
 * copy, and reads the form again whenever something has to be shown. The widgets are built once by
 * the constructor; after that quantityChanged() stores a new quantity and refresh() decides which
 * badges and warnings it brings. The lot field moves beside the texts on a wide screen and under
 * them on a narrow one.
 */
#include "features/execution/widgets/execution_supply_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/widgets/execution_kit_component_row.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_lot_picker.h"
#include "features/execution/widgets/execution_quantity_box.h"
#include "features/execution/widgets/holder_resize_watch.h"
#include "features/execution/widgets/lot_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Both conditions count: a line marked "removed" whose quantity is typed as 2 is in use again and
// loses the marks of a removed one.
bool supplyRowRemoved(const QJsonObject& record, double quantity)
{
    return readText(record, u"change") == u"removed" && quantity <= 0;
}

// A row is a kit when it has components to show; "kit" as the unit alone only files it under "Kits".
bool supplyRowKit(const QJsonObject& record) { return !executionMapList(record.value(u"kit_components")).isEmpty(); }

} // namespace

// The set of collapsed kits belongs to the caller and is held by reference, so it must outlive the
// row. That is what lets a kit stay folded when its row is built anew.
ExecutionSupplyRow::ExecutionSupplyRow(ExecutionForm& form, int row, QSet<QString>& collapsedKits, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_collapsedKits(collapsedKits)
    , m_row(row)
    , m_quantity(new ExecutionQuantityBox(form.supplies.line(row).quantityText, QStringLiteral("Remover"), this))
    // After the resize is through: moving the lot inside it leaves the kit rows below laid out for the old heights.
    , m_holders(new HolderResizeWatch(
          this, [this] { QMetaObject::invokeMethod(this, &ExecutionSupplyRow::placeLot, Qt::QueuedConnection); }))
{
    const QJsonObject& record = form.supplies.line(row).record;
    // The row number keeps names apart when the same stock item is listed twice.
    setObjectName(QStringLiteral("material-row-") + readText(record, u"stock_item_id") + u'-' + QString::number(row));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    m_line = new QHBoxLayout;
    m_texts = new QVBoxLayout;
    m_texts->addWidget(buildTexts());
    m_lot = buildLot();
    m_texts->addWidget(m_lot);
    m_line->addLayout(m_texts, 1);
    m_line->addWidget(m_quantity, 0, Qt::AlignTop);
    // Must be the first item of the outer layout: buildComponents() finds the line there to put
    // its toggle in.
    outer->addLayout(m_line);
    buildComponents(outer);
    connect(m_quantity, &ExecutionQuantityBox::typed, this, &ExecutionSupplyRow::quantityChanged);
    // showText() does not announce the text as typed, so the handler for typed quantities is
    // called directly and both ways of changing the quantity end in the same place.
    connect(m_quantity, &ExecutionQuantityBox::stepped, this, [this](int delta) {
        const QString text = m_form.supplies.step(m_row, delta);
        m_quantity->showText(text);
        quantityChanged(text);
    });
    connect(m_quantity, &ExecutionQuantityBox::removeRequested, this, [this] { emit removeRequested(m_row); });
    // Needs the labels and badges created by buildTexts().
    refresh();
}

// Brings the row up to date with a quantity changed elsewhere in the form; it emits nothing, so it
// can be called in answer to a signal.
void ExecutionSupplyRow::showQuantity()
{
    m_quantity->showText(m_form.supplies.line(m_row).quantityText);
    for (ExecutionKitComponentRow* component : std::as_const(m_componentRows))
        component->showQuantity();
    refresh();
}

QWidget* ExecutionSupplyRow::buildTexts()
{
    const QJsonObject& record = m_form.supplies.line(m_row).record;
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* title = new QWidget(box);
    auto* badges = new FlowLayout(title, 6, 4);
    // A line without a name is numbered from 1: row 0 reads "Insumo 1".
    m_name = new ElidedLabel(
        readText(record, u"item_name", QStringLiteral("Insumo ") + QString::number(m_row + 1)), title);
    m_name->setObjectName(QStringLiteral("executionSupplyName"));
    QFont font = m_name->font();
    font.setBold(supplyRowKit(record));
    m_name->setFont(font);
    badges->addWidget(m_name);
    const QString change = readText(record, u"change");
    const bool isNew = record.value(u"is_new").toBool();
    // Whether it left follows the typed quantity: used after all, it is an ordinary line.
    m_removedBadge = new AppBadge(QStringLiteral("Saiu"), BadgeTone::danger, {}, title);
    badges->addWidget(m_removedBadge);
    // A line that is both added and new gets only the "Novo" badge below.
    if (change == u"added" && !isNew)
        badges->addWidget(new AppBadge(QStringLiteral("Entrou"), BadgeTone::success, {}, title));
    if (change == u"changed")
        badges->addWidget(new AppBadge(QStringLiteral("Alterado · cadastro ")
                + executionQuantityText(executionNumber(record.value(u"default_quantity")).value_or(0)),
            BadgeTone::gold, {}, title));
    if (!executionMapList(record.value(u"kit_components")).isEmpty())
        badges->addWidget(new AppBadge(QStringLiteral("Kit"), BadgeTone::info, {}, title));
    if (isNew)
        badges->addWidget(new AppBadge(QStringLiteral("Novo"), BadgeTone::sage, {}, title));
    // Created for every line, like the badge for removal and the warnings further down, because
    // typing a quantity can make them appear or disappear; refresh() sets their visibility.
    m_editedBadge = new AppBadge(QStringLiteral("Editado"), BadgeTone::gold, {}, title);
    badges->addWidget(m_editedBadge);
    layout->addWidget(title);
    if (!readText(record, u"unit").isEmpty())
        layout->addWidget(executionLabel(readText(record, u"unit"), QStringLiteral("caption"), box));
    // Tells the user that the zero is there to be filled in, not a quantity already decided.
    if (record.value(u"is_zero_qty").toBool() && !isNew) {
        auto* toFill = executionLabel(QStringLiteral("Quantidade a preencher na execução"), QString(), box);
        QFont italic = toFill->font();
        italic.setItalic(true);
        toFill->setFont(italic);
        toFill->setStyleSheet(QStringLiteral("color: %1;").arg(currentAccent().primary.name()));
        layout->addWidget(toFill);
    }
    m_unlinked = executionLabel(
        QStringLiteral("Não está ligado a um item do estoque: não vai dar baixa"), QStringLiteral("danger"), box);
    layout->addWidget(m_unlinked);
    m_shortage = executionLabel({}, QStringLiteral("danger"), box);
    m_equipment = executionLabel(
        QStringLiteral("Equipamento não se gasta: no Estoque, edite o item e marque como Reutilizável"),
        QStringLiteral("muted"), box);
    layout->addWidget(m_shortage);
    layout->addWidget(m_equipment);
    return box;
}

QWidget* ExecutionSupplyRow::buildLot()
{
    const ExecutionSupplyLine& line = m_form.supplies.line(m_row);
    // A kit gets an empty widget, so m_lot always points to something and can sit in the layout
    // like any other lot field.
    if (!executionMapList(line.record.value(u"kit_components")).isEmpty())
        return new QWidget(this);
    const JsonList lots = executionMapList(line.record.value(u"lots"));
    if (lots.isEmpty())
        return executionLabel(QStringLiteral("Sem lote cadastrado"), QStringLiteral("caption"), this);
    auto* picker = new ExecutionLotPicker(lots, line.lotId, m_form.supplies.today(), this);
    connect(picker, &ExecutionLotPicker::lotChosen, this, [this](std::optional<QString> lot) {
        m_form.supplies.setLot(m_row, std::move(lot));
        emit edited();
    });
    return picker;
}

// The colour that marks a changed line, or an invalid one when there is nothing to mark. A removed
// line is marked only while its quantity is zero, so the result can change as the user types.
QColor ExecutionSupplyRow::accent() const
{
    const QJsonObject& record = m_form.supplies.line(m_row).record;
    const QString change = readText(record, u"change");
    if (change == u"added")
        return appColors().success;
    if (change == u"changed")
        return appColors().gold500;
    if (supplyRowRemoved(record, m_form.supplies.quantity(m_row)))
        return appColors().danger;
    return {};
}

void ExecutionSupplyRow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (const QColor mark = accent(); mark.isValid()) {
        // The whole row gets the colour at 7 per cent and its left edge a solid bar 4 pixels wide.
        // The kit background is used only where there is no such mark.
        QColor tint = mark;
        tint.setAlphaF(0.07f);
        painter.fillRect(rect(), tint);
        painter.fillRect(QRect(0, 0, 4, height()), mark);
    } else if (supplyRowKit(m_form.supplies.line(m_row).record)) {
        painter.fillRect(rect(), appColors().background);
    }
}

// The lot is placed when the row is shown, since a row still being built may not be in its window
// yet.
void ExecutionSupplyRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_holders->follow();
    placeLot();
}

void ExecutionSupplyRow::placeLot()
{
    // Asked after a resize, it may come once the row's line was removed and the row awaits its deletion.
    if (m_row >= m_form.supplies.size())
        return;
    // A kit's lots are its components' own.
    const bool beside = AppBreakpoints::screenWidth(this) >= 900 && !supplyRowKit(m_form.supplies.line(m_row).record);
    // The widgets move only when the limit is crossed: going from 950 to 920 changes nothing,
    // going on to 880 puts the lot back under the texts.
    if (beside == m_lotBeside)
        return;
    m_lotBeside = beside;
    placeLotField(m_lot, beside, m_texts, m_line, m_quantity);
}

void ExecutionSupplyRow::buildComponents(QLayout* layout)
{
    const JsonList components = executionMapList(m_form.supplies.line(m_row).record.value(u"kit_components"));
    if (components.isEmpty())
        return;
    m_components = new QWidget(this);
    auto* list = new QVBoxLayout(m_components);
    list->setContentsMargins(0, 0, 0, 0);
    for (const QJsonObject& component : components) {
        auto* row = new ExecutionKitComponentRow(m_form, m_row, component, m_components);
        connect(row, &ExecutionKitComponentRow::edited, this, &ExecutionSupplyRow::edited);
        m_componentRows.append(row);
        list->addWidget(row);
    }
    auto* toggle = new AppIconButton(AppIconKind::expandLess, QStringLiteral("Ocultar composição"), this, 18, 32);
    // The first item of the row's layout is the line with the texts and the quantity, so the
    // toggle lands at its left end.
    static_cast<QBoxLayout*>(this->layout()->itemAt(0)->layout())->insertWidget(0, toggle, 0, Qt::AlignTop);
    // Folding is remembered by stock item and not by row number, which may change when other lines
    // come or go.
    const QString kitId = readText(m_form.supplies.line(m_row).record, u"stock_item_id");
    const auto show = [this, toggle](bool expanded) {
        m_components->setVisible(expanded);
        toggle->setIconKind(expanded ? AppIconKind::expandLess : AppIconKind::expandMore);
        toggle->setToolTip(expanded ? QStringLiteral("Ocultar composição") : QStringLiteral("Ver composição do kit"));
    };
    connect(toggle, &QAbstractButton::clicked, this, [this, kitId, show] {
        // Read before the set is changed: a kit found among the collapsed ones is the one that now
        // opens.
        const bool expanded = m_collapsedKits.contains(kitId);
        if (expanded)
            m_collapsedKits.remove(kitId);
        else
            m_collapsedKits.insert(kitId);
        show(expanded);
    });
    layout->addWidget(m_components);
    // The set lists only collapsed kits, so one never touched starts open.
    show(!m_collapsedKits.contains(kitId));
}

void ExecutionSupplyRow::quantityChanged(const QString& text)
{
    // The form is written first, because the component rows and refresh() read their values from
    // it. Its answer says whether the dose changed along with the quantity, and only then is
    // doseChanged() emitted, ahead of edited().
    const bool doseFollowed = m_form.setSupplyQuantity(m_row, text);
    for (ExecutionKitComponentRow* component : std::as_const(m_componentRows))
        component->showQuantity();
    refresh();
    if (doseFollowed)
        emit doseChanged();
    emit edited();
}

void ExecutionSupplyRow::refresh()
{
    const QJsonObject& record = m_form.supplies.line(m_row).record;
    const double quantity = m_form.supplies.quantity(m_row);
    const std::optional<double> planned = executionNumber(record.value(u"quantity"));
    // The tolerance hides the rounding of binary fractions: 0.1 + 0.2 differs slightly from 0.3
    // but is not an edit. With 1.5 planned, 1.5 shows no badge and 2 does. A new line or one
    // without a planned quantity never shows it.
    m_editedBadge->setVisible(!record.value(u"is_new").toBool() && planned && std::abs(*planned - quantity) > 1e-9);
    const QJsonValue stock = record.value(u"current_stock");
    // A stock that is missing or not a number gives no warning. With 3 in stock, using 3 is enough
    // and using 4 is a shortage.
    const bool insufficient = stock.isDouble() && quantity > stock.toDouble();
    m_shortage->setText(QStringLiteral("Estoque insuficiente (Est: ") + executionQuantityText(stock.toDouble()) + u')');
    m_shortage->setVisible(insufficient);
    // The prefix matches both "Equipamento" and "equipamentos". The hint appears only together
    // with a shortage.
    m_equipment->setVisible(
        insufficient && readText(record, u"category").trimmed().toLower().startsWith(QStringLiteral("equipament")));
    m_quantity->setError(insufficient);
    const bool removed = supplyRowRemoved(record, quantity);
    m_removedBadge->setVisible(removed);
    // A removed line uses nothing, so the missing link to the stock does not matter for it.
    m_unlinked->setVisible(!record.value(u"stock_item_id").isString() && !removed);
    QFont font = m_name->font();
    font.setStrikeOut(removed);
    m_name->setFont(font);
    m_name->setColor(removed ? appColors().danger : QColor());
    // paintEvent() takes its colour from accent(), which depends on the quantity, so the row has
    // to be painted again.
    update();
}

} // namespace oravela

#include "moc_execution_supply_row.cpp"
