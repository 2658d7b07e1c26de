/*
 * Shows the plan's prices, costs, fees and profit, all worked out by planPricingPreview from the
 * editor's state and catalogues. The rows are built once in the constructor, and refresh fills
 * them again at each change the editor reports; only the margin badge is replaced. The two typed
 * fields write to the state as PlanChange::fields, while text travels from the state into them
 * only in prefill and on PlanChange::everything.
 */
#include "features/treatment_plans/widgets/plan_pricing_step.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/pricing_section.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The poor level leaves the switch and shares the final return, so a level without a case of its
// own would also show as danger.
BadgeTone pricingMarginTone(double margin)
{
    switch (planMarginLevel(margin)) {
    case PlanMarginLevel::good:
        return BadgeTone::success;
    case PlanMarginLevel::fair:
        return BadgeTone::gold;
    case PlanMarginLevel::poor:
        break;
    }
    return BadgeTone::danger;
}

} // namespace

PlanPricingStep::PlanPricingStep(PlanEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("planPricingStep"));
    const AppColorsExt& colors = appColors();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_finalValue = makePlanMoneyEdit(QStringLiteral("plan-final-value"), this);
    // textEdited is emitted for the user's typing and not for setText, so filling the field from
    // code can't turn the suggested value into a custom one.
    connect(m_finalValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        const qint64 suggested = planPricingPreview(m_editor.state(), m_editor.catalogues()).suggestedCents;
        // A blank field gives no value, which drops the custom value. With 150000 cents suggested,
        // an entry that parses to 150000 is stored as no custom value, while 140000 is kept as
        // custom.
        const std::optional<qint64> typed
            = text.trimmed().isEmpty() ? std::nullopt : AppMasks::parseCurrencyCents(text);
        m_editor.edit(
            [&](PlanFormState& state) {
                state.finalValueText = text;
                // The suggested value typed by hand is no custom value: the plan follows its lines again.
                state.customFinalValueCents = typed == suggested ? std::nullopt : typed;
            },
            PlanChange::fields);
    });
    m_fee = makePlanMoneyEdit(QStringLiteral("plan-fee"), this);
    m_fee->setPlaceholderText(formatCents(0));
    connect(m_fee, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only the text is stored for the fee; this step writes no amount in cents beside it.
        m_editor.edit([&](PlanFormState& state) { state.feeText = text; }, PlanChange::fields);
    });

    auto* sale = new PricingSection(QStringLiteral("VENDA"), colors.sage700, this);
    m_suggested = new PriceRow(QStringLiteral("Valor sugerido"), {});
    sale->addRow(m_suggested);
    sale->addRow(editableRow(QStringLiteral("Valor final"), m_finalValue, true));
    m_discount = new PriceRow(QStringLiteral("Desconto dado"), {});
    sale->addRow(m_discount);
    column->addWidget(sale);
    auto* costs = new PricingSection(QStringLiteral("CUSTOS"), colors.gold600, this);
    m_supplies = new PriceRow(QStringLiteral("Custo insumos"), {});
    m_structure = new PriceRow(QStringLiteral("Custo estrutura"), {});
    costs->addRow(m_supplies);
    costs->addRow(m_structure);
    costs->addRow(editableRow(QStringLiteral("Honorários"), m_fee, false));
    column->addWidget(costs);
    auto* fees = new PricingSection(QStringLiteral("TAXAS"), colors.blue500, this);
    m_tax = new PriceRow({}, {});
    m_card = new PriceRow({}, {});
    fees->addRow(m_tax);
    fees->addRow(m_card);
    column->addWidget(fees);
    auto* summary = new PricingSection(QStringLiteral("RESUMO FINANCEIRO"), colors.sage500, this);
    m_profit = new PriceRow(QStringLiteral("Lucro líquido"), {}, true);
    m_profit->setObjectName(QStringLiteral("planNetProfit"));
    summary->addRow(m_profit);
    m_marginHolder = new QWidget;
    auto* marginRow = new QHBoxLayout(m_marginHolder);
    marginRow->setContentsMargins(0, 0, 0, 0);
    marginRow->addWidget(new QLabel(QStringLiteral("Margem"), m_marginHolder));
    marginRow->addStretch(1);
    summary->addRow(m_marginHolder);
    column->addWidget(summary);
    column->addStretch(1);
    // The fields are refilled only when everything changed, since the state may then hold other
    // texts than they show. During typing the field is itself the source of the change and the
    // state already has its text. The rows are refreshed in either case.
    connect(&editor, &PlanEditor::changed, this, [this](PlanChange what) {
        if (what == PlanChange::everything) {
            setPlanEditText(m_fee, m_editor.state().feeText);
            setPlanEditText(m_finalValue, m_editor.state().finalValueText);
        }
        refresh();
    });
    // The fields live as long as the step, so the lock is switched on them directly instead of
    // being applied by a rebuild.
    connect(&editor, &PlanEditor::busyChanged, this, [this](bool busy) {
        m_fee->setEnabled(!busy);
        m_finalValue->setEnabled(!busy);
    });
    // The connections above cover later changes only, so the first figures are filled in here.
    refresh();
}

