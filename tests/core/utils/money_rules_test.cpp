/*
 * Checks arithmetic on whole cents, month steps on dates, the reading of typed percentages and the
 * tables of payment keys. The tests run rows of inputs with worked results through a loop, and
 * SCOPED_TRACE names the row that failed. No test shares state with another, so they can run in
 * any order. Percentages are covered in two halves: parsePercent turns text into an integer number
 * of units, and percentOfCents applies such units to an amount.
 */
#include "core/utils/money_rules.h"
#include "core/utils/payment_methods.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

using namespace oravela;

// Each share is total / parts cut down to a whole cent, and the last takes what is left: 100 in 6
// gives five shares of 16, together 80, so the last is 20. With fewer cents than parts the leading
// shares are 0. A negative total gives a zero for each part, and a part count of zero or less
// gives an empty list.
TEST(MoneyRules, SplitCentsTruncatesAndTheLastPartTakesTheRest)
{
    struct Case
    {
        qint64 total;
        int parts;
        QList<qint64> split;
    };
    const Case cases[] = {
        { 100, 6, { 16, 16, 16, 16, 16, 20 } },
        { 9, 6, { 1, 1, 1, 1, 1, 4 } },
        { 45, 10, { 4, 4, 4, 4, 4, 4, 4, 4, 4, 9 } },
        { 101, 2, { 50, 51 } },
        { 1, 3, { 0, 0, 1 } },
        { 99999, 1, { 99999 } },
        { 0, 3, { 0, 0, 0 } },
        { -500, 2, { 0, 0 } },
        { 700, 0, {} },
        { 700, -2, {} },
        { std::numeric_limits<qint64>::max(), 2,
            { std::numeric_limits<qint64>::max() / 2, std::numeric_limits<qint64>::max() / 2 + 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.parts));
        const QList<qint64> split = splitCents(c.total, c.parts);
        EXPECT_EQ(split, c.split);
        // Negative totals are skipped because their zero shares cannot add up to the total. The
        // qint64(0) start matters: std::accumulate adds in the type of its start value, so a plain
        // 0 would sum in int and break the row with the largest 64-bit total.
        if (!split.isEmpty() && c.total >= 0) {
            EXPECT_EQ(std::accumulate(split.cbegin(), split.cend(), qint64(0)), c.total);
        }
    }
}

// The day of the month is kept when the target month has it, otherwise the month's last day is
// used. The two months from 31 January are counted from the starting date: going by way of 28
// February would end on 28 March instead of 31 March. Negative steps clamp the same way, and an
// invalid date stays invalid.
TEST(MoneyRules, AddMonthsClampedKeepsTheDayOrTakesTheMonthsLast)
{
    struct Case
    {
        QDate day;
        int months;
        QDate expected;
    };
    const Case cases[] = {
        { QDate(2026, 1, 31), 1, QDate(2026, 2, 28) },
        { QDate(2028, 1, 31), 1, QDate(2028, 2, 29) },
        { QDate(2026, 1, 31), 2, QDate(2026, 3, 31) },
        { QDate(2026, 1, 30), 1, QDate(2026, 2, 28) },
        { QDate(2026, 3, 31), -1, QDate(2026, 2, 28) },
        { QDate(2026, 11, 30), 3, QDate(2027, 2, 28) },
        { QDate(2026, 12, 15), 1, QDate(2027, 1, 15) },
        { QDate(2026, 5, 31), 12, QDate(2027, 5, 31) },
        { QDate(2026, 5, 31), 0, QDate(2026, 5, 31) },
        { QDate(), 1, QDate() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.months));
        EXPECT_EQ(addMonthsClamped(c.day, c.months), c.expected);
    }
}

