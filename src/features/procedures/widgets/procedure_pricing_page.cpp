/*
 * Edits the price side of a procedure and previews what is left of the price after costs and fees.
 * The controls write straight into the ProcedureFormValues the page was given by reference, and
 * showBreakdown() computes all figures anew from those values, the pricing parameters and the
 * chosen instalments. Construction order matters: buildControls() creates the fee field, the
 * payable line and the instalment chip, which buildBreakdown() then places among its rows, and
 * only after that can redraw() fill them. The rows are built once and later only get new texts and
 * visibility. Turning on the payable fee goes through a dialog, and the values change only when it
 * answers.
 */
#include "features/procedures/widgets/procedure_pricing_page.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/pricing_section.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/own_text_color.h"
#include "core/widgets/select/app_chip_select.h"
#include "domain/pricing/cents_calculator.h"
#include "features/procedures/models/procedure_form_values.h"
#include "features/procedures/widgets/fee_payable_dialog.h"
#include "features/procedures/widgets/procedure_switch_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// U+2212 is the real minus sign, wider than a hyphen; it opens the labels of the deduction rows.
const QString minus = QString(QChar(0x2212)) + u' ';

// Makes a currency field in one of three states: "****" when costs are hidden, the formatted
// amount when there is one, or empty when no amount was entered, which differs from a stored 0.
// Hidden costs disable the field even in an editable form, so the asterisks cannot be edited and
// parsed back into the values.
QLineEdit* moneyField(const std::optional<qint64>& cents, bool costsHidden, bool enabled)
{
    auto* edit = new QLineEdit;
    installInputFormatter(edit, AppMasks::currency());
    if (costsHidden)
        edit->setText(QStringLiteral("****"));
    else if (cents)
        setMaskedText(edit, formatCents(*cents));
    edit->setEnabled(enabled && !costsHidden);
    return edit;
}

// Writes two decimals with a point whatever the locale: a value of 6 gives "6.00%".
QString percentText(Percent percent) { return QString::number(percent.value(), 'f', 2) + u'%'; }

} // namespace

// Keeps a reference to values, not a copy, so the caller's object must outlive the page. The
// parameters and categories arrive later through their setters; until then the breakdown works
// with an empty config.
ProcedurePricingPage::ProcedurePricingPage(ProcedureFormValues& values, bool viewOnly, QWidget* parent)
    : QWidget(parent)
    , m_values(values)
    , m_viewOnly(viewOnly)
{
    setObjectName(QStringLiteral("procedurePricingPage"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    buildControls(column);
    m_breakdown = new QWidget(this);
    m_breakdownColumn = new QVBoxLayout(m_breakdown);
    m_breakdownColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_breakdown);
    column->addStretch(1);
    buildBreakdown();
    redraw();
}

// Puts the price and the two switches in the column, but only creates the fee field, the payable
// line and the instalment chip. Those have no place in a layout until buildBreakdown() puts them
// in their sections.
void ProcedurePricingPage::buildControls(QVBoxLayout* column)
{
    m_price = moneyField(m_values.priceCents, m_values.costsHidden, !m_viewOnly);
    m_price->setObjectName(QStringLiteral("procedurePrice"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Valor cobrado (R$)"), m_price));
    // textEdited reports typing and not setText(), so filling the field from code does not write
    // back to the values. showBreakdown() counts a missing price as 0.
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.priceCents = AppMasks::parseCurrencyCents(text);
        showBreakdown();
    });
    column->addWidget(procedureSwitchRow(m_hospital, QStringLiteral("Equiparação hospitalar na nota fiscal"),
        QStringLiteral("Marque se o seu contador disse que este serviço entra na equiparação hospitalar. No plano, a "
                       "nota pode sair separada por procedimento."),
        !m_viewOnly));
    m_hospital->setChecked(m_values.hospitalEquivalent);
    // No figure of the breakdown depends on this choice, so nothing is redrawn.
    connect(m_hospital, &AppSwitch::clicked, this, [this](bool on) { m_values.hospitalEquivalent = on; });
    column->addWidget(new DividerLine(this));
    column->addWidget(procedureSwitchRow(m_advanced, QStringLiteral("Precificação avançada"),
        QStringLiteral("Decompõe o valor em custos, impostos e taxas."), !m_viewOnly));
    m_advanced->setObjectName(QStringLiteral("procedureAdvancedPricing"));
    m_advanced->setChecked(m_values.advancedPricing);
    // Needs redraw() and not just showBreakdown(), because the simple total and the detailed
    // sections swap places.
    connect(m_advanced, &AppSwitch::clicked, this, [this](bool on) {
        m_values.advancedPricing = on;
        redraw();
    });
    m_fee = moneyField(m_values.professionalFeeCents, m_values.costsHidden, !m_viewOnly);
    m_fee->setObjectName(QStringLiteral("procedureProfessionalFee"));
    // The currency mask writes "R$ " before the digits itself.
    m_fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_fee, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.professionalFeeCents = AppMasks::parseCurrencyCents(text);
        showBreakdown();
    });
    m_feePayableLine = buildFeePayableLine();
    m_instalmentChip = new AppChipSelect(QStringLiteral("Taxa maquininha"));
    m_instalmentChip->setObjectName(QStringLiteral("procedureInstalments"));
    // The value 0 means payment at once and adds no card fee; 1 to 12 later pick the parameter for
    // that number of instalments.
    QList<AppSelectOption> options { { 0, QStringLiteral("À vista") } };
    for (int n = 1; n <= 12; ++n)
        options.append({ n, QStringLiteral("%1x").arg(n) });
    m_instalmentChip->setOptions(options);
    // Matches the initial m_instalments. It has to run before the connect below: the breakdown
    // rows do not exist yet, and showBreakdown() would use a null m_simple.
    m_instalmentChip->setValue(0);
    m_instalmentChip->setEnabled(!m_viewOnly);
    connect(m_instalmentChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_instalments = value.toInt();
        showBreakdown();
    });
}

