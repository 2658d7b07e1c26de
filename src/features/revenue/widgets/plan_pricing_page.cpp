/*
 * Builds the pricing step of a plan and keeps its fields in line with a PlanRevenueForm that it
 * points to but never deletes. The constructor lays out the chips, costs, summary and discount
 * without figures; refresh() then fills them from the form. Input takes one path: a handler
 * changes the form, calls refresh() so that the derived amounts follow, and emits edited() last,
 * when both form and page are up to date. The form does the arithmetic, and the page formats its
 * cents and percentages.
 */
#include "features/revenue/widgets/plan_pricing_page.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/models/plan_revenue_form.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text is forced because QLabel would otherwise detect rich text by itself, and a
// composition label containing markup would be rendered instead of shown as typed.
QLabel* planPricingText(const QString& text = {}, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// The higher threshold has to be asked first, since a margin that reaches 30 also reaches 10. A
// margin of 15 fails the first test, passes the second and gets gold; one of 5 fails both and gets
// danger.
BadgeTone planMarginTone(const PlanRevenueForm& form)
{
    if (form.marginReaches(30))
        return BadgeTone::success;
    if (form.marginReaches(10))
        return BadgeTone::gold;
    return BadgeTone::danger;
}

} // namespace

// The form pointer is kept for the page's whole life, so the form must outlive the page. m_margin
// is still null when the constructor ends, and marginBadge() returns a badge once refresh() has
// run.
PlanPricingPage::PlanPricingPage(PlanRevenueForm* form, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("planPricingPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_chipsBlock = new QWidget;
    auto* chipsColumn = new QVBoxLayout(m_chipsBlock);
    chipsColumn->setContentsMargins(0, 0, 0, 0);
    chipsColumn->addWidget(makeWrappedLabel(QStringLiteral("Composição do Plano"), m_chipsBlock, "subtitle"));
    // The chips have a widget of their own so that refreshChips() can empty its layout without
    // touching the heading and the divider around it.
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("planCompositionChips"));
    new FlowLayout(m_chips);
    chipsColumn->addWidget(m_chips);
    chipsColumn->addWidget(new DividerLine(m_chipsBlock));
    column->addWidget(m_chipsBlock);
    column->addWidget(buildCosts());
    column->addWidget(buildSummary());
    column->addWidget(buildDiscount());
    column->addStretch(1);
}

QWidget* PlanPricingPage::buildCosts()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    auto* costs = new QHBoxLayout;
    m_supplies = makeRevenueReadOnlyEdit(QStringLiteral("planSuppliesCost"), {});
    m_structure = makeRevenueReadOnlyEdit(QStringLiteral("planStructureCost"), {});
    costs->addWidget(new AppFieldFrame(QStringLiteral("Custo de Insumos (R$)"), m_supplies), 1);
    costs->addWidget(new AppFieldFrame(QStringLiteral("Custo de Estrutura (R$)"), m_structure), 1);
    column->addLayout(costs);
    m_fees = makeRevenueMoneyEdit(QStringLiteral("planFees"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Honorários (R$)"), m_fees));
    // textEdited fires for the user's typing and not for setText, so the texts that refresh()
    // writes back do not start this handler again.
    connect(m_fees, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form->feesText = text;
        refresh();
        Q_EMIT edited();
    });
    auto* taxRow = new QHBoxLayout;
    m_tax = makeRevenueReadOnlyEdit(QStringLiteral("planTax"), {});
    taxRow->addWidget(new AppFieldFrame(QStringLiteral("Imposto (%)"), m_tax), 1);
    taxRow->addStretch(1);
    column->addLayout(taxRow);
    return block;
}

