#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The payment methods money records carry, by their service keys ("pix", "credit_card", …). Screens pick a
// set below, which fixes which methods they list and in what order; keys and labels live only here.
struct PaymentMethod
{
    QString key;
    QString label;

    friend bool operator==(const PaymentMethod&, const PaymentMethod&) = default;
};

enum class PaymentMethodSet {
    // The eight keys: expense form, entry schedule filter, financial entry editing.
    all,
    // Register payment splits and the balance instalments after a partial payment.
    paymentSplits,
    // Receiving a patient's payment.
    patientReceipt,
    // Paying an expense.
    expensePayment,
    // Budget and revenue wizards (their card labels are capitalised).
    revenue,
    // Treatment plan payments, with the plan's own keys ("cartao_credito", "transferencia", …).
    planPayments,
};

// The methods of a set, in the order the set offers them.
QList<PaymentMethod> paymentMethods(PaymentMethodSet set);
// The label of a key, plan keys included ("cartao_credito" is "Cartão de crédito"); a key not in the table
// is its own label; none for an absent or blank key.
std::optional<QString> paymentMethodLabel(const std::optional<QString>& key);
// The service key of a plan payment key ("cartao_credito" is "credit_card"); absent is "pix"; any other key
// stays as it is.
QString paymentMethodFromPlanKey(const std::optional<QString>& planKey);
// Card methods settle through card machines ("credit_card", "debit_card" and their plan keys).
bool isCardPaymentMethod(const QString& key);
// Methods a payment may be split into instalments with: "credit_card", "pix" and "boleto".
bool isInstalmentPaymentMethod(const QString& key);

} // namespace oravela