// Either a comma or a point may mark the decimals, but text with both is refused, so no thousands
// separator is accepted. Up to four decimals fit the unit: "2,9999" is 29999 units, while
// "12,34567" is refused, not rounded. Digits are required on both sides of the mark.
TEST(MoneyRules, PercentReadsCommaOrPointDecimals)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> units; // ten-thousandths of a percent
    };
    const Case cases[] = {
        { "12,5", 125000 },
        { "12.5", 125000 },
        { "12", 120000 },
        { " 12,5 % ", 125000 },
        { "12,5%", 125000 },
        { "0,05", 500 },
        { "2,9999", 29999 },
        { "100", 1000000 },
        { "-3,5", -35000 },
        { "1.250,5", std::nullopt },
        { "1,250.5", std::nullopt },
        { "12,34567", std::nullopt },
        { "12,", std::nullopt },
        { ",5", std::nullopt },
        { "+5", std::nullopt },
        { "5 5", std::nullopt },
        { "%", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Percent> percent = parsePercent(QString::fromUtf8(c.text));
        // Must be an ASSERT: it leaves the test on a mismatch, so the comparison below never
        // dereferences an empty optional.
        ASSERT_EQ(percent.has_value(), c.units.has_value());
        if (percent) {
            EXPECT_EQ(percent->units, *c.units);
        }
    }
    EXPECT_DOUBLE_EQ(parsePercent(QStringLiteral("12,5"))->value(), 12.5);
}

TEST(MoneyRules, PercentOfCentsRoundsHalvesAwayFromZero)
{
    // At these amounts cents * units no longer fits in 64 bits. 100 % must still return the amount
    // unchanged, and 200 % must stop at the end of the range instead of wrapping round.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    struct Case
    {
        const char* name;
        qint64 cents;
        qint64 units;
        qint64 expected;
    };
    const Case cases[] = {
        { "12,5 % of 1 005 is 125,625", 1005, 125000, 126 },
        { "negative amount", -1005, 125000, -126 },
        { "negative percentage", 1005, -125000, -126 },
        { "10 % of 45 is 4,5", 45, 100000, 5 },
        { "10 % of -45 is -4,5", -45, 100000, -5 },
        { "10 % of 44 is 4,4", 44, 100000, 4 },
        { "0,35 % of 1 000 is 3,5 exactly, not 3,4999…", 1000, 3500, 4 },
        { "0,15 % of 1 000 is 1,5", 1000, 1500, 2 },
        { "33,3333 % of 100", 100, 333333, 33 },
        { "100 % keeps the amount", 987654321, 1000000, 987654321 },
        { "0 %", 5000, 0, 0 },
        { "of nothing", 0, 125000, 0 },
        { "100 % of the largest amount", most, 1000000, most },
        { "200 % of the largest amount stays at the end", most, 2000000, most },
        { "200 % of the smallest amount stays at the end", least, 2000000, least },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(percentOfCents(c.cents, Percent { c.units }), c.expected);
    }
}

// Both the keys and their order are part of the expectation, since QStringList equality compares
// position by position. A method added to a set, or moved within it, has to be changed here too.
TEST(PaymentMethods, EachSetOffersItsKeysInItsOrder)
{
    struct Case
    {
        PaymentMethodSet set;
        QStringList keys;
    };
    const Case cases[] = {
        { PaymentMethodSet::all,
            { "dinheiro", "pix", "credit_card", "debit_card", "boleto", "bank_transfer", "cheque", "asaas_balance" } },
        { PaymentMethodSet::paymentSplits,
            { "pix", "credit_card", "debit_card", "dinheiro", "boleto", "bank_transfer", "cheque" } },
        { PaymentMethodSet::patientReceipt,
            { "pix", "dinheiro", "credit_card", "debit_card", "bank_transfer", "boleto", "cheque" } },
        { PaymentMethodSet::expensePayment,
            { "pix", "boleto", "bank_transfer", "dinheiro", "credit_card", "debit_card" } },
        { PaymentMethodSet::revenue,
            { "pix", "credit_card", "debit_card", "dinheiro", "boleto", "cheque", "bank_transfer" } },
        { PaymentMethodSet::planPayments,
            { "pix", "cartao_credito", "cartao_debito", "dinheiro", "boleto", "cheque", "transferencia" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u',').toStdString());
        QStringList keys;
        for (const PaymentMethod& method : paymentMethods(c.set)) {
            keys.append(method.key);
            EXPECT_FALSE(method.label.isEmpty());
        }
        EXPECT_EQ(keys, c.keys);
    }
    // The label belongs to the set as well as to the key: position 1 is credit_card in both of
    // these sets, yet the capital letter differs.
    EXPECT_EQ(paymentMethods(PaymentMethodSet::revenue).at(1).label, QStringLiteral("Cartão de Crédito"));
    EXPECT_EQ(paymentMethods(PaymentMethodSet::paymentSplits).at(1).label, QStringLiteral("Cartão de crédito"));
    EXPECT_EQ(paymentMethods(PaymentMethodSet::planPayments).at(6).label, QStringLiteral("Transferência"));
}

