/*
 * Lets the user correct how much of one kit component was used and from which lot. The quantities
 * and lots live in the shared ExecutionForm, which must outlive the row; the widget addresses them
 * by the kit's row index and its own copy of the component record. Each control stores its change
 * in the form first, then the texts are recomputed from the form where the quantity changed, and
 * edited() goes out last, so listeners find the form already up to date. The lot control moves
 * between two places as the window's width changes.
 */
#include "features/execution/widgets/execution_kit_component_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_form.h"
#include "features/execution/models/execution_numbers.h"
#include "features/execution/widgets/execution_label.h"
#include "features/execution/widgets/execution_lot_picker.h"
#include "features/execution/widgets/execution_quantity_box.h"
#include "features/execution/widgets/holder_resize_watch.h"
#include "features/execution/widgets/lot_placement.h"
#include "features/stock/stock_numbers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString kitComponentWithUnit(const QString& quantity, const QString& unit)
{
    return unit.isEmpty() ? quantity : quantity + u' ' + unit;
}

// Builds the caption from the parts that exist: a quantity of 2 with unit "ml" and a brand "X"
// gives "2 ml por kit · Marca: X". A quantity that is missing, unreadable or not above zero is
// left out, and with no brand either the result is empty and the constructor adds no caption.
QString kitComponentInfo(const QJsonObject& component)
{
    QStringList parts;
    const QString unit = readText(component, u"unit");
    if (executionNumber(component.value(u"quantity")).value_or(0) > 0)
        parts.append(
            kitComponentWithUnit(formatStockQuantity(component.value(u"quantity")), unit) + QStringLiteral(" por kit"));
    if (!readText(component, u"brand").isEmpty())
        parts.append(QStringLiteral("Marca: ") + readText(component, u"brand"));
    return parts.join(QStringLiteral(" · "));
}

} // namespace

// Members are initialised in the order the header declares them, so m_component is filled before
// the labels and the quantity box read it. They must read the member: the parameter has been moved
// from by then.
ExecutionKitComponentRow::ExecutionKitComponentRow(ExecutionForm& form, int row, QJsonObject component, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_row(row)
    , m_component(std::move(component))
    , m_name(executionLabel(readText(m_component, u"item_name", QStringLiteral("Componente")), QString(), this))
    , m_difference(executionLabel({}, QString(), this))
    , m_shortage(executionLabel({}, QStringLiteral("danger"), this))
    , m_quantity(new ExecutionQuantityBox(executionQuantityText(form.supplies.componentQuantity(row, m_component)),
          QStringLiteral("Não usei este item"), this))
    , m_holders(new HolderResizeWatch(this, [this] { placeLot(); }))
{
    // The name joins the kit's stock item and the component's, so the same component under two
    // different kits gets two different names.
    setObjectName(QStringLiteral("kit-component-")
        + ExecutionSupplies::kitKey(
            readText(form.supplies.line(row).record, u"stock_item_id"), readText(m_component, u"stock_item_id")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 0, 4);
    m_name->setObjectName(QStringLiteral("kitComponentName"));
    m_difference->setObjectName(QStringLiteral("kitComponentDifference"));
    m_difference->setStyleSheet(QStringLiteral("color: %1;").arg(currentAccent().primary.name()));
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("kitComponentMark"));
    mark->setPixmap(iconPixmap(u"subdirectory_arrow_right", palette().color(QPalette::PlaceholderText), 16));
    layout->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    m_texts = texts;
    m_rowLayout = layout;
    texts->addWidget(m_name);
    if (const QString info = kitComponentInfo(m_component); !info.isEmpty())
        texts->addWidget(executionLabel(info, QStringLiteral("caption"), this));
    texts->addWidget(m_difference);
    texts->addWidget(m_shortage);
    const JsonList lots = executionMapList(m_component.value(u"lots"));
    // Without lots there is nothing to choose, so a plain label takes the control's place. m_lot
    // is set in both branches, which lets the layout code below and placeLot() treat them alike.
    if (lots.isEmpty()) {
        m_lot = executionLabel(QStringLiteral("Sem lote cadastrado"), QStringLiteral("caption"), this);
    } else {
        auto* picker
            = new ExecutionLotPicker(lots, form.supplies.componentLot(row, m_component), form.supplies.today(), this);
        m_lot = picker;
        connect(picker, &ExecutionLotPicker::lotChosen, this, [this](std::optional<QString> lot) {
            m_form.supplies.setComponentLot(m_row, m_component, std::move(lot));
            emit edited();
        });
    }
    layout->addLayout(texts, 1);
    // The control starts under the texts, which is what m_lotBeside = false stands for; the two
    // must agree or the first placeLot() would skip a move that is needed.
    texts->addWidget(m_lot);
    layout->addWidget(m_quantity, 0, Qt::AlignTop);
    // Typing calls refresh() and not showQuantity(): rewriting the box with the formatted number
    // while the user is still typing would replace a half-entered text.
    connect(m_quantity, &ExecutionQuantityBox::typed, this, [this](const QString& text) {
        m_form.supplies.setComponentQuantity(m_row, m_component, executionQuantity(text));
        refresh();
        emit edited();
    });
    // The step is added to the quantity the form holds, not to the text in the box, and
    // showQuantity() then displays what the form has stored.
    connect(m_quantity, &ExecutionQuantityBox::stepped, this, [this](int delta) {
        m_form.supplies.setComponentQuantity(
            m_row, m_component, m_form.supplies.componentQuantity(m_row, m_component) + delta);
        showQuantity();
        emit edited();
    });
    // Removing keeps the row and sets the quantity to 0; refresh() then strikes the name out and
    // explains where the component goes.
    connect(m_quantity, &ExecutionQuantityBox::removeRequested, this, [this] {
        m_form.supplies.setComponentQuantity(m_row, m_component, 0);
        showQuantity();
        emit edited();
    });
    refresh();
}

// The constructor does not place the lot by width, since the row may not be in its final window
// yet. Once shown, the width can be judged, and the watch calls placeLot() for later changes.
void ExecutionKitComponentRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_holders->follow();
    placeLot();
}

