/*
 * Works out what one part of a payment costs, when its money arrives and where it may go, then
 * shapes it for the request. Card machines and bank accounts come in as lists of service records
 * and are looked up by id, so nothing is kept between calls. The fee is sought in a fixed order:
 * buyer pays, machine rate, fixed account fee. A lookup that finds nothing answers with an empty
 * optional, which lets the next source be tried.
 */
#include "features/payments/models/payment_split.h"

#include "core/json/json_read.h"
#include "core/utils/payment_methods.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Debit has one rate per brand, while credit rates are a map keyed by the number of instalments as
// text: 3 instalments read the key "3". A key that is not there gives no rate.
std::optional<Percent> brandRate(const PaymentSplit& split, const QJsonObject& brand)
{
    if (split.method == u"debit_card")
        return percentFromJson(brand.value(u"debit_rate"));
    const QJsonValue rates = brand.value(u"credit_rates");
    if (!rates.isObject())
        return std::nullopt;
    return percentFromJson(rates.toObject().value(QString::number(split.installments)));
}

std::optional<Percent> conditionRate(const PaymentSplit& split, const QJsonObject& machine)
{
    for (const QJsonValue& value : machine.value(u"rates").toArray()) {
        const QJsonObject rate = value.toObject();
        // A label sent as null is no label, like one left out.
        const QJsonValue sent = rate.value(u"label");
        const std::optional<QString> label
            = sent.isNull() || sent.isUndefined() ? std::nullopt : std::optional<QString>(readText(rate, u"label"));
        // Both sides are optionals, so a split without a label matches the first condition without
        // one. The first match is final, even when its rate cannot be read.
        if (label == split.rateLabel)
            return percentFromJson(rate.value(u"rate"));
    }
    return std::nullopt;
}

} // namespace

std::optional<Percent> percentFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double percent = value.toDouble();
    // Written as a negated test so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(std::abs(percent) <= 1000.0))
        return std::nullopt;
    // Exact from here on, so that 1,15 % of 30,00 is 0,35.
    return Percent { qRound64(percent * double(Percent::unitsPerPercent)) };
}

bool PaymentSplit::isCard() const { return method == u"credit_card" || method == u"debit_card"; }

bool isSplitPaymentMethod(const QString& key)
{
    const QList<PaymentMethod> methods = paymentMethods(PaymentMethodSet::paymentSplits);
    return std::any_of(methods.begin(), methods.end(), [&key](const PaymentMethod& m) { return m.key == key; });
}

std::optional<QJsonObject> splitMachineOf(const PaymentSplit& split, const JsonList& machines)
{
    return recordWithId(machines, split.cardMachineId);
}

JsonList machineBrands(const QJsonObject& machine)
{
    JsonList brands;
    for (const QJsonValue& value : machine.value(u"brands").toArray()) {
        if (!readText(value.toObject(), u"name").isEmpty())
            brands.append(value.toObject());
    }
    return brands;
}

QStringList machineRateLabels(const QJsonObject& machine)
{
    QStringList labels;
    for (const QJsonValue& value : machine.value(u"rates").toArray()) {
        const QJsonValue label = value.toObject().value(u"label");
        // A label sent as a number has to be converted by hand, since toString() on a numeric JSON
        // value gives an empty text and the label would be dropped.
        const QString text = label.isDouble() ? QString::number(label.toDouble()) : label.toString();
        if (!text.isEmpty())
            labels.append(text);
    }
    return labels;
}

std::optional<Percent> machinePixRate(const QJsonObject& machine)
{
    const std::optional<Percent> rate = percentFromJson(machine.value(u"pix_rate"));
    // A rate of 0 is reported as none, so splitFee goes on to the account's fixed fee and the
    // machine is not offered for Pix.
    return rate && rate->units > 0 ? rate : std::nullopt;
}

std::optional<Percent> splitRate(const PaymentSplit& split, const JsonList& machines)
{
    const std::optional<QJsonObject> machine = splitMachineOf(split, machines);
    if (!machine)
        return std::nullopt;
    // Pix has a rate of its own on the machine, so brands and rate conditions are not consulted
    // for it.
    if (split.method == u"pix")
        return machinePixRate(*machine);
    for (const QJsonObject& brand : machineBrands(*machine)) {
        // Once the brand is found its answer stands, even if it has no rate for these instalments;
        // the conditions below serve only a split whose brand is unset or not on the machine.
        if (split.cardBrand && readText(brand, u"name") == *split.cardBrand)
            return brandRate(split, brand);
    }
    return conditionRate(split, *machine);
}

std::optional<qint64> splitFixedFee(const PaymentSplit& split, const JsonList& accounts)
{
    if (split.method != u"pix" && split.method != u"boleto")
        return std::nullopt;
    const std::optional<QJsonObject> account = recordWithId(accounts, split.bankAccountId);
    if (!account)
        return std::nullopt;
    const qint64 fee
        = jsonWholePart(account->value(split.method == u"pix" ? u"pix_fee_cents" : u"boleto_fee_cents")).value_or(0);
    return fee > 0 ? std::optional<qint64>(fee) : std::nullopt;
}

