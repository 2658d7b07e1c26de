// The register-payment rules without widgets: card and account fees on odd cents, settlement days on the
// calendar, the split objects sent, what the dialog reads from an entry and a user, the discount and its
// limit, partial payments with interest, the confirmation's warnings and the body sent.

#include "features/payments/models/card_receivable_rules.h"
#include "features/payments/models/patient_allocation.h"
#include "features/payments/models/payment_split.h"
#include "features/payments/models/receipt_reversal_rules.h"
#include "features/payments/models/register_payment_draft.h"
#include "features/payments/models/resplit_plan.h"
#include "features/payments/patient_receipt.h"

#include "machine_time_zone.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Text that does not parse, or parses to something other than an object, gives an empty object and
// no error. A typo in one of the raw strings below therefore shows up as an entry with no fields,
// not as a parse failure.
QJsonObject rulesJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Two accounts, then four machines, each missing something different on purpose: m1 has brand
// rates plus a rate without label, m2 has a single labelled rate and anticipates, m3 has a zero
// pix rate and no settlement days, m4 has a label that is null. Changing a number here changes the
// expected fees and days in several tests.
PaymentReferences rulesReferences()
{
    return { { rulesJson(R"({"id": "ba1", "name": "Itaú", "pix_fee_cents": 150, "boleto_fee_cents": 350})"),
                 rulesJson(R"({"id": "ba2", "name": "Caixa", "pix_fee_cents": 1500})") },
        { rulesJson(R"({"id": "m1", "name": "Stone", "pix_rate": 0.99, "anticipates": false,
                        "settlement_days": {"debit": 2, "credit": 30},
                        "brands": [{"name": "Visa", "debit_rate": 1.15,
                                    "credit_rates": {"1": 2.99, "3": 3.49}},
                                   {"name": ""}],
                        "rates": [{"rate": 4.2}]})"),
            rulesJson(R"({"id": "m2", "name": "Cielo", "anticipates": true, "settlement_days": {"debit": 5},
                          "rates": [{"label": "Crédito à vista", "rate": 1}]})"),
            rulesJson(R"({"id": "m3", "name": "Sem taxas", "pix_rate": 0.0})"),
            rulesJson(R"({"id": "m4", "name": "Rede", "rates": [{"label": null, "rate": 2}]})") } };
}

// Brand, instalments, rate label and fee payer keep the defaults of PaymentSplit, so a test that
// needs one sets it afterwards. Passing std::nullopt as the machine and an id as the account makes
// a split that goes into an account.
PaymentSplit rulesSplit(const char* method, std::optional<QString> machine, std::optional<QString> account = {})
{
    PaymentSplit split;
    split.method = QString::fromLatin1(method);
    split.cardMachineId = std::move(machine);
    split.bankAccountId = std::move(account);
    return split;
}

// Filled by position in the table below, so the order of the fields matters. buyerPays stands last
// with a default because a single row sets it.
struct FeeCase
{
    const char* name;
    PaymentSplit split;
    qint64 cents;
    std::optional<qint64> fee; // none: no fee shown
    bool buyerPays = false;
};

// Fees are rounded to the nearest cent, halves upwards: 3000 cents at 1.15 % is 34.5 and becomes
// 35, 50 cents at the same rate is 0.575 and becomes 1, 250 cents at 1 % is 2.5 and becomes 3. In
// binary floating point 1.15 is not exact, and a product landing just under the half would lose
// that cent.
TEST(PaymentRules, FeesAreWholeCentsOfExactRates)
{
    PaymentSplit visa3 = rulesSplit("credit_card", "m1");
    visa3.cardBrand = "Visa";
    visa3.installments = 3;
    // Copied once brand and instalments are set, so it differs from visa3 in the payer alone. The
    // fee then becomes 0 and the net stays at the full 10000, with buyerPays telling this apart
    // from a sale that costs nothing.
    PaymentSplit visaBuyer = visa3;
    visaBuyer.feePayer = "buyer";
    PaymentSplit visaDebit = rulesSplit("debit_card", "m1");
    visaDebit.cardBrand = "Visa";
    // Seven instalments have no entry in the brand's credit_rates, which list 1 and 3. The result
    // is no fee at all: neither the nearest count nor the machine's rate of 4.2 without label
    // steps in.
    PaymentSplit visa7 = visa3;
    visa7.installments = 7;
    PaymentSplit cieloCondition = rulesSplit("credit_card", "m2");
    cieloCondition.rateLabel = "Crédito à vista";
    // A fixed account fee is capped at the amount: ba2 charges 1500, the split is 1000, so the fee
    // is 1000 and the net 0 instead of -500. A machine's pix rate of 0.0 counts as having no rate,
    // which gives no fee instead of a fee of zero.
    const FeeCase cases[] = {
        { "Visa 3x by the seller", visa3, 10000, 349 },
        { "Visa 3x by the buyer", visaBuyer, 10000, 0, true },
        { "1,15 % of 30,00 is 0,35, not 0,34", visaDebit, 3000, 35 },
        { "half a cent and more rounds up", visaDebit, 50, 1 },
        { "no rate for 7 instalments", visa7, 10000, std::nullopt },
        { "no brand chosen: the rate without label", rulesSplit("credit_card", "m1"), 1000, 42 },
        { "a label sent as null is the rate without label", rulesSplit("credit_card", "m4"), 1000, 20 },
        { "1 % of 2,50 is 0,03", cieloCondition, 250, 3 },
        { "condition not chosen: no rate", rulesSplit("credit_card", "m2"), 250, std::nullopt },
        { "pix on a machine", rulesSplit("pix", "m1"), 10000, 99 },
        { "pix on a machine without rate", rulesSplit("pix", "m3"), 10000, std::nullopt },
        { "pix into an account", rulesSplit("pix", std::nullopt, "ba1"), 1000, 150 },
        { "a fixed fee above the amount", rulesSplit("pix", std::nullopt, "ba2"), 1000, 1000 },
        { "boleto", rulesSplit("boleto", std::nullopt, "ba1"), 5000, 350 },
        { "cash has no fee", rulesSplit("dinheiro", std::nullopt, "ba1"), 5000, std::nullopt },
        { "a machine no longer listed", rulesSplit("credit_card", "gone"), 5000, std::nullopt },
    };
    for (const FeeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SplitFee> fee = splitFee(c.split, c.cents, rulesReferences());
        // ASSERT leaves the whole test on a mismatch, which keeps the dereferences below from
        // reading an empty optional; the rows after a mismatch are then not run.
        ASSERT_EQ(fee.has_value(), c.fee.has_value());
        if (!fee)
            continue;
        EXPECT_EQ(fee->feeCents, *c.fee);
        EXPECT_EQ(fee->netCents, c.cents - *c.fee);
        EXPECT_EQ(fee->buyerPays, c.buyerPays);
    }
    // The rate is shown with a decimal comma and no space before the sign, although the JSON holds
    // 3.49 as a number.
    EXPECT_EQ(rateText(*splitRate(visa3, rulesReferences().machines)), "3,49%");
}