// Adds a row with a muted caption and hands back the empty value label for refresh() to fill. The
// caption label is kept for the tax row alone, whose text changes with the rate. That row is
// recognised by its opening words, so a change to the caption in buildSummary() must be made here
// too, or m_taxName stays null when refresh() writes to it.
QLabel* PlanPricingPage::summaryLine(QVBoxLayout* column, const QString& label)
{
    auto* line = new QHBoxLayout;
    QLabel* name = planPricingText(label, QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    line->addWidget(name, 1);
    QLabel* value = planPricingText();
    line->addWidget(value);
    column->addLayout(line);
    if (label.startsWith(QStringLiteral("(-) Impostos")))
        m_taxName = name;
    return value;
}

QWidget* PlanPricingPage::buildSummary()
{
    auto* card = new RevenueSectionCard;
    card->column()->addWidget(makeWrappedLabel(QStringLiteral("Resumo Financeiro"), card, "subtitle"));
    auto* grossLine = new QHBoxLayout;
    grossLine->addWidget(planPricingText(QStringLiteral("Valor Bruto da Composição")), 1);
    m_grossValue
        = planPricingText({}, QStringLiteral("font-weight: 700; color: %1;").arg(currentAccent().primary.name()));
    m_grossValue->setObjectName(QStringLiteral("planGrossValue"));
    grossLine->addWidget(m_grossValue);
    card->column()->addLayout(grossLine);
    card->column()->addWidget(new DividerLine(card));
    auto* finalLine = new QHBoxLayout;
    m_final = makeRevenueMoneyEdit(QStringLiteral("planFinal"));
    finalLine->addWidget(new AppFieldFrame(QStringLiteral("Valor Final do Plano (R$)"), m_final), 1);
    m_gross = makeTextButton(QStringLiteral("usar bruto"));
    m_gross->setObjectName(QStringLiteral("planUseGross"));
    finalLine->addWidget(m_gross, 0, Qt::AlignBottom);
    card->column()->addLayout(finalLine);
    connect(m_final, &QLineEdit::textEdited, this, &PlanPricingPage::finalTyped);
    // The gross value enters through the form and not by copying the label's text, so refresh()
    // shows the result in both final value fields.
    connect(m_gross, &QPushButton::clicked, this, [this] {
        m_form->useGrossValue();
        refresh();
        Q_EMIT edited();
    });
    m_costs = summaryLine(card->column(), QStringLiteral("(-) Custos (insumos + estrutura)"));
    m_feesLine = summaryLine(card->column(), QStringLiteral("(-) Honorários"));
    m_taxLine = summaryLine(card->column(), QStringLiteral("(-) Impostos (0%)"));
    card->column()->addWidget(new DividerLine(card));
    auto* profitLine = new QHBoxLayout;
    profitLine->addWidget(planPricingText(QStringLiteral("Lucro Líquido"), QStringLiteral("font-weight: 600;")), 1);
    m_profit = planPricingText();
    m_profit->setObjectName(QStringLiteral("planProfit"));
    profitLine->addWidget(m_profit);
    card->column()->addLayout(profitLine);
    auto* marginLine = new QHBoxLayout;
    marginLine->addWidget(planPricingText(QStringLiteral("Margem")), 1);
    // The badge is replaced on each refresh; this holder keeps its place at the end of the row
    // meanwhile.
    m_marginHolder = new QWidget;
    auto* holder = new QHBoxLayout(m_marginHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    marginLine->addWidget(m_marginHolder);
    card->column()->addLayout(marginLine);
    return card;
}

// The final value can be typed here as well as in the summary. Both fields lead to finalTyped(),
// so it makes no difference to the form which one was used.
QWidget* PlanPricingPage::buildDiscount()
{
    auto* card = new RevenueSectionCard;
    card->column()->addWidget(makeWrappedLabel(QStringLiteral("Desconto"), card, "subtitle"));
    auto* row = new QHBoxLayout;
    m_discountMode = makeRevenueDiscountModeSelect(QStringLiteral("Tipo"));
    m_discount = new RevenueDiscountField;
    row->addWidget(m_discountMode, 1);
    row->addWidget(m_discount, 1);
    card->column()->addLayout(row);
    m_finalMirror = makeRevenueMoneyEdit(QStringLiteral("planFinalMirror"));
    QFont bold = m_finalMirror->font();
    bold.setBold(true);
    m_finalMirror->setFont(bold);
    card->column()->addWidget(new AppFieldFrame(QStringLiteral("Valor Final"), m_finalMirror));
    connect(m_finalMirror, &QLineEdit::textEdited, this, &PlanPricingPage::finalTyped);
    connect(m_discountMode, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_form->toggleDiscountMode(value.toString());
        refresh();
        Q_EMIT edited();
    });
    connect(m_discount->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // The text is stored first because onDiscountChanged() takes no argument and has to find
        // the new discount in the form.
        m_form->discount.text = text;
        m_form->onDiscountChanged();
        refresh();
        Q_EMIT edited();
    });
    return card;
}

