/*
 * Turns the payment choices of a form into the splits sent to the service and the payment type
 * stored on the budget. A simple payment has one method, with an optional instalment count that
 * may spread it over several dated splits; a hybrid one has a list of splits the user fills in.
 * revenuePaymentComplete is the check to make before buildRevenuePaymentSplits, which builds from
 * whatever is there and reads unreadable amounts as 0. Dates come from the due date typed by the
 * user, or from `today` where a simple payment has none.
 */
#include "features/budgets/models/revenue_payment_data.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "features/budgets/models/budget_money.h"

#include <QJsonObject>

namespace oravela {

namespace {

QString splitDay(QDate day) { return day.toString(Qt::ISODate); }

QJsonObject splitMap(
    const std::optional<QString>& method, const std::optional<QString>& account, qint64 cents, QDate due)
{
    // A missing method is sent as null, while a missing account leaves its key out altogether.
    QJsonObject split { { "method", method ? QJsonValue(*method) : QJsonValue(QJsonValue::Null) },
        { "amount_cents", cents }, { "due_date", splitDay(due) } };
    if (account)
        split.insert("bank_account_id", *account);
    return split;
}

std::optional<int> countOf(const QString& text)
{
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    // Empty text, unreadable text and counts below 1 all give none, unlike readInstallmentCount,
    // which marks the bad ones with 0.
    return ok && count >= 1 ? std::optional(count) : std::nullopt;
}

QJsonArray simpleSplits(const RevenuePaymentData& data, qint64 totalCents, QDate today)
{
    if (!data.method)
        return {};
    const QDate first = data.firstDueDate.isValid() ? data.firstDueDate : today;
    if (!data.simpleHasInstallments())
        return { splitMap(data.method, data.bankAccountId, totalCents, first) };
    const int count = data.simpleInstallments().value_or(1);
    // With cardReceivables a card payment stays one split of the full total that carries the
    // count. Otherwise each instalment becomes a split with its own amount and date.
    if (data.cardReceivables && data.method == u"credit_card") {
        QJsonObject split = splitMap(data.method, data.bankAccountId, totalCents, first);
        split.insert("installments", count);
        return { split };
    }
    QJsonArray splits;
    // Follows the parts and not `count`: 3 cents in 5 instalments give 3 splits.
    const QList<qint64> parts = installmentParts(totalCents, count);
    for (int index = 0; index < parts.size(); ++index)
        splits.append(
            splitMap(data.method, data.bankAccountId, parts.at(index), data.installmentDueDate(index, today)));
    return splits;
}

} // namespace

void RevenuePaymentData::setFirstDueDate(QDate day)
{
    firstDueDate = day;
    // Dates set by hand belong to the old schedule, and left in place they would override the
    // dates counted from the new first day.
    dueDateOverrides.clear();
}

void RevenuePaymentData::setMode(const QString& newMode, QDate today)
{
    mode = newMode;
    // Only an empty list gets a first split, so splits already filled in survive a change of mode
    // and back.
    if (isHybrid() && splits.isEmpty())
        splits.append(RevenueSplit { .dueDate = today });
}

std::optional<int> RevenuePaymentData::simpleInstallments() const { return countOf(installmentsText); }

bool RevenuePaymentData::simpleHasInstallments() const
{
    // No readable count means 1, a single payment. A count of 3 on "dinheiro" gives false too, as
    // that method cannot be split.
    return simpleInstallments().value_or(1) >= 2 && isInstallmentCapableMethod(method);
}

qint64 RevenuePaymentData::totalAllocatedCents() const
{
    qint64 total = 0;
    for (const RevenueSplit& split : splits)
        total += parseCurrencyCents(split.amountText);
    return total;
}

QDate RevenuePaymentData::installmentDueDate(int index, QDate today) const
{
    // `index` starts at 0, so the first instalment falls on the first due date itself, unless that
    // date was set by hand.
    if (dueDateOverrides.contains(index))
        return dueDateOverrides.value(index);
    return addMonthsClamped(firstDueDate.isValid() ? firstDueDate : today, index);
}

const QStringList& revenueMethodCodes()
{
    static const QStringList codes { QStringLiteral("pix"), QStringLiteral("credit_card"), QStringLiteral("debit_card"),
        QStringLiteral("dinheiro"), QStringLiteral("boleto"), QStringLiteral("cheque"),
        QStringLiteral("bank_transfer") };
    return codes;
}

QString revenueMethodLabel(const std::optional<QString>& code)
{
    // Matched to revenueMethodCodes by position: a code added or moved there needs the same change
    // here, or labels shift and the lookup can run past the end.
    static const QStringList labels { QStringLiteral("PIX"), QStringLiteral("Cartão de Crédito"),
        QStringLiteral("Cartão de Débito"), QStringLiteral("Dinheiro"), QStringLiteral("Boleto"),
        QStringLiteral("Cheque"), QStringLiteral("Transferência") };
    if (!code || code->isEmpty())
        return QStringLiteral("—");
    const qsizetype index = revenueMethodCodes().indexOf(*code);
    // An unknown code is shown as it came.
    return index < 0 ? *code : labels.at(index);
}

bool isInstallmentCapableMethod(const std::optional<QString>& code)
{
    return code && (*code == u"credit_card" || *code == u"pix" || *code == u"boleto");
}

QString formatCentsBR(qint64 cents) { return formatCents(cents); }

qint64 parseCurrencyCents(const QString& text) { return AppMasks::parseCurrencyCents(text).value_or(0); }

QString revenuePaymentTypeFor(const RevenuePaymentData& data)
{
    if (data.isHybrid())
        return QStringLiteral("mixed");
    if (!data.simpleHasInstallments())
        return QStringLiteral("cash");
    if (data.method == u"credit_card")
        return QStringLiteral("card_installments");
    if (data.method == u"pix")
        return QStringLiteral("recurring_pix");
    // simpleHasInstallments lets only three methods through, so "boleto" is all that remains here.
    return QStringLiteral("boleto");
}

QJsonArray buildRevenuePaymentSplits(const RevenuePaymentData& data, qint64 totalCents, QDate today)
{
    if (!data.isHybrid())
        return simpleSplits(data, totalCents, today);
    QJsonArray splits;
    for (const RevenueSplit& form : data.splits) {
        QJsonObject split
            = splitMap(form.method, form.bankAccountId, parseCurrencyCents(form.amountText), form.dueDate);
        const std::optional<int> count = countOf(form.installmentsText);
        // The count is added only for a credit card and from 2 on; passing this test also proves
        // that `count` holds a value.
        if (form.method == u"credit_card" && count.value_or(1) > 1)
            split.insert("installments", *count);
        splits.append(split);
    }
    return splits;
}

bool revenuePaymentComplete(const RevenuePaymentData& data, qint64 totalCents)
{
    if (totalCents <= 0)
        return false;
    if (!data.isHybrid())
        return data.method.has_value();
    // One cent of difference is accepted, so three splits of 3333 complete a total of 10000.
    if (data.splits.isEmpty() || qAbs(data.totalAllocatedCents() - totalCents) > 1)
        return false;
    // The sum alone is not enough: each split needs a method and at least 1 cent, so an empty
    // extra split blocks completion.
    return std::ranges::none_of(data.splits,
        [](const RevenueSplit& split) { return !split.method || parseCurrencyCents(split.amountText) < 1; });
}

} // namespace oravela