// The machine's settlement_days are added as calendar days, weekends included: 10 March plus 30 is
// 9 April. Without a machine setting for the method, or for pix, there is no expected day.
TEST(PaymentRules, CardSalesFallOnCalendarDays)
{
    const JsonList machines = rulesReferences().machines;
    const QDate paid(2026, 3, 10);
    EXPECT_EQ(splitExpectedAt(rulesSplit("debit_card", "m1"), paid, machines), QDate(2026, 3, 12));
    EXPECT_EQ(splitExpectedAt(rulesSplit("credit_card", "m1"), paid, machines), QDate(2026, 4, 9));
    // m2 lists 5 days for debit but has anticipates set, so the money is expected the next day and
    // the listed number is not used.
    EXPECT_EQ(splitExpectedAt(rulesSplit("debit_card", "m2"), paid, machines), QDate(2026, 3, 11));
    EXPECT_EQ(splitExpectedAt(rulesSplit("credit_card", "m3"), paid, machines), std::nullopt);
    EXPECT_EQ(splitExpectedAt(rulesSplit("pix", "m1"), paid, machines), std::nullopt);
    // Across the change to daylight time somewhere: whole days, never 24-hour steps.
    EXPECT_EQ(splitExpectedAt(rulesSplit("credit_card", "m1"), QDate(2026, 10, 1), machines), QDate(2026, 10, 31));
}

// Whole objects are compared, so an additional key such as a fee would fail the test as surely as
// a missing one.
TEST(PaymentRules, SplitObjectsCarryTheChoicesNeverTheFees)
{
    PaymentSplit visa = rulesSplit("credit_card", "m1");
    visa.cardBrand = "Visa";
    visa.installments = 3;
    visa.feePayer = "buyer";
    // The rate label is put together from the choices, brand plus instalments giving "Visa 3x";
    // nothing in the split was set to that text.
    EXPECT_EQ(splitBody(visa, 10000).toJson(),
        rulesJson(R"({"amount_cents": 10000, "payment_method": "credit_card", "card_machine_id": "m1",
                      "card_brand": "Visa", "card_rate_label": "Visa 3x", "installments": 3, "fee_payer": "buyer"})"));
    PaymentSplit debit = rulesSplit("debit_card", "m1");
    debit.cardBrand = "Visa";
    EXPECT_EQ(splitBody(debit, 500).toJson().value("card_rate_label"), "Visa débito");
    // With no brand and no condition chosen, the label is sent as an explicit null instead of
    // being left out. QJsonObject::value gives Undefined for a missing key, and isNull is false
    // for that, so the two cases stay distinct here.
    const QJsonObject bare = splitBody(rulesSplit("debit_card", "m2"), 500).toJson();
    EXPECT_TRUE(bare.contains("card_rate_label") && bare.value("card_rate_label").isNull());
    // Pix on a machine sends the machine's id but none of the card fields, not even a null label.
    EXPECT_EQ(splitBody(rulesSplit("pix", "m1"), 700).toJson(),
        rulesJson(R"({"amount_cents": 700, "payment_method": "pix", "card_machine_id": "m1"})"));
    EXPECT_EQ(splitBody(rulesSplit("dinheiro", std::nullopt, "ba1"), 700).toJson(),
        rulesJson(R"({"amount_cents": 700, "payment_method": "dinheiro", "bank_account_id": "ba1"})"));
}

