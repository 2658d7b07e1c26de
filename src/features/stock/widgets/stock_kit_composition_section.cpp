/*
 * Draws the editable composition of a kit in a framed box and writes the user's edits straight
 * into the composition object it was given. The heading and the explanation are built once, while
 * the part below them is torn down and built again by render whenever the status, the cost setting
 * or the set of components changes. Typing a quantity takes a lighter path that updates the
 * composition and the cost label without rebuilding. Replaced widgets stay alive until the event
 * loop deletes them, so they carry a "retired" mark that the lookups check.
 */
#include "features/stock/widgets/stock_kit_composition_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/stock/models/stock_kit_composition.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_money.h"
#include "features/stock/widgets/stock_item_form_parts.h"
#include "features/stock/widgets/stock_kit_component_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// Deleted later (it may be the button being clicked); marked so that lookups skip it meanwhile.
void retireKitSectionWidget(QWidget* widget)
{
    widget->hide();
    widget->setProperty("retired", true);
    // The search for a quantity field goes through all levels, so a field deep inside a retired
    // row needs the mark as much as the row does.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setProperty("retired", true);
    widget->deleteLater();
}

} // namespace

// Keeps a reference to the composition, not a copy: the composition must outlive the section, and
// whoever changes it from outside has to call render.
StockKitCompositionSection::StockKitCompositionSection(StockKitComposition& composition, QWidget* parent)
    : QFrame(parent)
    , m_composition(composition)
{
    setObjectName(QStringLiteral("stockKitComposition"));
    // The selector names this frame because QLabel is a QFrame too: a bare QFrame rule would draw
    // the border around the labels inside as well.
    setStyleSheet(QStringLiteral("QFrame#stockKitComposition { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"inventory_2", appColors().sage700, 20));
    heading->addWidget(icon);
    heading->addWidget(stockTextLabel(QStringLiteral("Composição do Kit"), QStringLiteral("subtitle"), this), 1);
    column->addLayout(heading);
    column->addWidget(stockTextLabel(
        QStringLiteral(
            "Selecione um ou mais itens do estoque que compõem este kit. A quantidade é o que vai em UM kit. "
            "Ao dar baixa de um kit, os componentes serão descontados automaticamente."),
        QStringLiteral("caption"), this));
    // Only this inner layout is emptied by clear, which is why the heading above it survives a
    // render.
    m_body = new QVBoxLayout;
    m_body->setSpacing(6);
    column->addLayout(m_body);
    render();
}

// The error text is drawn only in the failed state; a call without one empties the earlier
// message.
void StockKitCompositionSection::setStatus(Status status, const QString& error)
{
    m_status = status;
    m_error = error;
    render();
}

void StockKitCompositionSection::setCostsShown(bool shown)
{
    m_costsShown = shown;
    render();
}

// Empties m_body, including the footer, which is a layout nested one level deep. A layout taken
// out does not delete its widgets, so they are retired one by one; a part nested deeper than that
// would be missed.
void StockKitCompositionSection::clear()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget())
            retireKitSectionWidget(widget);
        if (QLayout* layout = item->layout()) {
            // The inner items go first, as their widgets can no longer be reached once the footer
            // layout is deleted.
            while (QLayoutItem* inner = layout->takeAt(0)) {
                if (QWidget* widget = inner->widget())
                    retireKitSectionWidget(widget);
                delete inner;
            }
        }
        delete item;
    }
    // The label has just been retired with the footer; without this, refreshCost would go on
    // writing to it and later to a deleted widget.
    m_cost = nullptr;
}

// Rebuilds the changing part from the status and the composition. The loading and failed states
// return early without a footer, so m_cost stays null in them.
void StockKitCompositionSection::render()
{
    clear();
    if (m_status == Status::loading) {
        m_body->addWidget(new BusySpinner(20, appColors().sage600, this), 0, Qt::AlignLeft);
        showNewParts();
        return;
    }
    if (m_status == Status::failed) {
        m_body->addWidget(stockTextLabel(m_error, QStringLiteral("danger"), this));
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), this);
        connect(retry, &QPushButton::clicked, this, &StockKitCompositionSection::retryRequested);
        m_body->addWidget(retry, 0, Qt::AlignLeft);
        showNewParts();
        return;
    }
    // Does not return here: the footer below still has to offer the button that picks the first
    // component.
    if (m_composition.isEmpty()) {
        QLabel* none = stockTextLabel(QStringLiteral("Nenhum componente adicionado."), QStringLiteral("muted"), this);
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        m_body->addWidget(none);
    }
    for (const QString& id : m_composition.componentIds())
        addRow(id);
    addFooter();
    showNewParts();
}

