/*
 * Decides whether a step of the plan editor can be left and words the reason for the user when it
 * cannot. planStepProblem picks one check by step index, and a check stops at its first broken
 * rule, so the order of the tests decides which message appears. Nothing is changed or remembered
 * between calls.
 */
#include "features/treatment_plans/models/plan_step_validation.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "features/treatment_plans/models/plan_pricing.h"
#include "features/treatment_plans/models/plan_protocol.h"

namespace oravela {

namespace {

std::optional<QString> planInformationProblem(const PlanFormState& state, bool isTemplate)
{
    if (!isTemplate && !state.patientId)
        return QStringLiteral("Selecione um paciente");
    if (state.title.trimmed().isEmpty())
        return QStringLiteral("Informe o nome do plano");
    return std::nullopt;
}

std::optional<QString> planCompositionProblem(const PlanFormState& state)
{
    if (state.items.isEmpty())
        return QStringLiteral("Adicione pelo menos um item à composição");
    // Messages count from 1, so the line at index 0 is called item 1.
    for (int index = 0; index < state.items.size(); ++index) {
        const PlanCompositionItem& line = state.items.at(index);
        if (!planItemHasReference(line))
            return QStringLiteral("Selecione a referência do item %1").arg(index + 1);
        // A blank duration is accepted; only typed text that yields no minutes is refused.
        if (!line.durationText.trimmed().isEmpty() && !planItemMinutes(line))
            return QStringLiteral("Informe uma duração válida no item %1").arg(index + 1);
    }
    return std::nullopt;
}

std::optional<QString> planPricingProblem(const PlanFormState& state)
{
    // A blank fee passes, as does a blank discount below.
    if (!state.feeText.trimmed().isEmpty() && !AppMasks::parseCurrencyCents(state.feeText))
        return QStringLiteral("Informe um honorário válido");
    const QString discount = state.discountText.trimmed();
    if (discount.isEmpty())
        return std::nullopt;
    // An unset type does not equal "percentage", so its text is checked as money.
    if (state.discountType == u"percentage") {
        const std::optional<Percent> percent = parsePercent(discount);
        if (!percent)
            return QStringLiteral("Informe um desconto válido");
        // The limit is scaled to the units that Percent counts in; exactly 100% still passes.
        if (percent->units > 100 * Percent::unitsPerPercent)
            return QStringLiteral("O desconto percentual não pode passar de 100%");
        return std::nullopt;
    }
    if (!AppMasks::parseCurrencyCents(discount))
        return QStringLiteral("Informe um desconto válido");
    return std::nullopt;
}

std::optional<QString> planPaymentProblem(const PlanFormState& state, const PlanCatalogues& catalogues)
{
    qint64 sum = 0;
    for (const QJsonObject& part : state.payments) {
        const qint64 amount = readInt(part, u"amount_cents");
        if (amount <= 0)
            return QStringLiteral("Informe um valor válido no pagamento");
        // A part without an installments key counts as 1 and passes.
        if (readInt(part, u"installments", 1) <= 0)
            return QStringLiteral("Informe parcelas válidas no pagamento");
        sum += amount;
    }
    // Only an excess is refused: parts of 60000 and 50000 cents make 110000, too much for a plan
    // of 100000, while a lower sum or no payment at all does not exceed it.
    const qint64 finalCents = planPricingPreview(state, catalogues).finalCents;
    if (sum > finalCents)
        return QStringLiteral("O pagamento soma %1, mais que o valor do plano (%2). Ajuste em Editar.")
            .arg(formatCents(sum), formatCents(finalCents));
    return std::nullopt;
}

} // namespace

QString planStepLabel(int step)
{
    static const QStringList labels { QStringLiteral("Informações"), QStringLiteral("Composição"),
        QStringLiteral("Cronograma"), QStringLiteral("Precificação"), QStringLiteral("Pagamento") };
    // An index outside the list gives an empty label instead of reading past its end.
    return step >= 0 && step < labels.size() ? labels.at(step) : QString();
}

std::optional<QString> planStepProblem(
    const PlanFormState& state, const PlanCatalogues& catalogues, int step, bool isTemplate)
{
    switch (step) {
    case 0:
        return planInformationProblem(state, isTemplate);
    case 1:
        return planCompositionProblem(state);
    case 2:
        // The follow-up time is asked for first; the protocol is looked at only once there is one.
        if (state.durationValue() == 0)
            return QStringLiteral("Informe o tempo de acompanhamento em ") + state.durationUnitLabel();
        return planProtocolValidationError(state, catalogues);
    case 3:
        return planPricingProblem(state);
    case 4:
        return planPaymentProblem(state, catalogues);
    default:
        return std::nullopt;
    }
}

} // namespace oravela