// remaining may be negative, and alreadyPaid and startedZeroed are separate: an entry with nothing
// left to pay is not by that fact a settled one.
struct OpeningCase
{
    const char* name;
    const char* entry;
    qint64 remaining;
    bool alreadyPaid;
    bool startedZeroed;
    qint64 firstSplit;
    const char* firstMethod;
};

// The balance sent by the service wins over subtraction: 2500 is taken although amount_cents is
// 8000. Otherwise it is amount minus paid, with fractions of a cent dropped, so 8000.9 less 5000
// gives 3000. A zero or negative balance sets startedZeroed unless the status is "paid", which
// sets alreadyPaid instead. An absent method, or the one in the part-paid row, opens as pix.
TEST(PaymentRules, OpeningReadsTheEntry)
{
    const OpeningCase cases[] = {
        { "nothing paid", R"({"amount_cents": 10000, "payment_method": "debit_card"})", 10000, false, false, 10000,
            "debit_card" },
        { "part paid", R"({"amount_cents": 8000.9, "paid_amount_cents": 5000, "payment_method": "asaas"})", 3000, false,
            false, 0, "pix" },
        { "remaining sent", R"({"amount_cents": 8000, "remaining_amount_cents": 2500})", 2500, false, false, 2500,
            "pix" },
        { "paid", R"({"amount_cents": 8000, "paid_amount_cents": 8000, "status": "paid"})", 0, true, false, 0, "pix" },
        // Paid beyond the amount but still open: closed with "Dar baixa", not shown as settled.
        { "overpaid", R"({"amount_cents": 10000, "paid_amount_cents": 12000})", -2000, false, true, 0, "pix" },
        { "paid up, still partial", R"({"amount_cents": 8000, "paid_amount_cents": 8000, "status": "partial"})", 0,
            false, true, 0, "pix" },
        { "came without value", R"({"amount_cents": 0})", 0, false, true, 0, "pix" },
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RegisterPaymentOpening opening = registerPaymentOpening(rulesJson(c.entry), {});
        EXPECT_EQ(opening.remainingCents, c.remaining);
        EXPECT_EQ(opening.alreadyPaid, c.alreadyPaid);
        EXPECT_EQ(opening.startedZeroed, c.startedZeroed);
        EXPECT_EQ(opening.firstSplitCents, c.firstSplit);
        EXPECT_EQ(opening.firstMethod, QString::fromLatin1(c.firstMethod));
    }
}

// The limit and the right to discount are two answers. An admin without the permission has a limit
// of 100 % and still may not discount, while someone holding the permission without a
// max_percentage may not either.
TEST(PaymentRules, DiscountLimitComesFromRoleAndPermissions)
{
    const QJsonObject entry = rulesJson(R"({"amount_cents": 1000})");
    const auto opening = [&entry](const char* user) { return registerPaymentOpening(entry, rulesJson(user)); };
    // Percent counts 10000 units to one percent, so 1000000 is 100 % and 125000 is 12.5 %. Whole
    // numbers keep such rates exact.
    EXPECT_EQ(opening(R"({"role": "admin"})").discountLimit.units, 1000000);
    EXPECT_FALSE(opening(R"({"role": "admin"})").canDiscount);
    EXPECT_TRUE(opening(R"({"role": "owner", "permissions": ["financial.discount"]})").canDiscount);
    const char* capped = R"({"permissions": ["financial.discount"],
                             "permissions_meta": {"financial.discount": {"max_percentage": 150}}})";
    // A limit of 150 in the permission is brought down to 100 %; the negative one below takes the
    // right to discount away.
    EXPECT_EQ(opening(capped).discountLimit.units, 1000000);
    const char* negative = R"({"permissions": ["financial.discount"],
                               "permissions_meta": {"financial.discount": {"max_percentage": -5}}})";
    EXPECT_FALSE(opening(negative).canDiscount);
    EXPECT_FALSE(opening(R"({"permissions": ["financial.discount"]})").canDiscount);
    EXPECT_TRUE(registerPaymentOpening(rulesJson(R"({"category": {"type": "expense"}})"), {}).isExpense);
    // Labels drop trailing zeros and use a decimal comma: 72500 units read "7,25" and 100000 read
    // "10".
    for (const auto& [units, label] :
        { std::pair { 100000, "10" }, { 125000, "12,5" }, { 72500, "7,25" }, { 1000000, "100" } })
        EXPECT_EQ(discountLimitLabel(Percent { units }), label);
}

// Starts as the dialog would, from an entry and a user, with paidAt fixed so that whole bodies can
// be compared. The balance is copied out of the opening, so a test can later change remainingCents
// while the opening still remembers how the entry started.
RegisterPaymentDraft rulesDraft(qint64 remaining, const char* user = R"({"role": "owner"})")
{
    RegisterPaymentDraft draft;
    draft.opening = registerPaymentOpening(
        QJsonObject { { "amount_cents", remaining }, { "payment_method", "pix" } }, rulesJson(user));
    draft.remainingCents = draft.opening.remainingCents;
    draft.paidAt = QDate(2026, 12, 16);
    draft.references = rulesReferences();
    return draft;
}

// percent decides how text is read: 10 is ten percent when true and an amount in reais when false.
// cents is checked for refused discounts too.
struct DiscountCase
{
    const char* name;
    bool percent;
    const char* text;
    qint64 cents;
    const char* problem; // nullptr: accepted
};