std::optional<SplitFee> splitFee(const PaymentSplit& split, qint64 cents, const PaymentReferences& references)
{
    // This comes before the rate lookup: when the buyer bears the fee the whole amount arrives,
    // whatever the machine charges. It needs a machine that is really in the list.
    if (split.buyerPaysFee() && splitMachineOf(split, references.machines))
        return SplitFee { 0, cents, true };
    if (const std::optional<Percent> rate = splitRate(split, references.machines)) {
        // At 3 % on 10000 cents the fee is 300 and 9700 arrive; the net is a subtraction, so the
        // two parts always add up to the amount.
        const qint64 fee = percentOfCents(cents, *rate);
        return SplitFee { fee, cents - fee, false, rate };
    }
    if (const std::optional<qint64> fixed = splitFixedFee(split, references.accounts)) {
        // The fee never exceeds the amount: a fee of 350 on 200 cents becomes 200 and the net 0.
        // The inner max keeps the upper bound from falling below 0, as std::clamp requires.
        const qint64 fee = std::clamp<qint64>(*fixed, 0, std::max<qint64>(cents, 0));
        return SplitFee { fee, cents - fee };
    }
    return std::nullopt;
}

std::optional<QDate> splitExpectedAt(const PaymentSplit& split, QDate paidAt, const JsonList& machines)
{
    const std::optional<QJsonObject> machine = splitMachineOf(split, machines);
    if (!split.isCard() || !machine || !paidAt.isValid())
        return std::nullopt;
    // Anticipation wins over the settlement days, which are then not read.
    if (machine->value(u"anticipates").toBool())
        return paidAt.addDays(1);
    const std::optional<qint64> days
        = jsonWholePart(machine->value(u"settlement_days").toObject().value(split.isCredit() ? u"credit" : u"debit"));
    // Zero days is valid and gives the payment day itself; a negative count or one above 3650
    // gives no date.
    if (!days || *days < 0 || *days > 3650)
        return std::nullopt;
    return paidAt.addDays(*days);
}

bool splitHasDestinationOption(const QString& method, const PaymentReferences& references)
{
    // One account is enough for any method, so the machines matter only when there is none.
    if (!references.accounts.isEmpty())
        return true;
    if (method == u"credit_card" || method == u"debit_card")
        return !references.machines.isEmpty();
    if (method == u"pix") {
        return std::any_of(references.machines.begin(), references.machines.end(),
            [](const QJsonObject& machine) { return machinePixRate(machine).has_value(); });
    }
    return false;
}

bool takeEntryDestination(
    PaymentSplit& split, const QJsonObject& entry, const PaymentReferences& references, bool isExpense)
{
    // A destination already chosen is left alone, and the answer is false because nothing was
    // taken from the entry.
    if (split.bankAccountId || split.cardMachineId)
        return false;
    const std::optional<QString> accountId = jsonIdAsString(entry.value(u"bank_account_id"));
    const std::optional<QString> machineId = jsonIdAsString(entry.value(u"card_machine_id"));
    const std::optional<QJsonObject> machine = recordWithId(references.machines, machineId);
    const bool machineOffered = machine && (split.isCard() || (split.method == u"pix" && machinePixRate(*machine)));
    // An expense paid by card is not offered the entry's account; it can take only the machine.
    const bool accountOffered = recordWithId(references.accounts, accountId) && (!split.isCard() || !isExpense);
    // A card goes to its machine first, everything else to its account.
    if (machineOffered && (split.isCard() || !accountOffered))
        split.cardMachineId = machineId;
    else if (accountOffered)
        split.bankAccountId = accountId;
    return split.bankAccountId || split.cardMachineId;
}

PaymentSplitBody splitBody(const PaymentSplit& split, qint64 cents)
{
    PaymentSplitBody body;
    body.amountCents = cents;
    body.paymentMethod = split.method;
    body.bankAccountId = split.bankAccountId;
    const bool onMachine = split.cardMachineId.has_value();
    // Other methods, such as boleto, drop a machine still held by the split.
    if (onMachine && (split.method == u"pix" || split.isCard()))
        body.cardMachineId = split.cardMachineId;
    // Brand, rate label, instalments and fee payer describe a card sale on a machine, so any other
    // split is complete here.
    if (!split.isCard() || !onMachine)
        return body;
    if (split.cardBrand) {
        body.cardBrand = split.cardBrand;
        const QString condition
            = split.isCredit() ? QStringLiteral(" %1x").arg(split.installments) : QStringLiteral(" débito");
        // For a brand B, credit in 3 instalments gives "B 3x" and debit gives "B débito".
        body.cardRateLabel = QString(*split.cardBrand + condition);
    } else {
        // A missing label is set as an explicit JSON null, unlike the early return above, which
        // leaves the field untouched.
        body.cardRateLabel = split.rateLabel ? QJsonValue(*split.rateLabel) : QJsonValue(QJsonValue::Null);
    }
    // Debit leaves instalments and fee payer at the body's defaults, even if the split still holds
    // values from an earlier credit choice.
    if (split.isCredit()) {
        body.installments = split.installments;
        body.feePayer = split.feePayer;
    }
    return body;
}

QString rateText(Percent rate) { return QString::number(rate.value(), 'f', 2).replace(u'.', u',') + u'%'; }

} // namespace oravela