// Builds the checkbox with its summary and adjust button below. Their state and text are left to
// showFeePayable(), so this must run before the first breakdown.
QWidget* ProcedurePricingPage::buildFeePayableLine()
{
    auto* line = new QWidget(this);
    auto* column = new QVBoxLayout(line);
    column->setContentsMargins(0, 0, 0, 0);
    m_feePayable = new QCheckBox(QStringLiteral("Lançar em contas a pagar a cada execução"), line);
    m_feePayable->setObjectName(QStringLiteral("procedureFeePayable"));
    m_feePayable->setToolTip(QStringLiteral("Cria uma despesa em Financeiro a cada execução desta atividade, no valor "
                                            "do honorário e com vencimento no dia da execução."));
    // The box shows the stored choice; a click asks first, so the box moves only once the answer came.
    connect(m_feePayable, &QCheckBox::clicked, this, [this](bool on) {
        // Qt has already flipped the box when clicked arrives, so it is put back to the stored
        // value while on keeps what the user wants. setChecked() does not emit clicked, so this
        // does not call itself again.
        m_feePayable->setChecked(m_values.feePayable);
        toggleFeePayable(on);
    });
    column->addWidget(m_feePayable);
    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(28, 0, 0, 0);
    // One line, cut with "…": a long name or category keeps "Ajustar" beside it.
    m_feeSummary = new ElidedLabel(QString(), line);
    m_feeSummary->setObjectName(QStringLiteral("procedureFeePayableSummary"));
    summary->addWidget(m_feeSummary, 1);
    m_adjust = makeTextButton(QStringLiteral("Ajustar"), line);
    // Passing false changes only the expense's settings; feePayable is already true when this
    // button is visible.
    connect(m_adjust, &QPushButton::clicked, this, [this] { editFeePayable(false); });
    summary->addWidget(m_adjust);
    column->addLayout(summary);
    return line;
}

// Brings the line in step with m_values. The summary shows whenever the fee is payable, even in a
// view-only form, but the adjust button also needs an editable one.
void ProcedurePricingPage::showFeePayable()
{
    // Without costs or in a view-only form nothing here changes.
    const bool editable = !m_viewOnly && !m_values.costsHidden;
    m_feePayable->setChecked(m_values.feePayable);
    m_feePayable->setEnabled(editable);
    m_feeSummary->setText(feePayableSummary(m_values.feePayableConfig, m_procedureName));
    m_feeSummary->setVisible(m_values.feePayable);
    m_adjust->setVisible(m_values.feePayable && editable);
}

