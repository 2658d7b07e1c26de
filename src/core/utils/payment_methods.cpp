/*
 * Lists payment methods for screens, labels their keys and converts plan keys to service keys, all
 * from one table. Each row ties a service key to its plan key and label, and a single lookup
 * accepts either spelling, so labelling and conversion share it. A set starts as a list of keys in
 * its own order, and each key is then looked up for its label. The card and instalment tests
 * compare keys directly, without the table.
 */
#include "core/utils/payment_methods.h"

#include <array>

namespace oravela {

namespace {

struct PaymentMethodRow
{
    const char16_t* key;
    const char16_t* planKey;
    const char16_t* label;
};

// In the order of the full list.
constexpr std::array<PaymentMethodRow, 8> paymentMethodRows { {
    { u"dinheiro", u"dinheiro", u"Dinheiro" },
    { u"pix", u"pix", u"PIX" },
    { u"credit_card", u"cartao_credito", u"Cartão de crédito" },
    { u"debit_card", u"cartao_debito", u"Cartão de débito" },
    { u"boleto", u"boleto", u"Boleto" },
    { u"bank_transfer", u"transferencia", u"Transferência" },
    { u"cheque", u"cheque", u"Cheque" },
    { u"asaas_balance", nullptr, u"Saldo Asaas" },
} };

const PaymentMethodRow* paymentMethodRow(QStringView key)
{
    for (const PaymentMethodRow& row : paymentMethodRows) {
        // The null test comes first because a null pointer makes an empty view, which would equal
        // an empty key and match "asaas_balance".
        if (key == QStringView(row.key) || (row.planKey && key == QStringView(row.planKey)))
            return &row;
    }
    return nullptr;
}

QList<QString> paymentMethodKeysOf(PaymentMethodSet set)
{
    switch (set) {
    case PaymentMethodSet::all:
        // Leaves the switch for the loop below, so a new table row joins this set by itself; the
        // other sets name their keys by hand.
        break;
    case PaymentMethodSet::paymentSplits:
        return { "pix", "credit_card", "debit_card", "dinheiro", "boleto", "bank_transfer", "cheque" };
    case PaymentMethodSet::patientReceipt:
        return { "pix", "dinheiro", "credit_card", "debit_card", "bank_transfer", "boleto", "cheque" };
    case PaymentMethodSet::expensePayment:
        return { "pix", "boleto", "bank_transfer", "dinheiro", "credit_card", "debit_card" };
    case PaymentMethodSet::revenue:
        return { "pix", "credit_card", "debit_card", "dinheiro", "boleto", "cheque", "bank_transfer" };
    case PaymentMethodSet::planPayments:
        return { "pix", "cartao_credito", "cartao_debito", "dinheiro", "boleto", "cheque", "transferencia" };
    }
    QList<QString> keys;
    for (const PaymentMethodRow& row : paymentMethodRows)
        keys.append(QString::fromUtf16(row.key));
    return keys;
}

QString paymentMethodLabelIn(PaymentMethodSet set, const PaymentMethodRow& row)
{
    // The revenue wizards write the card methods with capitals.
    if (set == PaymentMethodSet::revenue && QStringView(row.key) == u"credit_card")
        return QStringLiteral("Cartão de Crédito");
    if (set == PaymentMethodSet::revenue && QStringView(row.key) == u"debit_card")
        return QStringLiteral("Cartão de Débito");
    return QString::fromUtf16(row.label);
}

} // namespace

QList<PaymentMethod> paymentMethods(PaymentMethodSet set)
{
    QList<PaymentMethod> methods;
    // Each listed key needs a table row, since the lookup's result is dereferenced unchecked. The
    // key stays as listed: planPayments pairs "cartao_credito" with the label "Cartão de crédito".
    for (const QString& key : paymentMethodKeysOf(set))
        methods.append({ key, paymentMethodLabelIn(set, *paymentMethodRow(key)) });
    return methods;
}

std::optional<QString> paymentMethodLabel(const std::optional<QString>& key)
{
    if (!key || key->trimmed().isEmpty())
        return std::nullopt;
    const PaymentMethodRow* row = paymentMethodRow(*key);
    return row ? QString::fromUtf16(row->label) : *key;
}

QString paymentMethodFromPlanKey(const std::optional<QString>& planKey)
{
    if (!planKey)
        return QStringLiteral("pix");
    const PaymentMethodRow* row = paymentMethodRow(*planKey);
    return row ? QString::fromUtf16(row->key) : *planKey;
}

bool isCardPaymentMethod(const QString& key)
{
    return key == u"credit_card" || key == u"debit_card" || key == u"cartao_credito" || key == u"cartao_debito";
}

bool isInstalmentPaymentMethod(const QString& key)
{
    // Matches service keys only: "cartao_credito" gives false here, though the card test above
    // accepts it.
    return key == u"credit_card" || key == u"pix" || key == u"boleto";
}

} // namespace oravela