// In a percentage both point and comma are decimal separators, so "1.000" is 1 % of 10000, that is
// 100 cents, and not a thousand. Two separators make the text unreadable and count as zero.
// "0,001" is readable but comes to a tenth of a cent, hence its own message. Blank text means no
// discount and is accepted.
TEST(PaymentRules, DiscountsAndTheirChecks)
{
    const DiscountCase cases[] = {
        { "10 %", true, "10", 1000, nullptr },
        { "decimal point", true, "10.5", 1050, nullptr },
        { "decimal comma", true, "10,5", 1050, nullptr },
        { "three decimals", true, "1.000", 100, nullptr },
        { "two separators", true, "1,5,5", 0, "Informe um desconto maior que zero." },
        { "too small", true, "0,001", 0, "O desconto informado é menor que R$ 0,01." },
        { "over 100 %", true, "101", 10100, "O desconto não pode superar 100%." },
        { "an amount", false, "R$\u00a025,00", 2500, nullptr },
        { "above the balance", false, "R$\u00a0100,01", 10001, "O desconto não pode superar o saldo." },
        { "blank", false, "  ", 0, nullptr },
    };
    for (const DiscountCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterPaymentDraft draft = rulesDraft(10000);
        draft.discount = { c.percent, QString::fromUtf8(c.text) };
        // The amount is not capped at the balance: 101 % of 10000 gives 10100, and it is
        // discountProblem that refuses it.
        EXPECT_EQ(draft.discountCents(), c.cents);
        // A null pointer has to become nullopt and not an empty string, since an optional holding
        // an empty QString differs from one holding nothing.
        EXPECT_EQ(discountProblem(draft), c.problem ? std::optional(QString::fromUtf8(c.problem)) : std::nullopt);
    }
}

// The limit is measured on the basis of 10000, not on the 9500 still open: 10 % allows 1000 in
// total, 500 is used up, so 500 is left. Exactly 5,00 passes and one cent more is refused.
TEST(PaymentRules, DiscountLimitCountsWhatWasGrantedBefore)
{
    const char* user = R"({"permissions": ["financial.discount"],
                           "permissions_meta": {"financial.discount": {"max_percentage": 10}}})";
    RegisterPaymentDraft draft = rulesDraft(9500, user);
    draft.opening.discountBasisCents = 10000;
    draft.opening.discountUsedCents = 500;
    draft.discount = { false, "R$\u00a05,00" };
    EXPECT_EQ(discountProblem(draft), std::nullopt);
    draft.discount = { false, "R$\u00a05,01" };
    EXPECT_EQ(discountProblem(draft), "Seu limite é 10%.");
    // A percentage applies to the open balance, so 10 % is 950. With the 500 granted before that
    // makes 1450, above the 1000 allowed, although the number typed equals the limit.
    draft.discount = { true, "10" };
    EXPECT_EQ(draft.discountCents(), 950);
    EXPECT_EQ(discountProblem(draft), "Seu limite é 10%.");
}

// Interest is charged on what the splits leave open, not on the full balance: 10000 less 6000
// leaves 4000, and 5 % of that is 200. Once the splits reach 10000 the payment stops being
// partial, and above it there is an excess.
TEST(PaymentRules, PartialPaymentWithInterest)
{
    RegisterPaymentDraft draft = rulesDraft(10000);
    draft.splits = { { rulesSplit("pix", std::nullopt, "ba1"), 6000 } };
    EXPECT_TRUE(draft.isPartial());
    EXPECT_EQ(draft.leftCents(), 4000);
    draft.interest = { false, "R$\u00a05,00" };
    EXPECT_EQ(draft.balanceWithInterestCents(), 4500);
    // A percentage is a percentage: 5 is 5 %, of what was left.
    draft.interest = { true, "5" };
    EXPECT_EQ(draft.interestCents(), 200);
    EXPECT_EQ(draft.balanceWithInterestCents(), 4200);
    draft.interest = { true, "2,5" };
    EXPECT_EQ(draft.interestCents(), 100);
    draft.splits.first().cents = 10000;
    EXPECT_FALSE(draft.isPartial());
    draft.splits.first().cents = 12000;
    EXPECT_TRUE(draft.isExcess());
}