// Plan keys such as cartao_credito get the same label and card answer as credit_card, but not the
// same instalment answer, so it matters whether a key went through paymentMethodFromPlanKey first.
// An unknown key serves as its own label and passes through that translation unchanged.
TEST(PaymentMethods, LabelsKindsAndPlanKeys)
{
    struct Case
    {
        // Optional because absent and empty differ: an absent key translates to "pix", while an
        // empty one stays empty. Neither has a label.
        std::optional<QString> key;
        std::optional<QString> label;
        QString fromPlan;
        bool card;
        bool instalments;
    };
    const Case cases[] = {
        { "pix", "PIX", "pix", false, true },
        { "dinheiro", "Dinheiro", "dinheiro", false, false },
        { "credit_card", "Cartão de crédito", "credit_card", true, true },
        { "cartao_credito", "Cartão de crédito", "credit_card", true, false },
        { "debit_card", "Cartão de débito", "debit_card", true, false },
        { "cartao_debito", "Cartão de débito", "debit_card", true, false },
        { "boleto", "Boleto", "boleto", false, true },
        { "transferencia", "Transferência", "bank_transfer", false, false },
        { "asaas_balance", "Saldo Asaas", "asaas_balance", false, false },
        { "voucher", "voucher", "voucher", false, false },
        { "", std::nullopt, "", false, false },
        { "  ", std::nullopt, "  ", false, false },
        { std::nullopt, std::nullopt, "pix", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.value_or(QStringLiteral("<absent>")).toStdString());
        EXPECT_EQ(paymentMethodLabel(c.key), c.label);
        EXPECT_EQ(paymentMethodFromPlanKey(c.key), c.fromPlan);
        EXPECT_EQ(isCardPaymentMethod(c.key.value_or(QString())), c.card);
        EXPECT_EQ(isInstalmentPaymentMethod(c.key.value_or(QString())), c.instalments);
    }
}

// Amounts the service sends may lie anywhere in the 64-bit range: sums and differences stop at its ends.
TEST(MoneyRules, SumsOfServiceAmountsAreHeldAtTheEndsOfTheRange)
{
    // Each row gives one pair to all three operations. INT64_MIN times -1 would be one more than
    // INT64_MAX, so it is held there. 4611686018427387904 is 2 to the power 62, so adding it to
    // itself also passes the top by exactly one.
    const struct
    {
        qint64 left;
        qint64 right;
        qint64 sum;
        qint64 difference;
        qint64 product;
    } cases[] = {
        { 1500, 250, 1750, 1250, 375000 },
        { -1500, 250, -1250, -1750, -375000 },
        { INT64_MAX, 1, INT64_MAX, INT64_MAX - 1, INT64_MAX },
        { INT64_MAX, -1, INT64_MAX - 1, INT64_MAX, -INT64_MAX },
        { INT64_MIN, -1, INT64_MIN, INT64_MIN + 1, INT64_MAX },
        { INT64_MIN, 1, INT64_MIN + 1, INT64_MIN, INT64_MIN },
        { INT64_MAX, INT64_MIN, -1, INT64_MAX, INT64_MIN },
        { 4611686018427387904, 4611686018427387904, INT64_MAX, 0, INT64_MAX },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 and %2").arg(c.left).arg(c.right).toStdString());
        EXPECT_EQ(addCentsHeld(c.left, c.right), c.sum);
        EXPECT_EQ(subtractCentsHeld(c.left, c.right), c.difference);
        EXPECT_EQ(multiplyCentsHeld(c.left, c.right), c.product);
    }
}
