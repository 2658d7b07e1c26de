// What receiving money does beyond the entry itself: card sales held in review until the machine pays them
// out, with one receivable per instalment; a patient's credit balance spent on an entry; one amount a patient
// paid spread over the patient's charges, the rest kept as credit.

#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

#include <cmath>

namespace oravela::dev {

namespace {

// Credit rows are stored under the patient's own id, so a patient has at most one and every lookup
// here goes by patient id. Receivables are written by recordDemoCardSales and read back by
// cardReceivablesList, which makes the field names and status words a contract between the two.
const QString creditsKey = QStringLiteral("patient_credits");
const QString receivablesKey = QStringLiteral("card_receivables");

// The machine's rate in percent for a split, as the client works it out: the brand's debit or instalment
// rate, else the condition chosen by label.
double demoSplitRate(const QJsonObject& machine, const QJsonObject& split)
{
    // A matching brand settles the rate at once. Instalment rates are keyed by the count as text,
    // so a credit split in 3 reads "3", and a count the table lacks gives 0 without falling
    // through to the labels.
    const QString brand = split.value(u"card_brand").toString();
    const bool debit = split.value(u"payment_method").toString() == u"debit_card";
    for (const QJsonValue& value : machine.value(u"brands").toArray()) {
        const QJsonObject row = value.toObject();
        if (!brand.isEmpty() && row.value(u"name").toString() == brand)
            return debit ? row.value(u"debit_rate").toDouble()
                         : row.value(u"credit_rates")
                               .toObject()
                               .value(QString::number(split.value(u"installments").toInt(1)))
                               .toDouble();
    }
    // Reached only when the split names no brand or the machine doesn't list it.
    const QString label = split.value(u"card_rate_label").toString();
    for (const QJsonValue& value : machine.value(u"rates").toArray()) {
        if (value.toObject().value(u"label").toString() == label)
            return value.toObject().value(u"rate").toDouble();
    }
    // No match means a rate of 0, so the sale is booked without a fee and isn't refused.
    return 0;
}

// A patient without a credit row simply has 0; reading never creates the row.
qint64 demoCreditBalance(const DemoStore& store, const QString& patientId)
{
    const auto credit = store.find(creditsKey, patientId);
    return credit ? credit->value(u"balance_cents").toInteger() : 0;
}

FakeAnswer applyCredit(DemoStore& store, const RecordedRequest& request)
{
    const QString patientId = request.params.value(QStringLiteral("id"));
    qint64 balance = demoCreditBalance(store, patientId);
    const QJsonArray allocations = request.json().toObject().value(u"allocations").toArray();
    for (const QJsonValue& value : allocations) {
        const QJsonObject allocation = value.toObject();
        const QString entryId = demoIdOrEmpty(allocation.value(u"entry_id"));
        const qint64 cents = allocation.value(u"amount_cents").toInteger();
        const auto entry = store.find(financialEntriesKey, entryId);
        // The entry check must come first because the last test dereferences it. Each allocation
        // needs at least one cent and may exceed neither the credit still unspent nor what the
        // entry has open.
        if (!entry || cents < 1 || cents > balance || cents > demoEntryOpenCents(*entry))
            return DevContext::unprocessable(QStringLiteral("Crédito insuficiente para esta cobrança."));
        // The balance runs down through the loop: with 5000 in credit, allocations of 3000 and
        // 1500 leave 2000 and then 500, so a third one of 600 would be refused.
        balance -= cents;
        const qint64 paid = demoEntryPaidCents(*entry) + cents;
        // An entry of 10000 with 4000 already paid becomes "paid" when 6000 arrives and stays
        // "partial" with 5999.
        const bool whole = paid >= entry->value(u"amount_cents").toInteger();
        store.update(financialEntriesKey, entryId,
            { { "paid_amount_cents", paid },
                { "status", whole ? QStringLiteral("paid") : QStringLiteral("partial") } });
        store.create(QStringLiteral("financial_payments"),
            { { "entry_id", entry->value(u"id") }, { "paid_at", store.clock().todayText() }, { "amount_cents", cents },
                { "payment_method", QStringLiteral("patient_credit") } });
    }
    // An accepted allocation needs a positive balance, hence an existing row. The row can be
    // missing only when nothing was spent, and then there is nothing to write.
    if (store.find(creditsKey, patientId))
        store.update(creditsKey, patientId, { { "balance_cents", balance } });
    return FakeAnswer::json(QJsonObject { { "balance_cents", balance } });
}

// Books the allocated part of a patient's payment on each entry; the rest goes to the patient's credit.
FakeAnswer receivePatientPayment(DemoStore& store, const RecordedRequest& request)
{
    const QString patientId = request.params.value(QStringLiteral("id"));
    const QJsonObject body = request.json().toObject();
    const qint64 amount = body.value(u"amount_cents").toInteger();
    // A missing or non-numeric amount reads as 0 and is refused here too.
    if (amount < 1)
        return DevContext::unprocessable(QStringLiteral("Informe o valor recebido."));
    // What is not yet allocated. Receiving 10000 with allocations of 6000 and 2500 leaves 1500,
    // which becomes credit below.
    qint64 left = amount;
    for (const QJsonValue& value : body.value(u"allocations").toArray()) {
        const QJsonObject allocation = value.toObject();
        const QString entryId = demoIdOrEmpty(allocation.value(u"entry_id"));
        const auto entry = store.find(financialEntriesKey, entryId);
        const qint64 cents = allocation.value(u"amount_cents").toInteger();
        // The bound is the remainder and not the full amount, so the allocations together can
        // never exceed the money received.
        if (!entry || cents < 1 || cents > left || cents > demoEntryOpenCents(*entry))
            return DevContext::unprocessable(QStringLiteral("Alocação inválida."));
        left -= cents;
        const qint64 paid = demoEntryPaidCents(*entry) + cents;
        const bool whole = paid >= entry->value(u"amount_cents").toInteger();
        // The entry gets its payment date only once it is fully paid; a partial payment writes
        // null there, while the payment record below carries the date in both cases.
        store.update(financialEntriesKey, entryId,
            { { "paid_amount_cents", paid }, { "status", whole ? QStringLiteral("paid") : QStringLiteral("partial") },
                { "paid_at", whole ? QJsonValue(body.value(u"paid_at")) : QJsonValue() } });
        QJsonObject payment { { "entry_id", entry->value(u"id") }, { "paid_at", body.value(u"paid_at") },
            { "amount_cents", cents }, { "payment_method", body.value(u"payment_method") } };
        // Where the money went and the receptionist's note stay with each payment.
        for (const char* key : { "notes", "bank_account_id", "card_machine_id", "card_brand", "installments" }) {
            // Only fields the client sent are copied, so a payment without a card has no empty
            // card fields.
            if (body.contains(QLatin1String(key)))
                payment.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        store.create(QStringLiteral("financial_payments"), payment);
    }
    // A fully allocated payment leaves the credit row untouched.
    if (left > 0) {
        // The remainder is added to credit the patient already had. A first credit creates the row
        // with the patient id as its own id, which later lookups depend on.
        const qint64 balance = demoCreditBalance(store, patientId) + left;
        if (store.find(creditsKey, patientId))
            store.update(creditsKey, patientId, { { "balance_cents", balance } });
        else
            store.create(
                creditsKey, { { "id", patientId }, { "patient_id", patientId }, { "balance_cents", balance } });
    }
    // This is the credit added by this payment, not the patient's total balance.
    return FakeAnswer::json(QJsonObject { { "credit_cents", left } });
}

// "confirmed" answers what landed (received or anticipated); "all" everything; any other status itself.
FakeAnswer cardReceivablesList(const DemoStore& store, const RecordedRequest& request)
{
    const QString status = request.queryValue(QStringLiteral("status"));
    QJsonArray kept;
    for (const QJsonValue& value : store.all(receivablesKey)) {
        const QString own = value.toObject().value(u"status").toString();
        const bool landed = own == u"received" || own == u"anticipated";
        // No status at all works like "all". Asking for "received" matches that word alone and
        // leaves out the anticipated ones, unlike "confirmed".
        if (status.isEmpty() || status == u"all" || (status == u"confirmed" ? landed : own == status))
            kept.append(value);
    }
    return FakeAnswer::json(QJsonObject { { "card_receivables", kept } });
}

} // namespace

// Returns true when at least one split produced receivables, false when none was a card sale on a
// known machine.
bool recordDemoCardSales(DemoStore& store, const QJsonObject& entry, const QJsonArray& splits, const QString& paidAt)
{
    bool recorded = false;
    // Only the first ten characters count, so a timestamp works as well as a plain date.
    const QDate day = QDate::fromString(paidAt.left(10), Qt::ISODate);
    for (const QJsonValue& value : splits) {
        const QJsonObject split = value.toObject();
        const QString method = split.value(u"payment_method").toString();
        const auto machine
            = store.find(QStringLiteral("card_machines"), demoIdOrEmpty(split.value(u"card_machine_id")));
        // Cash and other methods, or an unknown machine, are passed over without stopping the
        // remaining splits.
        if (!machine || (method != u"credit_card" && method != u"debit_card"))
            continue;
        const qint64 gross = split.value(u"amount_cents").toInteger();
        const bool buyer = split.value(u"fee_payer").toString() == u"buyer";
        // When the buyer bears the fee, nothing is deducted. Otherwise it is rounded to the
        // nearest cent: 9990 at 3.49 percent is 348.651, booked as 349.
        const qint64 fee = buyer ? 0 : std::llround(double(gross) * demoSplitRate(*machine, split) / 100.0);
        // Debit is always one part. The floor of 1 keeps the divisions below from dividing by zero
        // when the client sends 0.
        const int count = method == u"credit_card" ? std::max(1, split.value(u"installments").toInt(1)) : 1;
        const bool anticipates = machine->value(u"anticipates").toBool();
        const int days = machine->value(u"settlement_days")
                             .toObject()
                             .value(method == u"debit_card" ? u"debit" : u"credit")
                             .toInt(30);
        // A gross of 10000 in 3 parts gives 3333, 3333 and 3334.
        for (int part = 0; part < count; ++part) {
            // Whole cents per instalment; the last one takes what division left over.
            const qint64 partGross = part + 1 < count ? gross / count : gross - (gross / count) * (count - 1);
            // The fee is split the same way, so the parts add up to the exact total: 350 in 3
            // gives 116, 116 and 118, and the nets 3217, 3217 and 3216 sum to 9650.
            const qint64 partFee = part + 1 < count ? fee / count : fee - (fee / count) * (count - 1);
            // An anticipating machine pays every part the day after the sale. Otherwise the first
            // part falls after the settlement days and the others follow by calendar month: sold
            // on 10 January with 30 days, they fall on 9 February, 9 March and 9 April.
            const QDate expected = anticipates ? day.addDays(1) : day.addDays(days).addMonths(part);
            // Each part starts as "pending" with no receipt date, so it stays out of the
            // "confirmed" list. Instalment number and count are stored under two pairs of names,
            // which must be kept equal.
            store.create(receivablesKey,
                { { "card_machine_id", machine->value(u"id") }, { "card_machine_name", machine->value(u"name") },
                    { "card_machine",
                        QJsonObject { { "id", machine->value(u"id") }, { "name", machine->value(u"name") } } },
                    { "patient_name", entry.value(u"patient_name") }, { "description", entry.value(u"description") },
                    { "sold_at", paidAt.left(10) }, { "installment_number", part + 1 }, { "installments_total", count },
                    { "entry_id", entry.value(u"id") }, { "installment", part + 1 }, { "installments", count },
                    { "gross_cents", partGross }, { "fee_cents", partFee }, { "net_cents", partGross - partFee },
                    { "expected_at", expected.toString(Qt::ISODate) }, { "received_at", QJsonValue() },
                    { "status", QStringLiteral("pending") } });
        }
        recorded = true;
    }
    return recorded;
}

void registerFinancialPaymentRoutes(DevContext& context)
{
    // The handlers capture the store by reference, so it has to outlive the registered routes.
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}/credit"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::json(
                QJsonObject { { "balance_cents", demoCreditBalance(store, r.params.value(QStringLiteral("id"))) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/credit/apply"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return applyCredit(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/financial/card-receivables"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return cardReceivablesList(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/receive-payment"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return receivePatientPayment(store, r); });
}

} // namespace oravela::dev