// The second argument is the number of receipts attached. One draft is altered step by step in the
// first block, so the order of the lines matters: each check relies on what the earlier ones left
// set.
TEST(PaymentRules, ConfirmationWarnings)
{
    const QString registerAccount = QStringLiteral(
        "Cadastre uma conta em Financeiro › Configurações › Contas (basta o nome) para registrar onde o pagamento "
        "entrou. Sem acesso ao Financeiro? Peça a quem administra a clínica.");
    RegisterPaymentDraft draft = rulesDraft(10000);
    draft.splits = { { rulesSplit("dinheiro", std::nullopt), 10000 } };
    EXPECT_EQ(registerPaymentProblem(draft, 0), "Escolha onde o pagamento entrou (conta ou maquininha).");
    // The machines are still listed at this point, but they do not help a cash payment. With no
    // account to choose from, asking the user to choose would lead nowhere, so the message says
    // where to register one.
    draft.references.accounts.clear();
    EXPECT_EQ(registerPaymentProblem(draft, 0), registerAccount);
    // Lists that failed to load say nothing about the clinic's accounts.
    draft.referencesLoaded = false;
    EXPECT_EQ(registerPaymentProblem(draft, 0), "Escolha onde o pagamento entrou (conta ou maquininha).");
    draft.referencesLoaded = true;
    // A machine whose pix rate is zero is not counted as a place where pix can arrive, so the user
    // is again sent to register an account even though a machine is listed.
    draft.references.machines = { rulesJson(R"({"id": "m3", "pix_rate": 0.0})") };
    draft.splits = { { rulesSplit("pix", std::nullopt), 10000 } };
    EXPECT_EQ(registerPaymentProblem(draft, 0), registerAccount);
    // The same split without account or machine passes once the entry is an expense.
    draft.opening.isExpense = true;
    EXPECT_EQ(registerPaymentProblem(draft, 0), std::nullopt);

    RegisterPaymentDraft empty = rulesDraft(10000);
    empty.splits = { { rulesSplit("pix", std::nullopt, "ba1"), 0 } };
    EXPECT_EQ(registerPaymentProblem(empty, 0), "Informe um valor válido.");
    // A full discount leaves nothing to receive, so the zero split that was refused just above is
    // now accepted.
    empty.discount = { true, "100" };
    EXPECT_EQ(registerPaymentProblem(empty, 0), std::nullopt);

    // With the entry settled there is no payment left to register, and an attached receipt is the
    // one thing worth saving: none is refused, one is enough.
    RegisterPaymentDraft paid = rulesDraft(0);
    paid.opening.alreadyPaid = true;
    EXPECT_EQ(registerPaymentProblem(paid, 0), "Anexe ao menos um comprovante para salvar.");
    EXPECT_EQ(registerPaymentProblem(paid, 1), std::nullopt);

    RegisterPaymentDraft partial = rulesDraft(10000);
    partial.splits = { { rulesSplit("pix", std::nullopt, "ba1"), 6000 } };
    // Asking to reconcile the balance makes instalments compulsory. They must add up to the
    // balance with interest, here 10000 - 6000 = 4000 with no interest, so a single one of 3000 is
    // refused with both sums in the message.
    partial.reconcileBalance = true;
    EXPECT_EQ(registerPaymentProblem(partial, 0), "Informe ao menos uma parcela para o saldo restante.");
    partial.balance = { { "pix", std::nullopt, 3000, QDate(2027, 1, 15) } };
    EXPECT_EQ(registerPaymentProblem(partial, 0),
        "As parcelas do saldo somam R$\u00a030,00 e o saldo com juros é R$\u00a040,00.");
}

// Rows with a zero amount, both splits and balance instalments, are left out of the body, and
// notes are trimmed. The 5 % interest is sent as its amount, 200 on the 4000 left, and the
// instalment of 4200 covers both.
TEST(PaymentRules, BodiesOfEachKindOfPayment)
{
    RegisterPaymentDraft partial = rulesDraft(10000);
    partial.splits = { { rulesSplit("pix", std::nullopt, "ba1"), 6000 }, { rulesSplit("dinheiro", std::nullopt), 0 } };
    partial.reconcileBalance = true;
    partial.interest = { true, "5" };
    partial.balance = { { "boleto", "ba1", 4200, QDate(2027, 1, 15) }, { "pix", std::nullopt, 0, std::nullopt } };
    partial.notes = "  combinado na recepção ";
    EXPECT_EQ(registerPaymentBody(partial, { "sf1" }).toJson(), rulesJson(R"({
        "paid_at": "2026-12-16",
        "splits": [{"amount_cents": 6000, "payment_method": "pix", "bank_account_id": "ba1"}],
        "notes": "combinado na recepção",
        "receipt_stored_file_ids": ["sf1"],
        "remainder": {"interest_cents": 200, "installments": [
            {"amount_cents": 4200, "due_date": "2027-01-15", "payment_method": "boleto", "bank_account_id": "ba1"}]}})"));
    EXPECT_EQ(registerPaymentNotice(partial, 1), "Pagamento registrado.");

    RegisterPaymentDraft courtesy = rulesDraft(10000);
    // This split holds 10000 and no account, yet the body's list is empty, because the full
    // discount leaves nothing to receive. Notes, receipts and remainder are absent keys, not nulls
    // or empty lists.
    courtesy.splits = { { rulesSplit("pix", std::nullopt), 10000 } };
    courtesy.discount = { true, "100" };
    EXPECT_EQ(registerPaymentBody(courtesy, {}).toJson(), rulesJson(R"({"paid_at": "2026-12-16", "splits": [],
        "discount": {"type": "percentage", "percentage": 100}})"));

    RegisterPaymentDraft zero = rulesDraft(0);
    EXPECT_EQ(registerPaymentBody(zero, {}).toJson(), rulesJson(R"({"paid_at": "2026-12-16", "splits": []})"));
    // The notice depends on what was done: with no money and no file the entry is just closed,
    // with a file alone the receipt is what is reported. In the partial case above a file was
    // attached too, but the payment takes precedence.
    EXPECT_EQ(registerPaymentNotice(zero, 0), "Baixa registrada.");
    EXPECT_EQ(registerPaymentNotice(zero, 1), "Comprovante anexado.");
    // The entry opened at zero and the value was given afterwards. The opening still says
    // startedZeroed, and the body then carries amount_cents so that the entry gets its value
    // together with the payment.
    zero.remainingCents = 15000;
    zero.splits = { { rulesSplit("pix", std::nullopt, "ba1"), 15000 } };
    EXPECT_EQ(registerPaymentBody(zero, {}).toJson().value("amount_cents"), 15000);
}