// Turning on goes through the dialog and may still be cancelled; turning off takes effect at once,
// without a question.
void ProcedurePricingPage::toggleFeePayable(bool on)
{
    if (on) {
        editFeePayable(true);
        return;
    }
    // The name and category stay and are still sent.
    m_values.feePayable = false;
    showFeePayable();
}

// Opens the dialog with the current settings and takes its answer in the lambda, after this method
// has returned. turningOn tells whether accepting also switches the payable fee on, or only
// replaces its settings.
void ProcedurePricingPage::editFeePayable(bool turningOn)
{
    whileAlive(this,
        showFeePayableDialog(this, m_expenseCategories, defaultFeePayableDescription(m_procedureName),
            m_values.professionalFeeCents.value_or(0), m_values.feePayableConfig),
        [this, turningOn](std::optional<FeePayableConfig> config) {
            // No answer means cancelled: nothing was changed yet, and the box still shows the
            // stored choice.
            if (!config)
                return;
            m_values.feePayableConfig = *config;
            if (turningOn)
                m_values.feePayable = true;
            showFeePayable();
        });
}

// Needs no redraw, as the list is read only when the dialog opens.
void ProcedurePricingPage::setExpenseCategories(JsonList categories) { m_expenseCategories = std::move(categories); }

// The structural cost, tax and card fee rates come from here, so the figures are computed again.
void ProcedurePricingPage::setPricingConfig(QJsonObject config)
{
    m_config = std::move(config);
    redraw();
}

// Shows either the single total or the detailed sections, never both, and then refreshes the
// figures. Values changed from outside the page, such as the supplies or the duration, appear here
// only after a call to this.
void ProcedurePricingPage::redraw()
{
    m_simple->setVisible(!m_values.advancedPricing);
    m_advancedSections->setVisible(m_values.advancedPricing);
    showBreakdown();
}