QWidget* PlanPricingStep::editableRow(const QString& label, QLineEdit* edit, bool bold)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label, row);
    if (bold)
        name->setProperty("textRole", QStringLiteral("subtitle"));
    line->addWidget(name, 1);
    // The edit was created as a child of the step and now belongs to the row, which is deleted
    // together with it. The step's plain pointers m_finalValue and m_fee are valid only while
    // their rows exist.
    edit->setParent(row);
    edit->setFixedWidth(180);
    if (bold)
        edit->setStyleSheet(QStringLiteral("font-weight: 700;"));
    line->addWidget(edit);
    return row;
}

// Fills the fee before the final value, so the suggestion is worked out on a state that already
// holds the fee. Text the user has typed for the fee and a custom final value are both left alone.
void PlanPricingStep::prefill()
{
    const PlanFormState& state = m_editor.state();
    if (state.feeText.trimmed().isEmpty()) {
        // An automatic fee of zero isn't written: the field stays blank and shows its zero
        // placeholder.
        const qint64 automatic = planAutoFeeCents(state, m_editor.catalogues());
        if (automatic > 0)
            m_editor.edit([&](PlanFormState& s) { s.feeText = formatCents(automatic); }, PlanChange::fields);
    }
    // Only the text is set and customFinalValueCents stays empty, so the plan goes on following
    // its lines although the field shows an amount.
    if (!m_editor.state().customFinalValueCents) {
        const qint64 suggested = planPricingPreview(m_editor.state(), m_editor.catalogues()).suggestedCents;
        m_editor.edit([&](PlanFormState& s) { s.finalValueText = formatCents(suggested); }, PlanChange::fields);
    }
    // The edits above are sent as PlanChange::fields, which doesn't refill the fields, so the new
    // texts have to be put into them here.
    setPlanEditText(m_fee, m_editor.state().feeText);
    setPlanEditText(m_finalValue, m_editor.state().finalValueText);
}

void PlanPricingStep::refresh()
{
    const PlanFormState& state = m_editor.state();
    const PlanPricingPreview preview = planPricingPreview(state, m_editor.catalogues());
    const AppColorsExt& colors = appColors();
    m_suggested->valueText()->setText(formatCents(preview.suggestedCents));
    m_finalValue->setPlaceholderText(formatCents(preview.suggestedCents));
    // The gross value is the divisor of the percentage and must be above zero. A discount of 5000
    // cents on 20000 gross gives 25 percent. Without a discount the whole row is hidden.
    const bool discounted = preview.discountGivenCents > 0 && preview.grossCents > 0;
    m_discount->setVisible(discounted);
    if (discounted)
        m_discount->valueText()->setText(QStringLiteral("%1 (%2)").arg(formatCents(preview.discountGivenCents),
            planPercentLabel(double(preview.discountGivenCents) * 100.0 / double(preview.grossCents))));
    m_supplies->valueText()->setText(formatCents(preview.suppliesCents));
    m_structure->valueText()->setText(formatCents(preview.structureCents));
    m_tax->labelText()->setText(
        QStringLiteral("Impostos (%1%)").arg(planTaxRateText(m_editor.catalogues().pricingConfig)));
    m_tax->valueText()->setText(formatCents(preview.taxCents));
    // Without a card payment the fee shows as zero, and the label tells that it is defined in the
    // payment step.
    const bool card = planHasCardPayment(state);
    m_card->labelText()->setText(
        card ? QStringLiteral("Taxa de cartão") : QStringLiteral("Taxa de cartão (definida no Pagamento)"));
    m_card->valueText()->setText(formatCents(card ? preview.cardFeeCents : 0));
    m_profit->valueText()->setText(formatCents(preview.netProfitCents));
    // Only a loss is coloured as danger; a profit of exactly zero still gets the success colour.
    m_profit->valueText()->setStyleSheet(
        QStringLiteral("color: %1;").arg((preview.netProfitCents < 0 ? colors.danger : colors.success).name()));
    // The tone is handed to the badge when it is constructed, so each refresh makes a new one. On
    // the first run m_margin is null and the delete does nothing; later it also takes the old
    // badge out of the holder's layout.
    delete m_margin;
    auto* badge = new AppBadge(
        planMarginText(preview.marginPercent), pricingMarginTone(preview.marginPercent), {}, m_marginHolder);
    badge->setObjectName(QStringLiteral("planMargin"));
    m_margin = badge;
    m_marginHolder->layout()->addWidget(badge);
    badge->show();
}

} // namespace oravela

#include "moc_plan_pricing_step.cpp"
