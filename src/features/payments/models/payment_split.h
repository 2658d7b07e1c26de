#pragma once

#include "core/json/json_read.h"
#include "core/utils/money_rules.h"
#include "domain/financial/register_payment_body.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// One part of a payment as the register-payment dialog holds it: the method, where the money went and, for
// a card, the brand, rate condition, instalments and who bears the fee. The amount lives in the row's field.
struct PaymentSplit
{
    QString method = QStringLiteral("pix");
    std::optional<QString> bankAccountId = std::nullopt;
    std::optional<QString> cardMachineId = std::nullopt;
    std::optional<QString> cardBrand = std::nullopt;
    std::optional<QString> rateLabel = std::nullopt;
    int installments = 1;
    QString feePayer = QStringLiteral("seller");

    bool isCard() const;
    bool isCredit() const { return method == u"credit_card"; }
    bool buyerPaysFee() const { return isCredit() && feePayer == u"buyer"; }
};

// A percentage the service sent as a JSON number, held exactly; none for anything else or a value beyond
// ±1000 % (no rate or limit is that large, and a huge number must not overflow the conversion).
std::optional<Percent> percentFromJson(const QJsonValue& value);

// The seven methods a payment may be split into, in the order the dialog offers them.
bool isSplitPaymentMethod(const QString& key);

// Reference lists the dialog loads: active bank accounts and card machines.
struct PaymentReferences
{
    JsonList accounts;
    JsonList machines;
};

std::optional<QJsonObject> splitMachineOf(const PaymentSplit& split, const JsonList& machines);
// The machine's brands with a name, in list order.
JsonList machineBrands(const QJsonObject& machine);
// The labels of the machine's rate conditions (machines priced without brands), blanks left out.
QStringList machineRateLabels(const QJsonObject& machine);
// A machine's Pix rate, when above 0.
std::optional<Percent> machinePixRate(const QJsonObject& machine);

// The machine's rate for the split (percent), none without a machine or a matching rate.
std::optional<Percent> splitRate(const PaymentSplit& split, const JsonList& machines);
// The account's fixed Pix or boleto fee, when above 0.
std::optional<qint64> splitFixedFee(const PaymentSplit& split, const JsonList& accounts);

// What the split costs the clinic: the fee, the money that arrives, and where the fee comes from.
struct SplitFee
{
    qint64 feeCents = 0;
    qint64 netCents = 0;
    bool buyerPays = false;
    std::optional<Percent> rate = std::nullopt;
};
// None when the split carries no fee at all.
std::optional<SplitFee> splitFee(const PaymentSplit& split, qint64 cents, const PaymentReferences& references);

// The day a card sale is expected to fall in the account: calendar days after the payment day, the next
// day for a machine that anticipates; none for other splits or a machine without settlement days.
std::optional<QDate> splitExpectedAt(const PaymentSplit& split, QDate paidAt, const JsonList& machines);

// Whether a place for the money could be chosen for the split's method with these lists.
bool splitHasDestinationOption(const QString& method, const PaymentReferences& references);

// Gives a split without a destination the entry's own account or machine (`bank_account_id`,
// `card_machine_id`), when the lists offer it for the split's method; answers whether it did.
bool takeEntryDestination(
    PaymentSplit& split, const QJsonObject& entry, const PaymentReferences& references, bool isExpense);

// The split as the register-payment body carries it.
PaymentSplitBody splitBody(const PaymentSplit& split, qint64 cents);

// "3,49%": a rate with two decimals and a decimal comma.
QString rateText(Percent rate);

} // namespace oravela