void PlanPricingPage::finalTyped(const QString& text)
{
    m_form->onFinalChanged(text);
    refresh();
    Q_EMIT edited();
}

// Draws the chips from scratch, so changed quantities, labels and amounts need no matching with
// old chips. With no items the whole block is hidden, heading and divider included.
void PlanPricingPage::refreshChips()
{
    m_chipsBlock->setVisible(!m_form->items.isEmpty());
    QLayout* flow = m_chips->layout();
    deleteLayoutItems(flow);
    const AccentPalette& accent = currentAccent();
    const QColor backgrounds[] = { accent.primaryContainer, accent.secondaryContainer, accent.tertiary };
    const QList<PlanCompositionChip> chips = m_form->compositionChips();
    for (int index = 0; index < chips.size(); ++index) {
        const PlanCompositionChip& chip = chips.at(index);
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("planCompositionChip"));
        // The three accents repeat by position: chips 0, 1 and 2 take primary, secondary and
        // tertiary, and chip 3 is primary again. Tertiary is drawn at 0.2 opacity, the two
        // container colours at 0.5.
        QColor background = backgrounds[index % 3];
        background.setAlphaF(index % 3 == 2 ? 0.2f : 0.5f);
        // HexArgb carries the opacity into the style sheet, which the default colour name would
        // drop. The object name in the selector keeps the background and rounding off the
        // QFrame-based labels inside the chip.
        box->setStyleSheet(QStringLiteral("QFrame#planCompositionChip { background: %1; border-radius: 14px; }")
                               .arg(background.name(QColor::HexArgb)));
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(8, 4, 12, 4);
        line->addWidget(new AppBadge(QString::number(chip.quantity) + u'x', BadgeTone::neutral, {}, box));
        line->addWidget(planPricingText(chip.label));
        line->addWidget(planPricingText(formatCentsBR(chip.cents), QStringLiteral("font-weight: 600;")));
        flow->addWidget(box);
    }
}

// Rewrites the page from the form and emits nothing, which lets the owner call it from its own
// redraw. It must run after each change to the form, because no value here is bound to it.
void PlanPricingPage::refresh()
{
    refreshChips();
    const qint64 structure = m_form->structureCents();
    // Zero cents leaves this field blank, while the summary's cost line below still prints the
    // formatted zero.
    showRevenueText(m_structure, structure < 1 ? QString() : formatCentsBR(structure));
    showRevenueText(m_fees, m_form->feesText);
    const Percent tax = m_form->taxPercent();
    const QString taxText = planTaxText(tax);
    // The same text serves the field and the summary caption, but a rate of zero blanks the field
    // and stays visible in the caption.
    m_tax->setText(tax.units > 0 ? taxText : QString());
    m_grossValue->setText(formatCentsBR(m_form->compositionCents()));
    showRevenueText(m_final, m_form->finalText);
    // Both fields take the one text in the form, which is how typing in either appears in the
    // other.
    showRevenueText(m_finalMirror, m_form->finalText);
    m_costs->setText(formatCentsBR(structure));
    m_feesLine->setText(formatCentsBR(m_form->feesCents()));
    m_taxName->setText(QStringLiteral("(-) Impostos (") + taxText + QStringLiteral("%)"));
    m_taxLine->setText(formatCentsBR(m_form->taxCents()));
    const qint64 profit = m_form->profitCents();
    m_profit->setText(formatCentsBR(profit));
    // A profit of exactly zero counts as success; danger starts at one cent of loss.
    m_profit->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                                .arg((profit < 0 ? appColors().danger : appColors().success).name()));
    // On the first pass the pointer is null and the delete does nothing. Later, destroying the
    // badge also takes it out of the holder's layout, so the new one stands alone. A pointer
    // obtained from marginBadge() therefore lasts only until the next refresh.
    delete m_margin;
    m_margin = new AppBadge(planMarginText(m_form->marginTenths()), planMarginTone(*m_form), {}, m_marginHolder);
    m_margin->setObjectName(QStringLiteral("planMargin"));
    m_marginHolder->layout()->addWidget(m_margin);
    showRevenueChoice(m_discountMode, m_form->discount.mode);
    m_discount->setMode(m_form->discount.mode);
    showRevenueText(m_discount->edit(), m_form->discount.text);
}

} // namespace oravela

#include "moc_plan_pricing_page.cpp"