// Shows the parts just built when the section is already on screen. In a hidden section there is
// nothing to do, since they appear together with it.
void StockKitCompositionSection::showNewParts()
{
    // At once rather than on the layout's queued show: the rows appear in the same frame as the change.
    if (!isVisible())
        return;
    // Widgets retired by clear are still children here and must stay hidden. The cost label is
    // left out too, because being hidden may be right for it.
    for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!part->property("retired").toBool() && part->isHidden() && part != m_cost)
            part->show();
    }
    // Decides the cost label's visibility, which the loop above left alone.
    refreshCost();
}

// Builds one component's row: the name with its unit in brackets, the quantity field and the
// remove button. A blank unit leaves the brackets out.
void StockKitCompositionSection::addRow(const QString& id)
{
    const QJsonObject item = m_composition.itemOf(id);
    QString name = m_composition.nameOf(id);
    const QString unit = item.value(u"unit").toString().trimmed();
    auto* title = new QWidget(this);
    auto* titleLine = new QHBoxLayout(title);
    titleLine->setContentsMargins(0, 0, 0, 0);
    QLabel* nameLabel = stockTextLabel(name, {}, title);
    QFont medium = nameLabel->font();
    medium.setWeight(QFont::Medium);
    nameLabel->setFont(medium);
    titleLine->addWidget(nameLabel);
    if (!unit.isEmpty())
        titleLine->addWidget(stockTextLabel(QStringLiteral("(") + unit + u')', QStringLiteral("caption"), title));
    titleLine->addStretch(1);
    auto* quantity = new QLineEdit(m_composition.quantityText(id), this);
    // quantityField finds the field by this name, so the prefix must be the same in both places.
    quantity->setObjectName(QStringLiteral("stockKitQuantity-") + id);
    quantity->setAccessibleName(QStringLiteral("Quantidade de ") + name + QStringLiteral(" por kit"));
    quantity->setFixedWidth(64);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(quantity, stockComponentQuantityFormatter());
    // textEdited reports only what the user types, not text set by code. The row is not rebuilt
    // here, because a new field would take the focus and the cursor away in the middle of a
    // number.
    connect(quantity, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        m_composition.setQuantityText(id, text);
        refreshCost();
        Q_EMIT edited();
    });
    auto* remove = new AppIconButton(AppIconKind::trash, QStringLiteral("Remover"), this, 18, 32);
    remove->setObjectName(QStringLiteral("stockKitRemove-") + id);
    // render retires the very button whose click is being handled, which works because retiring
    // leaves the deletion to the event loop.
    connect(remove, &AppIconButton::clicked, this, [this, id] {
        m_composition.remove(id);
        render();
        Q_EMIT edited();
    });
    auto* row = new StockKitComponentRow(
        title, stockTextLabel(QStringLiteral("Qtd"), QStringLiteral("caption"), this), quantity, remove, this);
    row->setObjectName(QStringLiteral("stockKitComponentRow"));
    m_body->addWidget(row);
}

// Adds the picker button, worded after whether there are components yet, and the cost label. It is
// a layout of its own inside m_body, the case that clear handles separately.
void StockKitCompositionSection::addFooter()
{
    auto* footer = new QHBoxLayout;
    QPushButton* pick = makeOutlinedButton(m_composition.isEmpty() ? QStringLiteral("Selecionar componentes")
                                                                   : QStringLiteral("Adicionar / remover componentes"),
        this);
    pick->setObjectName(QStringLiteral("stockKitPick"));
    connect(pick, &QPushButton::clicked, this, &StockKitCompositionSection::pickRequested);
    footer->addWidget(pick);
    footer->addStretch(1);
    // Created empty; refreshCost at the end gives it its text and decides whether it shows.
    m_cost = stockTextLabel({}, QStringLiteral("caption"), this);
    m_cost->setWordWrap(false);
    m_cost->setObjectName(QStringLiteral("stockKitEstimatedCost"));
    footer->addWidget(m_cost);
    m_body->addLayout(footer);
    refreshCost();
}

// Recomputes the cost from the whole composition. It may be called in any state, as it does
// nothing without a footer.
void StockKitCompositionSection::refreshCost()
{
    if (!m_cost)
        return;
    const qint64 total = m_composition.totalCostMicros();
    m_cost->setText(QStringLiteral("Custo estimado: ") + formatCents(stockMicrosToCents(total)));
    // A total of zero hides the label even when costs may show, so a kit without known costs does
    // not read "Custo estimado" with a zero amount.
    m_cost->setVisible(m_costsShown && total > 0);
}

// Right after a render, the old field and the new one can both exist under the same name. The
// retired one is passed over, so the caller gets the field on screen.
QLineEdit* StockKitCompositionSection::quantityField(const QString& itemId) const
{
    for (QLineEdit* field : findChildren<QLineEdit*>(QStringLiteral("stockKitQuantity-") + itemId)) {
        if (!field->property("retired").toBool())
            return field;
    }
    return nullptr;
}

} // namespace oravela

#include "moc_stock_kit_composition_section.cpp"