// The range runs from the same day two years back to tomorrow. With the second argument true the
// last day is 1095 days ahead, three times 365; 29 February 2028 lies in between, so it falls on
// 15 December and not on the 16th.
TEST(PaymentRules, PaymentDaysStayWithinTwoYearsAndTomorrow)
{
    const auto [first, last] = paymentDateLimits(QDate(2026, 12, 16));
    EXPECT_EQ(first, QDate(2024, 12, 16));
    EXPECT_EQ(last, QDate(2026, 12, 17));
    EXPECT_EQ(paymentDateLimits(QDate(2026, 12, 16), true).second, QDate(2029, 12, 15));
}

// Keeps the order of the text, which the ordering tests rely on. An element that is not an object
// becomes an empty one instead of being skipped.
JsonList rulesEntries(const char* text)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(text).array())
        list.append(value.toObject());
    return list;
}

// Reduces entries to their ids in list order, so that a failed comparison prints something
// readable.
QStringList rulesIds(const JsonList& entries)
{
    QStringList ids;
    for (const QJsonObject& entry : entries)
        ids.append(entry.value("id").toString());
    return ids;
}

// The input is deliberately out of order and its last five entries must drop out: an advance, an
// expense, a paid one, a cancelled one, and one still pending with nothing open. "done" comes
// first despite having the latest due day, because its appointment is completed.
TEST(PaymentRules, PatientChargesInPaymentOrder)
{
    const JsonList entries = rulesEntries(R"([
        {"id": "late", "amount_cents": 5000, "status": "pending", "due_date": "2025-11-01"},
        {"id": "done", "amount_cents": 8000, "status": "pending", "due_date": "2027-01-20",
         "appointment": {"status": "completed", "starts_at": "2027-01-20T13:00:00Z"}},
        {"id": "tomorrow", "amount_cents": 3000, "status": "pending", "due_date": "2026-12-17"},
        {"id": "b-tie", "amount_cents": 1000, "status": "partial", "paid_amount_cents": 400, "due_date": "2026-12-10"},
        {"id": "a-tie", "amount_cents": 1000, "status": "pending", "due_date": "2026-12-10"},
        {"id": "left", "amount_cents": 9000, "paid_amount_cents": 0, "remaining_amount_cents": 2500,
         "status": "partial", "due_date": "2026-12-12"},
        {"id": "advance", "amount_cents": 5000, "status": "pending", "is_advance_payment": true},
        {"id": "expense", "amount_cents": 5000, "status": "pending", "category": {"type": "expense"}},
        {"id": "paid", "amount_cents": 5000, "paid_amount_cents": 5000, "status": "paid"},
        {"id": "cancelled", "amount_cents": 5000, "status": "cancelled"},
        {"id": "nothing open", "amount_cents": 5000, "paid_amount_cents": 5000, "status": "pending"}])");
    const JsonList open = receivableEntriesInOrder(entries);
    // Carried out first; then by day; a tie by due day and then id, whatever order the service sent.
    EXPECT_EQ(rulesIds(open), QStringList({ "done", "late", "a-tie", "b-tie", "left", "tomorrow" }));
    // The remaining amount sent by the service wins over amount less paid, which would give 9000
    // here.
    EXPECT_EQ(patientOpenCents(open.at(4)), 2500);
    // "tomorrow" stays unchosen since it falls due after the opening, while "done" is chosen
    // despite its due day in January.
    const QSet<QString> chosen = initiallyChosenEntries(open, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    EXPECT_EQ(chosen, QSet<QString>({ "done", "late", "a-tie", "b-tie", "left" }));

    struct AllocationCase
    {
        const char* name;
        qint64 amount;
        QList<PatientAllocation> allocation;
    };
    // Money fills the chosen charges in list order, each up to what it still owes; "b-tie" takes
    // 600 because 400 of its 1000 is paid. With 13500, the first two use 13000 and "a-tie" gets
    // the last 500. With 20000, the 2900 left over goes nowhere: "tomorrow" is open but was not
    // chosen.
    const AllocationCase cases[] = {
        { "exactly the chosen total", 17100,
            { { "done", 8000 }, { "late", 5000 }, { "a-tie", 1000 }, { "b-tie", 600 }, { "left", 2500 } } },
        { "runs out on the third", 13500, { { "done", 8000 }, { "late", 5000 }, { "a-tie", 500 } } },
        { "beyond it", 20000,
            { { "done", 8000 }, { "late", 5000 }, { "a-tie", 1000 }, { "b-tie", 600 }, { "left", 2500 } } },
        { "nothing", 0, {} },
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allocateInOrder(open, chosen, c.amount), c.allocation);
    }
    // A receipt can be opened straight away when the money went to a single entry; with two there
    // is no one entry to name, so the result is empty.
    EXPECT_EQ(receiptEntryAfterReceive({ { "done", 100 } }), "done");
    EXPECT_EQ(receiptEntryAfterReceive({ { "done", 100 }, { "late", 1 } }), std::nullopt);
    EXPECT_EQ(allocateInOrder(open, {}, 5000), QList<PatientAllocation>());
}