void ExecutionKitComponentRow::placeLot()
{
    const bool beside = AppBreakpoints::screenWidth(this) >= 900;
    // Called on resizes, so it returns unless the 900 px limit was crossed: from 950 to 1000 px
    // nothing moves, from 950 to 899 px the control goes back under the texts.
    if (beside == m_lotBeside)
        return;
    m_lotBeside = beside;
    placeLotField(m_lot, beside, m_texts, m_rowLayout, m_quantity);
}

void ExecutionKitComponentRow::showQuantity()
{
    m_quantity->showText(executionQuantityText(m_form.supplies.componentQuantity(m_row, m_component)));
    refresh();
}

// Recomputes what depends on the quantity: the difference text, the shortage, the remove button
// and the look of the name. It reads the form and writes only to widgets, so it can be called
// repeatedly.
void ExecutionKitComponentRow::refresh()
{
    const double quantity = m_form.supplies.componentQuantity(m_row, m_component);
    const double extra = quantity - m_form.supplies.componentDefault(m_row, m_component);
    const QString unit = readText(m_component, u"unit");
    QString difference;
    // The 1e-9 margin keeps rounding residue of fractional quantities from showing as a
    // difference. With a default of 4, using 6 reports 2 extra from the loose stock, 3 reports 1
    // going back, 0 takes the last branch, and 4 shows no text.
    if (extra > 1e-9)
        difference = kitComponentWithUnit(executionQuantityText(extra), unit)
            + QStringLiteral(" a mais sai do estoque avulso");
    else if (extra < -1e-9 && quantity > 0)
        difference = kitComponentWithUnit(executionQuantityText(-extra), unit)
            + QStringLiteral(" volta para o estoque avulso");
    else if (extra < -1e-9)
        difference = QStringLiteral("Não usei este item — volta para o estoque avulso");
    m_difference->setText(difference);
    m_difference->setVisible(!difference.isEmpty());
    const QJsonValue stock = m_component.value(u"current_stock");
    // Only the part beyond the kits' own content has to come from the loose stock: with 1 in
    // stock, an extra of 2 is short while an extra of 1 is not. A current_stock that is not a JSON
    // number gives no warning.
    const bool short_ = stock.isDouble() && extra > stock.toDouble();
    m_shortage->setText(short_
            ? QStringLiteral("Estoque avulso insuficiente (Est: ") + executionQuantityText(stock.toDouble()) + u')'
            : QString());
    m_shortage->setVisible(short_);
    m_quantity->setError(short_);
    m_quantity->removeButton()->setEnabled(quantity > 0);
    const QString role = quantity > 0 ? QString() : QStringLiteral("muted");
    if (m_name->property("textRole").toString() != role) {
        // The style sheet reads the role when the label is polished: a new role needs a new polish.
        m_name->setProperty("textRole", role);
        m_name->style()->unpolish(m_name);
        m_name->style()->polish(m_name);
    }
    // After the polish, which sets the sheet's font again.
    QFont font = m_name->font();
    font.setStrikeOut(quantity <= 0);
    m_name->setFont(font);
}

} // namespace oravela

#include "moc_execution_kit_component_row.cpp"
