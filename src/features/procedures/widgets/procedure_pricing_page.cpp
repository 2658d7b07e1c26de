#include "features/procedures/widgets/procedure_pricing_page.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/pricing_section.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/input_formatter_binding.h"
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

const QString minus = QString(QChar(0x2212)) + u' ';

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

QString percentText(Percent percent) { return QString::number(percent.value(), 'f', 2) + u'%'; }

} // namespace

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
    redraw();
}

void ProcedurePricingPage::buildControls(QVBoxLayout* column)
{
    m_price = moneyField(m_values.priceCents, m_values.costsHidden, !m_viewOnly);
    m_price->setObjectName(QStringLiteral("procedurePrice"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Valor cobrado (R$)"), m_price));
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.priceCents = AppMasks::parseCurrencyCents(text);
        showBreakdown();
    });
    column->addWidget(procedureSwitchRow(m_hospital, QStringLiteral("Equiparação hospitalar na nota fiscal"),
        QStringLiteral("Marque se o seu contador disse que este serviço entra na equiparação hospitalar. No plano, a "
                       "nota pode sair separada por procedimento."),
        !m_viewOnly));
    m_hospital->setChecked(m_values.hospitalEquivalent);
    connect(m_hospital, &AppSwitch::clicked, this, [this](bool on) { m_values.hospitalEquivalent = on; });
    column->addWidget(procedureSwitchRow(m_advanced, QStringLiteral("Precificação avançada"),
        QStringLiteral("Decompõe o valor em custos, impostos e taxas."), !m_viewOnly));
    m_advanced->setObjectName(QStringLiteral("procedureAdvancedPricing"));
    m_advanced->setChecked(m_values.advancedPricing);
    connect(m_advanced, &AppSwitch::clicked, this, [this](bool on) {
        m_values.advancedPricing = on;
        redraw();
    });
    m_fee = moneyField(m_values.professionalFeeCents, m_values.costsHidden, !m_viewOnly);
    m_fee->setObjectName(QStringLiteral("procedureProfessionalFee"));
    connect(m_fee, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_values.professionalFeeCents = AppMasks::parseCurrencyCents(text);
        showBreakdown();
    });
    m_feePayableLine = buildFeePayableLine();
    m_instalmentChip = new AppChipSelect(QStringLiteral("Taxa maquininha"));
    m_instalmentChip->setObjectName(QStringLiteral("procedureInstalments"));
    QList<AppSelectOption> options { { 0, QStringLiteral("À vista") } };
    for (int n = 1; n <= 12; ++n)
        options.append({ n, QStringLiteral("%1x").arg(n) });
    m_instalmentChip->setOptions(options);
    m_instalmentChip->setValue(0);
    m_instalmentChip->setEnabled(!m_viewOnly);
    connect(m_instalmentChip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_instalments = value.toInt();
        showBreakdown();
    });
}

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
        m_feePayable->setChecked(m_values.feePayable);
        toggleFeePayable(on);
    });
    column->addWidget(m_feePayable);
    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(28, 0, 0, 0);
    m_feeSummary = new QLabel(line);
    m_feeSummary->setObjectName(QStringLiteral("procedureFeePayableSummary"));
    m_feeSummary->setTextFormat(Qt::PlainText);
    summary->addWidget(m_feeSummary, 1);
    m_adjust = makeTextButton(QStringLiteral("Ajustar"), line);
    connect(m_adjust, &QPushButton::clicked, this, [this] { editFeePayable(false); });
    summary->addWidget(m_adjust);
    column->addLayout(summary);
    return line;
}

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

void ProcedurePricingPage::editFeePayable(bool turningOn)
{
    whileAlive(this,
        showFeePayableDialog(this, m_expenseCategories, defaultFeePayableDescription(m_procedureName),
            m_values.professionalFeeCents.value_or(0), m_values.feePayableConfig),
        [this, turningOn](std::optional<FeePayableConfig> config) {
            if (!config)
                return;
            m_values.feePayableConfig = *config;
            if (turningOn)
                m_values.feePayable = true;
            showFeePayable();
        });
}

void ProcedurePricingPage::setExpenseCategories(JsonList categories) { m_expenseCategories = std::move(categories); }

void ProcedurePricingPage::setPricingConfig(QJsonObject config)
{
    m_config = std::move(config);
    redraw();
}

void ProcedurePricingPage::redraw()
{
    m_fee->setVisible(m_values.advancedPricing);
    m_instalmentChip->setVisible(m_values.advancedPricing);
    showBreakdown();
}