// Opened at 10:00 on the clinic's clock (São Paulo, three hours behind UTC), whatever the computer's zone.
TEST(PaymentRules, ChargesDueBeforeTheOpeningStartChosen)
{
    // Set before any date is read, because a QDateTime built without a zone uses the machine's
    // local time, and the opening below is built that way.
    const tests::MachineTimeZone clinicZone("America/Sao_Paulo");
    // Due values with a time are compared to the minute: 12:00Z is 09:00 at the clinic, before the
    // opening, and 21:00Z is 18:00, after it. A bare day counts from its start, so today is
    // included. Without a readable due day a charge stays unchosen, but a completed appointment is
    // enough by itself, even with a due day next month.
    const JsonList open = rulesEntries(R"([
        {"id": "today", "due_date": "2026-12-16"},
        {"id": "this morning", "due_date": "2026-12-16T12:00:00Z"},
        {"id": "this evening", "due_date": "2026-12-16T21:00:00Z"},
        {"id": "tomorrow", "due_date": "2026-12-17"},
        {"id": "unreadable", "due_date": "fim do mês"},
        {"id": "no due day"},
        {"id": "carried out, due next month", "due_date": "2027-01-16",
         "appointment": {"status": "completed"}}])");
    EXPECT_EQ(initiallyChosenEntries(open, QDateTime(QDate(2026, 12, 16), QTime(10, 0))),
        QSet<QString>({ "today", "this morning", "carried out, due next month" }));
}

// A receipt counts as recorded by a paid amount even while the status says pending, or by the
// status in_review without an amount; expenses do not count. Undoing it also takes the permission
// to reverse plus one to read, and reading receivables is enough just for entries that have a
// patient.
TEST(PaymentRules, WhoMayUndoAReceipt)
{
    const QJsonObject received = rulesJson(R"({"amount_cents": 5000, "paid_amount_cents": 5000, "patient_id": 3})");
    EXPECT_TRUE(hasRecordedReceipt(rulesJson(R"({"status": "pending", "paid_amount_cents": 5000})")));
    EXPECT_TRUE(hasRecordedReceipt(rulesJson(R"({"status": "in_review"})")));
    EXPECT_FALSE(hasRecordedReceipt(rulesJson(R"({"status": "paid", "category": {"type": "expense"}})")));
    EXPECT_FALSE(hasRecordedReceipt(rulesJson(R"({"status": "pending"})")));
    const auto user = [](const char* permissions) {
        return std::optional(QJsonObject { { "permissions", QJsonDocument::fromJson(permissions).array() } });
    };
    EXPECT_TRUE(canReverseReceipt(user(R"(["financial.reverse_receipt", "financial.read"])"), received));
    EXPECT_TRUE(canReverseReceipt(user(R"(["financial.reverse_receipt", "financial.receivables.read"])"), received));
    QJsonObject withoutPatient = received;
    withoutPatient.remove("patient_id");
    EXPECT_FALSE(
        canReverseReceipt(user(R"(["financial.reverse_receipt", "financial.receivables.read"])"), withoutPatient));
    // The owner role grants nothing here by itself: without a permissions list the answer is no.
    EXPECT_FALSE(canReverseReceipt(std::optional(rulesJson(R"({"role": "owner"})")), received));
    // An entry without amount_cents cannot be reversed, even with the wider financial.read that
    // was enough above for a complete one.
    QJsonObject withoutAmount = received;
    withoutAmount.remove("amount_cents");
    EXPECT_FALSE(canReverseReceipt(user(R"(["financial.reverse_receipt", "financial.read"])"), withoutAmount));
    // Undoing sends the entry back to pending, with the reason trimmed.
    EXPECT_EQ(receiptReversalBody("  lançado no item errado "),
        rulesJson(R"({"status": "pending", "reversal_reason": "lançado no item errado"})"));
}

