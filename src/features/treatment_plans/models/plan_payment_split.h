#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// One part of a plan's payment split ("Pix hoje, cartão em 2x, dinheiro depois").
struct PlanPaymentPart
{
    QString partKey {};
    // A plan payment key: pix, cartao_credito, cartao_debito, dinheiro, boleto, cheque, transferencia.
    QString method = QStringLiteral("pix");
    qint64 amountCents = 0;
    // "yyyy-MM-dd": the due day of a single payment, the first instalment's, or the day of a card sale.
    std::optional<QString> startDate {};
    // 1 to 60.
    int installments = 1;
    // weekly, monthly, bimonthly, quarterly, semiannual.
    QString frequency = QStringLiteral("monthly");
    std::optional<QString> bankAccountId {};
    bool expanded = false;
    // Instalment index → what the user set for it alone.
    QMap<int, QString> dateOverrides {};
    QMap<int, qint64> amountOverrides {};
};

struct PlanInstallment
{
    qint64 amountCents = 0;
    std::optional<QString> dueDate {};
};

// What the split depends on besides its parts: the clinic's today (an instalment plan without a start begins
// then) and whether a credit card in instalments is one card sale (the `financial.card_receivables` flag).
struct PlanSplitContext
{
    QDate today;
    bool cardReceivables = false;
};

const QList<std::pair<QString, QString>>& planPaymentFrequencies();
// "Mensal" for a key not in the table.
QString planPaymentFrequencyLabel(const QString& key);
// The method's label; an unknown key is its own.
QString planPaymentMethodLabel(const QString& key);

bool isPlanCardSale(const PlanPaymentPart& part, const PlanSplitContext& context);
bool isPlanInstallmentPlan(const PlanPaymentPart& part, const PlanSplitContext& context);

// `total` over `count` instalments with the amounts fixed by the user kept; the free ones share the rest in
// whole cents and the last free one takes the remainder.
QList<qint64> splitInstallmentAmounts(int count, const QMap<int, qint64>& overrides, qint64 totalCents);
// The index-th due day from the start: every 7 days for weekly, else 1, 2, 3 or 6 months each, always from
// the start's day of the month (31 January gives the last day of February, then 31 March).
QDate planInstallmentDueDay(QDate start, const QString& frequency, int index);
// A Saturday or Sunday moves to the Monday after.
QDate planNextWeekday(QDate day);
// A part's instalments: amount and due day (none without a start).
QList<PlanInstallment> simulatePlanPart(const PlanPaymentPart& part, const PlanSplitContext& context);
// What a part counts for: its amount, or for an instalment plan the sum of its instalments.
qint64 planPartEffectiveCents(const PlanPaymentPart& part, const PlanSplitContext& context);

// Parts from stored entries (every entry one part, closed); `nextKey` numbers their keys.
QList<PlanPaymentPart> planPartsFromEntries(const JsonList& entries, int& nextKey);
// The entries the parts make: a card sale or a single payment one each, an instalment plan one per instalment;
// parts and instalments of no value are left out, and no key is written without a value.
JsonList planEntriesFromParts(const QList<PlanPaymentPart>& parts, const PlanSplitContext& context);

struct PlanScheduleRow
{
    std::optional<QString> dueDate {};
    QString method {};
    qint64 amountCents = 0;
    qint64 runningCents = 0;
};
// Every amount due, by date (undated last), with the running total; empty with fewer than two rows.
QList<PlanScheduleRow> planSchedulePreview(const QList<PlanPaymentPart>& parts, const PlanSplitContext& context);
// The one line of a concluded part: method, instalments, what it counts for, first and last due day.
QString planPartSummary(const PlanPaymentPart& part, const PlanSplitContext& context);
// "yyyy-MM-dd" as "dd/MM/yyyy"; other texts unchanged.
QString planDateText(const QString& isoDay);

// Why parts meant to approve a plan cannot be saved yet: the instalments of a part must add up to it, and the
// parts to the plan total (when it is known), or the approval would send charges that do not match the plan.
std::optional<QString> planApprovalPaymentsProblem(
    const QList<PlanPaymentPart>& parts, std::optional<qint64> planTotalCents, const PlanSplitContext& context);

} // namespace oravela