void ProcedurePricingPage::showBreakdown()
{
    // The fee field and the instalment chip live on; only the rows are made again.
    m_fee->setParent(this);
    m_feePayableLine->setParent(this);
    m_instalmentChip->setParent(this);
    m_feePayableLine->hide();
    m_fee->hide();
    m_instalmentChip->hide();
    while (QLayoutItem* item = m_breakdownColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool hidden = m_values.costsHidden || m_values.pricesHidden;
    const auto money = [hidden](qint64 cents) { return hidden ? QStringLiteral("****") : formatCents(cents); };
    const qint64 price = m_values.priceCents.value_or(0);
    if (!m_values.advancedPricing) {
        m_breakdownColumn->addWidget(new PriceRow(QStringLiteral("Valor total"), money(price), true));
        return;
    }
    PriceBreakdownInputs inputs;
    inputs.priceCents = price;
    inputs.suppliesCents = m_values.supplies ? compositionCostCents(*m_values.supplies) : 0;
    inputs.professionalFeeCents = m_values.professionalFeeCents.value_or(0);
    inputs.durationMinutes = minutesFromText(m_values.durationText).value_or(0);
    inputs.structuralCostPerMinute
        = Decimal4::fromDouble(decimalFromJson(m_config.value(u"structural_cost_per_minute")).value_or(0))
              .value_or(Decimal4 {});
    inputs.tax = percentParameter(m_config.value(u"default_tax_percentage"));
    if (m_instalments > 0)
        inputs.cardFee = percentParameter(m_config.value(QStringLiteral("card_fee_%1x").arg(m_instalments)));
    const PriceBreakdown figures = priceBreakdown(inputs);
    const AppColorsExt& colors = appColors();

    auto* costs = new PricingSection(QStringLiteral("CUSTOS"), colors.danger);
    costs->addRow(new PriceRow(QStringLiteral("Custo de insumos"), money(figures.suppliesCents)));
    costs->addRow(new PriceRow(
        QStringLiteral("Custo estrutural (%1 min)").arg(inputs.durationMinutes), money(figures.structuralCents)));
    auto* feeRow = new QWidget;
    auto* feeLayout = new QHBoxLayout(feeRow);
    feeLayout->setContentsMargins(0, 0, 0, 0);
    feeLayout->addWidget(new QLabel(QStringLiteral("Honorários")), 1);
    feeLayout->addWidget(m_fee);
    m_fee->show();
    costs->addRow(feeRow);
    costs->addRow(m_feePayableLine);
    m_feePayableLine->show();
    showFeePayable();
    m_breakdownColumn->addWidget(costs);

    auto* taxes = new PricingSection(QStringLiteral("TAXAS"), colors.gold600);
    taxes->addRow(new PriceRow(QStringLiteral("Imposto (%1)").arg(percentText(inputs.tax)), money(figures.taxCents)));
    auto* cardRow = new QWidget;
    auto* cardLayout = new QHBoxLayout(cardRow);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(new QLabel(QStringLiteral("Taxa maquininha")), 1);
    cardLayout->addWidget(m_instalmentChip);
    cardLayout->addWidget(new QLabel(percentText(inputs.cardFee)));
    m_instalmentChip->show();
    taxes->addRow(cardRow);
    m_breakdownColumn->addWidget(taxes);

    auto* summary = new PricingSection(QStringLiteral("RESUMO FINANCEIRO"), colors.success);
    summary->addRow(new PriceRow(QStringLiteral("Valor bruto"), money(figures.priceCents)));
    const std::pair<QString, qint64> deductions[] = { { QStringLiteral("Custo de insumos"), figures.suppliesCents },
        { QStringLiteral("Custo estrutural"), figures.structuralCents },
        { QStringLiteral("Honorários"), figures.professionalFeeCents }, { QStringLiteral("Imposto"), figures.taxCents },
        { QStringLiteral("Taxa maquininha"), figures.cardFeeCents } };
    for (const auto& [label, cents] : deductions)
        summary->addRow(new PriceRow(minus + label, money(-cents), false, colors.danger));
    auto* net = new PriceRow(QStringLiteral("Valor líquido"), money(figures.netCents), true,
        figures.netCents >= 0 ? colors.success : colors.danger);
    net->setObjectName(QStringLiteral("procedureNetValue"));
    summary->addRow(net);
    m_breakdownColumn->addWidget(summary);
}

} // namespace oravela

#include "moc_procedure_pricing_page.cpp"