// Shares are rounded down and the last instalment takes what is left, so the sum stays exact:
// 10000 over 7 is six times 1428, which is 8568, and then 1432.
TEST(PaymentRules, ResplitPlans)
{
    const auto cents = [](const QList<ResplitRow>& rows) {
        QList<qint64> list;
        for (const ResplitRow& row : rows)
            list.append(row.cents);
        return list;
    };
    const QDate start(2027, 1, 31);
    EXPECT_EQ(cents(evenResplit(10000, 3, start)), QList<qint64>({ 3333, 3333, 3334 }));
    EXPECT_EQ(cents(evenResplit(10000, 7, start)), QList<qint64>({ 1428, 1428, 1428, 1428, 1428, 1428, 1432 }));
    // Each due day is counted from the start, not from the instalment before it. From 31 January
    // the second falls on 28 February, and the third is back on 31 March; stepping from February
    // would have stuck at the 28th.
    const QList<ResplitRow> monthly = evenResplit(10000, 4, start);
    EXPECT_EQ(monthly.at(1).dueDate, QDate(2027, 2, 28));
    EXPECT_EQ(monthly.at(2).dueDate, QDate(2027, 3, 31));
    EXPECT_EQ(monthly.at(3).dueDate, QDate(2027, 4, 30));
    EXPECT_TRUE(evenResplit(10000, 0, start).isEmpty());

    // p2 drops out along with the paid p1, since 100 of it has been received. The two untouched
    // instalments give 10000, and the current rows keep their own due days, including one already
    // past.
    const JsonList open = openSeriesEntries(rulesJson(R"({"entries": [
        {"id": "p1", "status": "paid", "amount_cents": 5000, "due_date": "2026-10-10"},
        {"id": "p2", "status": "partial", "amount_cents": 5000, "paid_amount_cents": 100, "due_date": "2026-11-10"},
        {"id": "p3", "status": "pending", "amount_cents": 5000, "due_date": "2026-12-10"},
        {"id": "p4", "status": "pending", "amount_cents": 5000, "due_date": "2027-01-10"}]})"));
    EXPECT_EQ(resplittableCents(open), 10000);
    EXPECT_EQ(currentResplitRows(open, QDate(2026, 12, 16)),
        QList<ResplitRow>({ { 5000, QDate(2026, 12, 10) }, { 5000, QDate(2027, 1, 10) } }));

    // Turns "no problem" into an empty string, so the "" expected further down means the plan is
    // accepted.
    const auto problem = [](const QList<ResplitRow>& rows, qint64 total, std::optional<QString> id) {
        const auto found = resplitProblem(rows, total, id);
        return found ? found->first : QString();
    };
    EXPECT_EQ(problem({}, 10000, "p3"), "Informe ao menos uma parcela.");
    // 5 cents over 10 instalments rounds down to 0 for the first nine, with all 5 in the last. The
    // sum matches, so it is the empty rows that are refused.
    EXPECT_EQ(problem(evenResplit(5, 10, start), 5, "p3"), "Toda parcela precisa de um valor.");
    EXPECT_EQ(problem({ { 4999, start }, { 5000, start } }, 10000, "p3"),
        "As parcelas somam R$\u00a099,99 e o aberto reparcelável é R$\u00a0100,00.");
    // The rows add up correctly here; the refusal comes from having no entry id to resplit from.
    EXPECT_EQ(problem(evenResplit(10000, 2, start), 10000, std::nullopt),
        "Nada para reparcelar: todas as parcelas têm pagamento registrado.");
    EXPECT_EQ(problem(evenResplit(10000, 2, start), 10000, "p3"), "");
    EXPECT_EQ(resplitBody({ { 5000, QDate(2027, 2, 28) } }),
        QJsonDocument::fromJson(R"([{"amount_cents": 5000, "due_date": "2027-02-28"}])").array());
}

// One cent paid is enough, and the patient's id may be a number or a string. Without a patient the
// amount paid does not matter.
TEST(PaymentRules, AReceiptNeedsAPatientAndSomethingPaid)
{
    EXPECT_FALSE(canPrintPatientReceipt(rulesJson(R"({"patient_id": 3, "paid_amount_cents": 0})")));
    EXPECT_TRUE(canPrintPatientReceipt(rulesJson(R"({"patient_id": 3, "paid_amount_cents": 1})")));
    EXPECT_TRUE(canPrintPatientReceipt(rulesJson(R"({"patient_id": "3", "paid_amount_cents": 1500.0})")));
    EXPECT_FALSE(canPrintPatientReceipt(rulesJson(R"({"paid_amount_cents": 1500})")));
}

} // namespace

// A long list is read in runs on several threads: the machine chip still lists the machines by their first
// appearance in the whole list, named as their first receivable names them, and the header's total is every
// pending net amount.
TEST(PaymentRules, ALongReceivablesListKeepsItsMachinesInOrderAndItsPendingTotal)
{
    JsonList receivables;
    qint64 pendingNet = 0;
    for (int i = 0; i < 4500; ++i) {
        // Machine 0 fills the first 2600 rows, then alternates with machine 2 up to row 3899, and
        // machine 1 takes the rest. The first appearances are thus far apart and not in the order
        // of the ids, so a result sorted by id or joined in the wrong order would show.
        const int machine = i < 2600 ? 0 : i < 3900 ? (i % 2 ? 2 : 0) : 1;
        const QString id = QStringLiteral("m%1").arg(machine);
        QJsonObject receivable { { "id", QStringLiteral("r%1").arg(i) }, { "net_cents", 1000 + i },
            { "status", i % 3 ? "pending" : "received" } };
        // Odd rows carry the machine as an object with a name, even rows just its id. Machines 0
        // and 1 first appear on even rows, 0 and 3900, and so have no name there; machine 2 first
        // appears on row 2601, with one.
        if (i % 2)
            receivable.insert(
                "card_machine", QJsonObject { { "id", id }, { "name", QStringLiteral("Máquina %1").arg(id) } });
        else
            receivable.insert("card_machine_id", id);
        receivables.append(receivable);
        pendingNet += i % 3 ? 1000 + i : 0;
    }
    // Replaces the machine of the very last row, so a machine seen a single time at the end must
    // still be found. Its amount and status stay as they were, which keeps pendingNet valid.
    receivables[4499].insert("card_machine", QJsonObject { { "id", "m3" }, { "name", "Última" } });
    // m0 and m1 keep the dash although later rows do name them: the first row that mentions a
    // machine settles its name.
    const QList<std::pair<QString, QString>> expected { { "m0", "—" }, { "m2", "Máquina m2" }, { "m1", "—" },
        { "m3", "Última" } };
    EXPECT_EQ(receivableMachines(receivables), expected);
    EXPECT_EQ(pendingReceivablesNetCents(receivables), pendingNet);
}
