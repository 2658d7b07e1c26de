/*
 * Reduces a patient's financial summary to warning flags, and these to a small badge with text,
 * tone and tooltip. The alert is worked out first and the badge chosen from it, with overdue
 * instalments taking precedence over a balance due. A session covered by a plan gets its own
 * badge, which reads no summary.
 */
#include "features/appointment_form/money/models/financial_summary.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"

#include <QJsonValue>
#include <QStringList>

namespace oravela {

namespace {

std::optional<qint64> financialSummaryCents(const QJsonObject& summary, QLatin1StringView key)
{
    return jsonWholePart(summary.value(key));
}

} // namespace

FinancialAlertSummary financialAlertSummary(const QJsonObject& summary)
{
    FinancialAlertSummary alert;
    alert.overdueCents = financialSummaryCents(summary, QLatin1StringView("overdue_installments_cents"));
    // The plan figure is used only when the instalment figure gives no value. An instalment amount
    // of 0 is a value, so it is kept.
    if (!alert.overdueCents)
        alert.overdueCents = financialSummaryCents(summary, QLatin1StringView("plan_overdue_payments_cents"));
    const QJsonValue flag = summary.value("has_overdue_installments");
    // An explicit flag outranks the amounts: false with 5000 overdue cents gives no overdue
    // warning, and true without an amount still warns. Without the flag, an amount above zero
    // decides.
    alert.hasOverdue = flag.isBool() ? flag.toBool() : alert.overdueCents.value_or(0) > 0;
    alert.hasBalance = financialSummaryCents(summary, QLatin1StringView("balance_due_cents")).value_or(0) > 0;
    return alert;
}

FinancialMiniSummary financialMiniForPlan(const std::optional<QString>& planTitle)
{
    return { .text = QStringLiteral("Inclusa no plano, sem cobrança"),
        .tone = BadgeTone::success,
        .tooltip = planTitle ? QStringLiteral("Sessão inclusa no plano \"%1\"").arg(*planTitle)
                             : QStringLiteral("Sessão inclusa no plano") };
}

FinancialMiniSummary financialMiniForSummary(const QJsonObject& summary)
{
    const FinancialAlertSummary alert = financialAlertSummary(summary);
    FinancialMiniSummary mini;
    if (alert.hasOverdue) {
        // The flag can be set while no amount is known, so the text must also work without a sum.
        mini.text = alert.overdueCents ? QStringLiteral("Parcelas vencidas: ") + formatCents(*alert.overdueCents)
                                       : QStringLiteral("Parcelas vencidas");
        mini.tone = BadgeTone::danger;
        mini.warning = true;
    } else if (alert.hasBalance) {
        mini.text = QStringLiteral("Saldo devedor em orçamento");
        mini.tone = BadgeTone::danger;
        mini.warning = true;
    } else {
        mini.text = QStringLiteral("Sem saldo devedor");
        mini.tone = BadgeTone::success;
    }
    QStringList parts;
    if (alert.any())
        parts.append(QStringLiteral("Ver na aba Financeiro"));
    // A missing or non-numeric count reads as 0, which leaves the sessions out of the tooltip.
    const int remaining = summary.value("plan_remaining_sessions").toInt();
    if (remaining > 0)
        parts.append(remaining == 1 ? QStringLiteral("1 sessão de plano restante")
                                    : QStringLiteral("%1 sessões de plano restantes").arg(remaining));
    // A balance due with one session left gives "Ver na aba Financeiro · 1 sessão de plano
    // restante"; with neither part the tooltip is empty.
    mini.tooltip = parts.join(QStringLiteral(" · "));
    return mini;
}

} // namespace oravela