namespace {

// A line holding a label and a live control that must stay put while the figures change.
QWidget* controlRow(const QString& label, QWidget* control, QLabel* trailing = nullptr)
{
    // The row has no parent yet and gets one when a section takes it in. Adding control to its
    // layout makes the row the control's parent.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label), 1);
    layout->addWidget(control);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

void setValueColor(PriceRow* row, const QColor& color) { setOwnTextColor(row->valueText(), color); }

} // namespace

// Needs buildControls() to have run, because it places m_fee, m_feePayableLine and
// m_instalmentChip. Amounts start empty and are filled by showBreakdown().
void ProcedurePricingPage::buildBreakdown()
{
    // Built once: the fee field keeps its focus and cursor while every keystroke refreshes the figures.
    const AppColorsExt& colors = appColors();
    m_simple = new PriceRow(QStringLiteral("Valor total"), QString(), true);
    m_breakdownColumn->addWidget(m_simple);
    m_advancedSections = new QWidget;
    auto* sections = new QVBoxLayout(m_advancedSections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(12);

    auto* costs = new PricingSection(QStringLiteral("CUSTOS"), colors.danger);
    m_suppliesRow = new PriceRow(QStringLiteral("Custo de insumos"), QString());
    // The label is empty because it carries the procedure's minutes, which change with the form;
    // the tax row below does the same with its percentage.
    m_structuralRow = new PriceRow(QString(), QString());
    costs->addRow(m_suppliesRow);
    costs->addRow(m_structuralRow);
    costs->addRow(controlRow(QStringLiteral("Honorários"), m_fee));
    costs->addRow(m_feePayableLine);
    sections->addWidget(costs);

    auto* taxes = new PricingSection(QStringLiteral("TAXAS"), colors.gold600);
    m_taxRow = new PriceRow(QString(), QString());
    taxes->addRow(m_taxRow);
    m_cardFeePercent = new QLabel;
    taxes->addRow(controlRow(QStringLiteral("Taxa maquininha"), m_instalmentChip, m_cardFeePercent));
    sections->addWidget(taxes);

    auto* summary = new PricingSection(QStringLiteral("RESUMO FINANCEIRO"), colors.success);
    m_grossRow = new PriceRow(QStringLiteral("Valor bruto"), QString());
    summary->addRow(m_grossRow);
    // The order must match the deducted array in showBreakdown(), which fills these rows by index.
    // A label added here without its amount there would make that loop read past the array.
    const QString deductions[] = { QStringLiteral("Custo de insumos"), QStringLiteral("Custo estrutural"),
        QStringLiteral("Honorários"), QStringLiteral("Imposto"), QStringLiteral("Taxa maquininha") };
    for (const QString& label : deductions) {
        auto* row = new PriceRow(minus + label, QString(), false, colors.danger);
        m_deductionRows.append(row);
        summary->addRow(row);
    }
    summary->addRow(new DividerLine);
    m_netRow = new PriceRow(QStringLiteral("Valor líquido"), QString(), true);
    m_netRow->setObjectName(QStringLiteral("procedureNetValue"));
    summary->addRow(m_netRow);
    sections->addWidget(summary);
    m_breakdownColumn->addWidget(m_advancedSections);
}

// Recomputes everything from m_values, m_config and m_instalments, keeping no earlier result, so
// it can run after any change. It needs the rows from buildBreakdown().
void ProcedurePricingPage::showBreakdown()
{
    // Either flag masks all the amounts: with the prices known, a visible net value would let the
    // hidden costs be worked out, and the other way round.
    const bool hidden = m_values.costsHidden || m_values.pricesHidden;
    const auto money = [hidden](qint64 cents) { return hidden ? QStringLiteral("****") : formatCents(cents); };
    const qint64 price = m_values.priceCents.value_or(0);
    m_simple->valueText()->setText(money(price));
    // The total above is all the simple view shows. The detailed rows may go stale meanwhile, but
    // switching to advanced pricing calls redraw(), which fills them before use.
    if (!m_values.advancedPricing)
        return;
    PriceBreakdownInputs inputs;
    inputs.priceCents = price;
    // Supplies that are not there, like a missing fee or a duration that does not parse, count as
    // 0, so a half-filled form still gets a preview.
    inputs.suppliesCents = m_values.supplies ? compositionCostCents(*m_values.supplies) : 0;
    inputs.professionalFeeCents = m_values.professionalFeeCents.value_or(0);
    inputs.durationMinutes = minutesFromText(m_values.durationText).value_or(0);
    // Two fallbacks lead to zero: one for a parameter that is absent or not a number, the other
    // for a number that Decimal4 cannot take.
    inputs.structuralCostPerMinute
        = Decimal4::fromDouble(decimalFromJson(m_config.value(u"structural_cost_per_minute")).value_or(0))
              .value_or(Decimal4 {});
    inputs.tax = percentParameter(m_config.value(u"default_tax_percentage"));
    // With 3 instalments this reads "card_fee_3x". With 0 no parameter is read and cardFee keeps
    // its default.
    if (m_instalments > 0)
        inputs.cardFee = percentParameter(m_config.value(QStringLiteral("card_fee_%1x").arg(m_instalments)));
    const PriceBreakdown figures = priceBreakdown(inputs);

    m_suppliesRow->valueText()->setText(money(figures.suppliesCents));
    m_structuralRow->labelText()->setText(QStringLiteral("Custo estrutural (%1 min)").arg(inputs.durationMinutes));
    m_structuralRow->valueText()->setText(money(figures.structuralCents));
    // Repeated here so that the payable line also follows a redraw caused by values changed
    // elsewhere.
    showFeePayable();
    m_taxRow->labelText()->setText(QStringLiteral("Imposto (%1)").arg(percentText(inputs.tax)));
    m_taxRow->valueText()->setText(money(figures.taxCents));
    m_cardFeePercent->setText(percentText(inputs.cardFee));
    m_grossRow->valueText()->setText(money(figures.priceCents));
    // Same order as the labels in buildBreakdown(): supplies, structure, professional fee, tax,
    // card fee.
    const qint64 deducted[] = { figures.suppliesCents, figures.structuralCents, figures.professionalFeeCents,
        figures.taxCents, figures.cardFeeCents };
    // The amounts are negated for display only: supplies of 1500 cents are passed to money() as
    // -1500, while figures stays as computed.
    for (int i = 0; i < m_deductionRows.size(); ++i)
        m_deductionRows[i]->valueText()->setText(money(-deducted[i]));
    m_netRow->valueText()->setText(money(figures.netCents));
    // A net value of exactly zero still gets the success colour; only a loss turns it to danger.
    setValueColor(m_netRow, figures.netCents >= 0 ? appColors().success : appColors().danger);
}

} // namespace oravela

#include "moc_procedure_pricing_page.cpp"
