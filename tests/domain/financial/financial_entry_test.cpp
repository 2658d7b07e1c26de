// The financial entry record as every money screen reads it: status labels with the one overdue rule on
// the clinic's day, badge tones, the status filters the service takes, undated and courtesy entries,
// money and payment texts, and the one body a payment registration sends.

#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/financial_entry_fields.h"
#include "domain/financial/register_payment_body.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks how raw financial JSON becomes labels, amounts, days and texts, and how a payment
// registration is turned back into JSON. Entries are written as JSON text and parsed here. Several
// tests read the same entry twice, through the free functions and through
// readFinancialEntryFields, and expect both to agree. The day used for overdue entries is passed
// in, so results do not depend on when the tests run.
QJsonObject entryOf(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// The cases below place due dates on this day, one before and one after it, which pins the border:
// due today is not yet overdue.
const QDate entryToday(2026, 12, 16);

} // namespace

TEST(FinancialEntryStatus, LabelsFollowTheStatusThenTheDueDayOnTheClinicsDay)
{
    // A status such as paid, partial or cancelled decides the label alone, however old the due
    // date. Pending, missing, empty and unknown statuses are decided by the due date instead. With
    // no due date the label is "Pendente"; a due date that is there but unreadable gives "Em
    // aberto", never "Vencido".
    const struct
    {
        const char* entry;
        const char* label;
    } cases[] = {
        { "{}", "Pendente" },
        { R"({"status": "pending"})", "Pendente" },
        { R"({"status": "pending", "due_date": null})", "Pendente" },
        { R"({"due_date": "2026-12-16"})", "Em aberto" },
        { R"({"due_date": "2026-12-15"})", "Vencido" },
        { R"({"due_date": "2026-12-17"})", "Em aberto" },
        // A day written as a midnight instant is still that day, whatever the zone.
        { R"({"due_date": "2026-12-15T00:00:00Z"})", "Vencido" },
        { R"({"due_date": "2026-12-16T00:00:00Z"})", "Em aberto" },
        { R"({"due_date": "31/12/2026"})", "Em aberto" },
        { R"({"due_date": ""})", "Em aberto" },
        { R"({"status": "partial", "due_date": "2020-01-01"})", "Pago parcialmente" },
        { R"({"status": "paid", "due_date": "2020-01-01"})", "Pago" },
        { R"({"status": "in_review"})", "Em análise" },
        { R"({"status": "cancelled", "due_date": "2020-01-01"})", "Cancelado" },
        { R"({"status": "weird", "due_date": "2020-01-01"})", "Vencido" },
        { R"({"status": "", "due_date": "2030-01-01"})", "Em aberto" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.entry);
        const QJsonObject entry = entryOf(row.entry);
        EXPECT_EQ(effectiveStatusLabel(entry, entryToday), QString::fromUtf8(row.label));
        // Overdue must be true for exactly the rows labelled "Vencido", so the flag and the label
        // cannot drift apart.
        EXPECT_EQ(isEntryOverdue(entry, entryToday), QString::fromUtf8(row.label) == u"Vencido");
        EXPECT_EQ(readFinancialEntryFields(entry).statusLabel(entryToday), QString::fromUtf8(row.label));
    }
}

