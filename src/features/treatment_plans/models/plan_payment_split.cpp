/*
 * Splits a plan's price into payment parts and turns each part into dated amounts. Stored entries
 * become editable parts, and parts become entries again for saving; the preview, summary and
 * approval check work from the same parts. Two predicates sort a part into card sale, instalment
 * plan or single payment, and simulatePlanPart computes the instalments wherever they are needed,
 * so preview and saved entries share one calculation. Amounts are whole cents throughout, and days
 * are ISO texts outside the date arithmetic.
 */
#include "features/treatment_plans/models/plan_payment_split.h"

#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"

#include <algorithm>

namespace oravela {

namespace {

// Absent and unreadable texts give the same empty result, so a caller that must tell them apart
// has to look at the text itself.
std::optional<QDate> planIsoDay(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QDate day = QDate::fromString(*text, Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

// Any other key counts as monthly, in line with the fallback of planPaymentFrequencyLabel. Weekly
// steps are counted in days by planInstallmentDueDay and do not reach this function.
int planMonthsPerStep(const QString& frequency)
{
    if (frequency == u"bimonthly")
        return 2;
    if (frequency == u"quarterly")
        return 3;
    if (frequency == u"semiannual")
        return 6;
    return 1;
}

} // namespace

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const QList<std::pair<QString, QString>>& planPaymentFrequencies()
{
    static const QList<std::pair<QString, QString>> table { { QStringLiteral("weekly"), QStringLiteral("Semanal") },
        { QStringLiteral("monthly"), QStringLiteral("Mensal") },
        { QStringLiteral("bimonthly"), QStringLiteral("Bimestral") },
        { QStringLiteral("quarterly"), QStringLiteral("Trimestral") },
        { QStringLiteral("semiannual"), QStringLiteral("Semestral") } };
    return table;
}

QString planPaymentFrequencyLabel(const QString& key)
{
    for (const auto& [frequency, label] : planPaymentFrequencies()) {
        if (frequency == key)
            return label;
    }
    return QStringLiteral("Mensal");
}

QString planPaymentMethodLabel(const QString& key)
{
    for (const PaymentMethod& method : paymentMethods(PaymentMethodSet::planPayments)) {
        if (method.key == key)
            return method.label;
    }
    return key;
}

// All three conditions are needed. A "cartao_credito" part in 3 instalments is one card sale with
// the flag on, but an instalment plan of three charges with it off.
bool isPlanCardSale(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    return context.cardReceivables && part.method == u"cartao_credito" && part.installments > 1;
}

// Excludes card sales, so a part is never both. When both predicates are false the part is a
// single payment.
bool isPlanInstallmentPlan(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    return part.installments >= 2 && !isPlanCardSale(part, context);
}

QList<qint64> splitInstallmentAmounts(int count, const QMap<int, qint64>& overrides, qint64 totalCents)
{
    // A count below 1 is taken as one instalment. Overrides at positions past the count are never
    // looked up, so leftovers from a longer plan do not affect the sum.
    const int n = std::max(count, 1);
    QList<qint64> amounts(n, 0);
    qint64 fixed = 0;
    QList<int> free;
    for (int index = 0; index < n; ++index) {
        if (overrides.contains(index)) {
            amounts[index] = overrides.value(index);
            fixed += amounts.at(index);
        } else {
            free.append(index);
        }
    }
    // With every amount fixed nothing is left to adjust, and the sum may differ from the total.
    // planApprovalPaymentsProblem is where that difference is reported.
    if (free.isEmpty())
        return amounts;
    // 10000 cents in 3 with the first fixed at 4000 leaves 6000, so 3000 for each of the other
    // two. With the first fixed at 12000 the rest is -2000 and the free ones stay at 0.
    const qint64 rest = totalCents - fixed;
    if (rest <= 0)
        return amounts;
    const QList<qint64> shares = splitCents(rest, int(free.size()));
    for (int n2 = 0; n2 < free.size(); ++n2)
        amounts[free.at(n2)] = shares.at(n2);
    return amounts;
}

// Index 0 is the start itself. Index 3 of a weekly plan falls 21 days later, and index 2 of a
// semiannual one 2 × 6 = 12 months later.
QDate planInstallmentDueDay(QDate start, const QString& frequency, int index)
{
    if (frequency == u"weekly")
        return start.addDays(7 * qint64(index));
    return addMonthsClamped(start, planMonthsPerStep(frequency) * index);
}

// Qt numbers the days from Monday 1 to Sunday 7, so the loop runs for 6 and 7 and stops on Monday.
// An invalid day is returned as it is.
QDate planNextWeekday(QDate day)
{
    while (day.isValid() && day.dayOfWeek() >= Qt::Saturday)
        day = day.addDays(1);
    return day;
}

QList<PlanInstallment> simulatePlanPart(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    const int n = std::clamp(part.installments, 1, 60);
    const QList<qint64> amounts = splitInstallmentAmounts(n, part.amountOverrides, part.amountCents);
    std::optional<QDate> start = planIsoDay(part.startDate);
    // Today stands in only when no start was given and there are several instalments. A start that
    // was given but cannot be read is not replaced, and those instalments stay undated unless they
    // have a date override.
    if (!part.startDate && n >= 2)
        start = context.today;
    QList<PlanInstallment> installments;
    for (int index = 0; index < n; ++index) {
        PlanInstallment installment { amounts.at(index), std::nullopt };
        // A day set by the user is kept as typed, even on a weekend. Computed days move to Monday
        // after being counted from the start, so the shift does not add up: a 15th on a Saturday
        // becomes the 17th, and the next instalment is again counted from the 15th.
        if (part.dateOverrides.contains(index))
            installment.dueDate = part.dateOverrides.value(index);
        else if (start)
            installment.dueDate
                = planNextWeekday(planInstallmentDueDay(*start, part.frequency, index)).toString(Qt::ISODate);
        installments.append(installment);
    }
    return installments;
}

// Amount overrides matter only for an instalment plan. Its sum can differ from the part's amount:
// 10000 cents in 2, both fixed at 6000, counts for 12000.
qint64 planPartEffectiveCents(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    if (!isPlanInstallmentPlan(part, context))
        return part.amountCents;
    qint64 sum = 0;
    for (const PlanInstallment& installment : simulatePlanPart(part, context))
        sum += installment.amountCents;
    return sum;
}

QList<PlanPaymentPart> planPartsFromEntries(const JsonList& entries, int& nextKey)
{
    QList<PlanPaymentPart> parts;
    for (const QJsonObject& entry : entries) {
        PlanPaymentPart part;
        // `nextKey` belongs to the caller and moves on by one per entry, so further calls with the
        // same counter do not repeat a key.
        part.partKey = QStringLiteral("p%1").arg(nextKey++);
        part.method = readText(entry, u"method", QStringLiteral("pix"));
        part.amountCents = readInt(entry, u"amount_cents");
        part.startDate = readOptionalText(entry, u"due_date");
        // Clamped while still 64 bits wide: narrowing first could turn a huge stored number into
        // one that looks valid.
        part.installments = int(std::clamp<qint64>(readInt(entry, u"installments", 1), 1, 60));
        part.bankAccountId = jsonIdAsString(entry.value(u"bank_account_id"));
        parts.append(part);
    }
    return parts;
}

JsonList planEntriesFromParts(const QList<PlanPaymentPart>& parts, const PlanSplitContext& context)
{
    JsonList entries;
    for (const PlanPaymentPart& part : parts) {
        if (part.amountCents <= 0)
            continue;
        // Shared by the three kinds of part, so that the method, account and optional fields are
        // written alike.
        const auto entryOf = [&part](qint64 cents, const std::optional<QString>& due) {
            QJsonObject entry { { "method", part.method }, { "amount_cents", cents } };
            if (due)
                entry.insert(QStringLiteral("due_date"), *due);
            if (part.bankAccountId)
                entry.insert(QStringLiteral("bank_account_id"), *part.bankAccountId);
            return entry;
        };
        if (!isPlanInstallmentPlan(part, context)) {
            // The part's whole amount goes into one entry. The instalment count is written only
            // for a card sale; an instalment plan is expressed by its separate entries, which
            // planPartsFromEntries reads back as separate single payments.
            QJsonObject entry = entryOf(part.amountCents, part.startDate);
            if (isPlanCardSale(part, context))
                entry.insert(QStringLiteral("installments"), part.installments);
            entries.append(entry);
            continue;
        }
        for (const PlanInstallment& installment : simulatePlanPart(part, context)) {
            if (installment.amountCents > 0)
                entries.append(entryOf(installment.amountCents, installment.dueDate));
        }
    }
    return entries;
}

QList<PlanScheduleRow> planSchedulePreview(const QList<PlanPaymentPart>& parts, const PlanSplitContext& context)
{
    QList<PlanScheduleRow> rows;
    for (const PlanPaymentPart& part : parts) {
        if (part.amountCents <= 0)
            continue;
        if (!isPlanInstallmentPlan(part, context)) {
            rows.append({ part.startDate, part.method, part.amountCents, 0 });
            continue;
        }
        for (const PlanInstallment& installment : simulatePlanPart(part, context))
            rows.append({ installment.dueDate, part.method, installment.amountCents, 0 });
    }
    if (rows.size() < 2)
        return {};
    // ISO days sort correctly as text, and "9999" places undated rows after them. The stable sort
    // keeps rows of the same day in the order of their parts.
    std::stable_sort(rows.begin(), rows.end(), [](const PlanScheduleRow& a, const PlanScheduleRow& b) {
        return a.dueDate.value_or(QStringLiteral("9999")) < b.dueDate.value_or(QStringLiteral("9999"));
    });
    // Summed after the sort, since the running total follows the displayed order: 3000, 2000 and
    // 5000 give 3000, 5000 and 10000.
    qint64 running = 0;
    for (PlanScheduleRow& row : rows) {
        running += row.amountCents;
        row.runningCents = running;
    }
    return rows;
}

QString planDateText(const QString& isoDay)
{
    // Works on the text without parsing a date, so "2030-04-09" becomes "09/04/2030" with its
    // zeros kept.
    const QStringList pieces = isoDay.split(u'-');
    if (pieces.size() != 3)
        return isoDay;
    return pieces.at(2) + u'/' + pieces.at(1) + u'/' + pieces.at(0);
}

QString planPartSummary(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    QString text = planPaymentMethodLabel(part.method) + QStringLiteral(" · ");
    if (isPlanCardSale(part, context))
        text += QStringLiteral("%1x na maquininha · ").arg(part.installments);
    else if (isPlanInstallmentPlan(part, context))
        text += QStringLiteral("%1x %2 · ")
                    .arg(part.installments)
                    .arg(planPaymentFrequencyLabel(part.frequency).toLower());
    // Shows what the part counts for rather than its nominal amount, so instalments changed by
    // hand are visible in the summary.
    text += formatCents(planPartEffectiveCents(part, context));
    const QList<PlanInstallment> schedule = simulatePlanPart(part, context);
    const std::optional<QString> first = schedule.isEmpty() ? std::nullopt : schedule.first().dueDate;
    if (first) {
        text += QStringLiteral(" · ") + planDateText(*first);
        const std::optional<QString> last = schedule.last().dueDate;
        // The arrow and last day appear only when they differ from the first, so a single payment
        // shows one day.
        if (last && *last != *first)
            text += QStringLiteral(" → ") + planDateText(*last);
    }
    return text;
}

std::optional<QString> planApprovalPaymentsProblem(
    const QList<PlanPaymentPart>& parts, std::optional<qint64> planTotalCents, const PlanSplitContext& context)
{
    qint64 total = 0;
    for (int index = 0; index < parts.size(); ++index) {
        const PlanPaymentPart& part = parts.at(index);
        // Parts of no value are passed over but keep their place in the numbering, so the number
        // in the message is the part's position in the list.
        if (part.amountCents <= 0)
            continue;
        const qint64 effective = planPartEffectiveCents(part, context);
        // Checked part by part before the totals, because two wrong parts could cancel out in the
        // sum. The first mismatch found is the one reported.
        if (effective != part.amountCents)
            return QStringLiteral("As parcelas da parte %1 somam %2, mas a parte vale %3. Ajuste as parcelas ou use "
                                  "\"Dividir igualmente\".")
                .arg(index + 1)
                .arg(formatCents(effective), formatCents(part.amountCents));
        total += effective;
    }
    if (total <= 0)
        return QStringLiteral("Para aprovar, informe como o paciente vai pagar.");
    // An unknown or zero plan total is not compared. In that case any positive sum of consistent
    // parts is accepted.
    if (planTotalCents && *planTotalCents > 0 && total != *planTotalCents)
        return QStringLiteral("Para aprovar, as partes precisam somar o valor do plano (%1); estão em %2.")
            .arg(formatCents(*planTotalCents), formatCents(total));
    return std::nullopt;
}

} // namespace oravela