TEST(FinancialEntryStatus, TonesAndServiceFiltersOfEveryLabel)
{
    // "Em aberto" and "Pendente" look different but share the filter "open", so the filter cannot
    // be turned back into a label. "Parcial" is not one of the labels and shows the fallback: gold
    // and no filter.
    const struct
    {
        const char* label;
        BadgeTone tone;
        std::optional<QString> filter;
    } cases[] = {
        { "Pago", BadgeTone::success, "paid" },
        { "Em análise", BadgeTone::sage, "in_review" },
        { "Pago parcialmente", BadgeTone::info, "partial" },
        { "Cancelado", BadgeTone::neutral, "cancelled" },
        { "Vencido", BadgeTone::danger, "overdue" },
        { "Em aberto", BadgeTone::info, "open" },
        { "Pendente", BadgeTone::gold, "open" },
        { "Parcial", BadgeTone::gold, std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(statusToneForLabel(QString::fromUtf8(row.label)), row.tone);
        EXPECT_EQ(scheduleColumnStatusToApi(QString::fromUtf8(row.label)), row.filter);
    }
    // No chosen label means no filter, the same result as for an unknown one.
    EXPECT_EQ(scheduleColumnStatusToApi(std::nullopt), std::nullopt);
    // The order is part of the check, so a label added or moved has to be changed here as well.
    EXPECT_EQ(financialStatusLabels(),
        QStringList({ "Em aberto", "Pendente", "Vencido", "Pago parcialmente", "Em análise", "Pago", "Cancelado" }));
}

TEST(FinancialEntryRecord, UndatedCourtesyAndAmounts)
{
    const struct
    {
        // Undated means still open and without a due date. A partial entry counts as open, a paid
        // one does not.
        const char* entry;
        bool undated;
        // A courtesy is a paid entry with an amount of zero, nothing paid and a discount above
        // zero. Missing one of these is enough to lose it, as the rows after the first courtesy
        // show.
        bool courtesy;
        // The service's own remaining amount wins when it is sent: 3000 for an entry of 10000.
        // Otherwise it is amount minus paid, with fractions cut off first, so 10000.9 and 2500
        // give 7500. Paying more than the amount gives a negative value: 0 minus 100 is -100.
        qint64 remaining;
        // True only when the category is an object whose type is the text "income". The bare text
        // "income" and a numeric type are not enough.
        bool income;
    } cases[] = {
        { R"({"status": "partial"})", true, false, 0, false },
        { R"({})", true, false, 0, false },
        { R"({"status": "paid"})", false, false, 0, false },
        { R"({"status": "pending", "due_date": "2026-01-01"})", false, false, 0, false },
        { R"({"status": "paid", "amount_cents": 0, "discount_cents": 15000})", false, true, 0, false },
        { R"({"status": "paid", "amount_cents": 0, "paid_amount_cents": 100, "discount_cents": 15000})", false, false,
            -100, false },
        { R"({"status": "paid", "amount_cents": 0, "discount_cents": 0})", false, false, 0, false },
        { R"({"status": "pending", "amount_cents": 0, "discount_cents": 15000})", true, false, 0, false },
        { R"({"amount_cents": 10000.9, "paid_amount_cents": 2500, "category": {"type": "income"}})", true, false, 7500,
            true },
        { R"({"amount_cents": 10000, "remaining_amount_cents": 3000, "category": {"name": "x"}})", true, false, 3000,
            false },
        { R"({"category": "income"})", true, false, 0, false },
        { R"({"category": {"type": 1}})", true, false, 0, false },
        // Amounts at the ends of the range: what is open is held there, never turned round.
        { R"({"amount_cents": 9223372036854775807, "paid_amount_cents": -5})", true, false, INT64_MAX, false },
        { R"({"amount_cents": -9223372036854775807, "paid_amount_cents": 9223372036854775807})", true, false, INT64_MIN,
            false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.entry);
        const QJsonObject entry = entryOf(row.entry);
        EXPECT_EQ(isUndatedOpenEntry(entry), row.undated);
        EXPECT_EQ(isCourtesySettlement(entry), row.courtesy);
        EXPECT_EQ(financialRemainingCents(entry), row.remaining);
        EXPECT_EQ(isIncomeEntry(entry), row.income);
        // The record read once must answer as the functions that read the JSON each time.
        const FinancialEntryFields fields = readFinancialEntryFields(entry);
        EXPECT_EQ(fields.isUndatedOpen(), row.undated);
        EXPECT_EQ(fields.income, row.income);
    }
}

TEST(FinancialEntryRecord, DueDaysReadAsTheSharedReaderReadsThem)
{
    // The day is taken as written and not moved to another zone: 23:30 at -03:00 is already the
    // 19th in UTC, yet it reads as the 18th. Surrounding spaces are ignored. Days that do not
    // exist, other formats and numbers give no day instead of a guess.
    const struct
    {
        QJsonValue due;
        std::optional<QDate> day;
    } cases[] = {
        { QJsonValue("2026-12-18"), QDate(2026, 12, 18) },
        { QJsonValue("2028-02-29"), QDate(2028, 2, 29) },
        { QJsonValue("2026-02-30"), std::nullopt },
        { QJsonValue("2026-13-01"), std::nullopt },
        { QJsonValue("0000-01-01"), std::nullopt },
        { QJsonValue("2026-1a-01"), std::nullopt },
        { QJsonValue(" 2026-12-18 "), QDate(2026, 12, 18) },
        { QJsonValue("2026-12-18T02:00:00Z"), QDate(2026, 12, 18) },
        { QJsonValue("2026-12-18T23:30:00-03:00"), QDate(2026, 12, 18) },
        { QJsonValue("18/12/2026"), std::nullopt },
        { QJsonValue(""), std::nullopt },
        { QJsonValue(20261218), std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.due.toVariant().toString().toStdString());
        EXPECT_EQ(financialDueDay(row.due), row.day);
        // Ties this reader to the shared one row by row, so a change to either that makes them
        // differ fails here.
        EXPECT_EQ(financialDueDay(row.due), parseServiceDate(row.due));
        EXPECT_EQ(financialDueDate(QJsonObject { { "due_date", row.due } }), row.day);
    }
}

TEST(FinancialEntryTexts, MethodsPaymentEventsMoneyAndDays)
{
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue("pix")), QStringLiteral("PIX"));
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue("asaas_balance")), QStringLiteral("Saldo Asaas"));
    // A method without a known label is shown as its own text. Empty text, a number and null give
    // no label at all.
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue("vale")), QStringLiteral("vale"));
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue("")), std::nullopt);
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue(3)), std::nullopt);
    EXPECT_EQ(paymentMethodLabelOf(QJsonValue()), std::nullopt);

    // A discount of a single cent is enough to name the event a discount, and the 5000 is then not
    // shown.
    EXPECT_EQ(financialPaymentEventLabel(entryOf(R"({"amount_cents": 5000, "discount_cents": 1})")),
        QStringLiteral("Desconto concedido"));
    EXPECT_EQ(financialPaymentEventLabel(entryOf(R"({"amount_cents": 5000})")), QStringLiteral("R$\u00a050,00"));

    // The space after the currency sign is a no-break space, so an expected text typed with an
    // ordinary one would not match. A missing amount reads as zero, and the minus goes before the
    // sign.
    EXPECT_EQ(formatFinancialCents(123456), QStringLiteral("R$\u00a01.234,56"));
    EXPECT_EQ(formatFinancialCents(std::nullopt), QStringLiteral("R$\u00a00,00"));
    EXPECT_EQ(formatFinancialCents(-500), QStringLiteral("-R$\u00a05,00"));
    EXPECT_EQ(financialDateText(QDate(2027, 1, 31)), QStringLiteral("31/01/2027"));
    EXPECT_EQ(financialShortDateText(QDate(2027, 1, 31)), QStringLiteral("31/01/27"));
}

TEST(RegisterPaymentBody, EveryPartIsSentOnlyWhenGiven)
{
    // A body with only a receipt sends only that key. Notes made of spaces count as not given.
    RegisterPaymentBody attach;
    attach.notes = QStringLiteral("   ");
    attach.receiptStoredFileIds = { "sf1" };
    EXPECT_EQ(attach.toJson(), entryOf(R"({"receipt_stored_file_ids": ["sf1"]})"));

    RegisterPaymentBody full;
    full.paidAt = QDate(2026, 12, 16);
    full.amountCents = 9000;
    // An unset bank account is left out of the JSON, but a rate label set to Null is sent as null.
    // The two must stay different, because one says nothing about the field and the other sends an
    // explicit null.
    PaymentSplitBody card { .amountCents = 6000,
        .paymentMethod = "credit_card",
        .bankAccountId = std::nullopt,
        .cardMachineId = "cm1",
        .cardBrand = "Visa",
        .cardRateLabel = QJsonValue::Null,
        .installments = 3,
        .feePayer = "buyer" };
    // None of the card fields is set, and none may appear in this part's JSON.
    PaymentSplitBody cash { .amountCents = 3000, .paymentMethod = "dinheiro", .bankAccountId = "ba1" };
    full.splits = QList<PaymentSplitBody> { card, cash };
    // Only the value that goes with the type is sent: the percentage here, the cents for the fixed
    // discount further down.
    full.discount = PaymentDiscountBody { .isPercentage = true, .percentage = 12.5 };
    // Notes are trimmed before sending, but the spaces between the words stay.
    full.notes = QStringLiteral("  recibo em mãos ");
    // The 150 is the interest on what remains, followed by its instalments. The second has no due
    // date and the first no bank account, and those keys are missing from the expected JSON.
    full.remainder = PaymentRemainderBody { 150,
        { { 2000, QDate(2027, 1, 31), "pix", std::nullopt }, { 1000, std::nullopt, "boleto", "ba2" } } };
    // Objects compare by key, so the order of the keys does not matter, while splits and
    // instalments must keep theirs.
    EXPECT_EQ(full.toJson(), entryOf(R"({
        "paid_at": "2026-12-16", "amount_cents": 9000,
        "splits": [
            {"amount_cents": 6000, "payment_method": "credit_card", "card_machine_id": "cm1", "card_brand": "Visa",
             "card_rate_label": null, "installments": 3, "fee_payer": "buyer"},
            {"amount_cents": 3000, "payment_method": "dinheiro", "bank_account_id": "ba1"}],
        "discount": {"type": "percentage", "percentage": 12.5},
        "notes": "recibo em mãos",
        "remainder": {"interest_cents": 150, "installments": [
            {"amount_cents": 2000, "due_date": "2027-01-31", "payment_method": "pix"},
            {"amount_cents": 1000, "payment_method": "boleto", "bank_account_id": "ba2"}]}})"));

    RegisterPaymentBody fixed;
    fixed.paidAt = QDate(2026, 12, 16);
    // A list that is given but empty is sent as an empty array, unlike the first body, where
    // splits was not set and the key is absent.
    fixed.splits = QList<PaymentSplitBody> {};
    fixed.discount = PaymentDiscountBody { .isPercentage = false, .valueCents = 2500 };
    EXPECT_EQ(fixed.toJson(),
        entryOf(R"({"paid_at": "2026-12-16", "splits": [], "discount": {"type": "fixed", "value_cents": 2500}})"));
}
