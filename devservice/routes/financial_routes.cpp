// The financial area: the entry list with its filters, payments, receipts and exports, the schedule's
// actions, card receivables, and the reports, which are computed from the entries so they agree with the
// list. The assistant answers with canned texts.

#include "demo_files.h"
#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

#include <cmath>

namespace oravela::dev {

namespace {

// Collection of recorded payments: registerPayment appends to it and paymentsOf reads it back by
// `entry_id`.
const QString paymentsKey = QStringLiteral("financial_payments");

// The routes that reach this name their path placeholder `{id}`; a route with another placeholder
// name would not find its value here.
QString financialId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// "Today" comes from the store's clock rather than the system's, so what counts as overdue follows
// the demo's date.
QString financialDemoToday(const DemoStore& store) { return store.clock().todayText(); }

// Filters of the list and the export; dates compare as "yyyy-MM-dd" texts. Besides the stored statuses the
// list takes "overdue" and "open".
bool entryMatches(const DemoStore& store, const QJsonObject& entry, const RecordedRequest& request)
{
    // An empty status means no filter. "overdue" and "open" are worked out from the entry by the
    // helpers, so they must be kept out of the plain comparison with the stored status further
    // down, which would match nothing for them.
    const QString status = request.queryValue(QStringLiteral("status"));
    if (status == u"overdue" && !isOverdueDemoEntry(entry, financialDemoToday(store)))
        return false;
    if (status == u"open" && !isOpenDemoEntry(entry))
        return false;
    // An entry without a stored status counts as "pending", so `status=pending` finds it too.
    if (!status.isEmpty() && status != u"overdue" && status != u"open"
        && entry.value(u"status").toString(QStringLiteral("pending")) != status)
        return false;
    const QString type = request.queryValue(QStringLiteral("type"));
    if (!type.isEmpty() && demoEntryType(store, entry) != type)
        return false;
    const QString patient = request.queryValue(QStringLiteral("patient_id"));
    if (!patient.isEmpty() && demoIdOrEmpty(entry.value(u"patient_id")) != patient)
        return false;
    const QString from = request.queryValue(QStringLiteral("due_from"));
    const QString to = request.queryValue(QStringLiteral("due_to"));
    // An entry without a due day gives an empty text, which sorts before any date: it drops out as
    // soon as `due_from` is given, but passes when only `due_to` is. Both bounds are inclusive.
    const QString due = demoEntryDueDay(entry);
    if ((!from.isEmpty() && due < from) || (!to.isEmpty() && due > to))
        return false;
    // "1" selects the deductible entries and any other non-empty value the rest; an entry without
    // the flag counts as not deductible.
    const QString deductible = request.queryValue(QStringLiteral("is_tax_deductible"));
    return deductible.isEmpty() || entry.value(u"is_tax_deductible").toBool() == (deductible == u"1");
}

// The filters run on the stored entry and only the kept ones are turned into the form the client
// sees. The list and the CSV export both go through here, so the same query gives the same entries
// in both.
QJsonArray entriesFor(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray kept;
    const QString today = financialDemoToday(store);
    for (const QJsonValue& entry : store.all(financialEntriesKey)) {
        if (entryMatches(store, entry.toObject(), request))
            kept.append(presentedDemoEntry(store, entry.toObject(), today));
    }
    return kept;
}

// The common answer of the calls that return one entry. `extra` adds fields beside it, as
// registerPayment does with the payment; a key named "entry" in it would be overwritten.
FakeAnswer entryAnswer(const DemoStore& store, const QJsonObject& entry, const QJsonObject& extra = {})
{
    QJsonObject answer = extra;
    answer.insert("entry", presentedDemoEntry(store, entry, financialDemoToday(store)));
    return FakeAnswer::json(answer);
}

// Ids are compared as text, because the one from the path is a string while the stored one is a
// JSON value.
QJsonArray paymentsOf(const DemoStore& store, const QString& entryId)
{
    QJsonArray payments;
    for (const QJsonValue& payment : store.all(paymentsKey)) {
        if (DemoStore::idText(payment.toObject().value(u"entry_id")) == entryId)
            payments.append(payment);
    }
    return payments;
}

// ---- Creating entries: one, an instalment plan or the first of a recurrence ------------------------------

// Keys that ask the service for something rather than describe the entry.
QJsonObject storedEntryFields(QJsonObject body)
{
    // What is removed here has to be read from the original body: createEntry takes the plan, the
    // count and the recurrence from there and not from the result of this function.
    for (const char* key :
        { "installment_plan", "installments", "recurrence", "recurrence_until_stopped", "recurrence_count" })
        body.remove(QLatin1String(key));
    // The rest resets the entry to unpaid, whatever the body said. moveRemainder relies on this
    // when it passes a whole stored entry: its id, status, paid amount and discount must not carry
    // over to the copy.
    body.remove("id");
    body.insert("status", QStringLiteral("pending"));
    body.insert("paid_amount_cents", 0);
    body.insert("discount_cents", 0);
    body.insert("created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return body;
}

// Gives the text of the first problem found, or nothing when the body can be stored. It runs
// before anything is created, so a refused body leaves no half-made series behind.
std::optional<QString> entryCreationProblem(const QJsonObject& body)
{
    if (body.value(u"description").toString().trimmed().isEmpty())
        return QStringLiteral("Informe a descrição do lançamento.");
    if (demoIdOrEmpty(body.value(u"category_id")).isEmpty())
        return QStringLiteral("Selecione uma categoria.");
    // Zero and a missing amount are accepted: such an entry has no value yet, and registerPayment
    // gives it one from the first payment.
    if (body.value(u"amount_cents").toInteger() < 0)
        return QStringLiteral("Informe um valor válido.");
    // Only explicit rows are checked here. A bare count of `installments` passes and is judged by
    // splitByCount.
    const QJsonArray plan = body.value(u"installment_plan").toArray();
    if (plan.isEmpty())
        return std::nullopt;
    // The rows must add up to the entry's amount to the cent: for 10000, rows of 3333, 3333 and
    // 3334 pass, while three of 3333 make 9999 and are refused. A single row is refused even when
    // its amount matches.
    qint64 sum = 0;
    for (const QJsonValue& row : plan) {
        const qint64 cents = row.toObject().value(u"amount_cents").toInteger();
        if (cents < 1 || row.toObject().value(u"due_date").toString().isEmpty())
            return QStringLiteral("Toda parcela precisa de valor e vencimento.");
        sum += cents;
    }
    if (plan.size() < 2 || sum != body.value(u"amount_cents").toInteger())
        return QStringLiteral("As parcelas precisam somar o valor total.");
    return std::nullopt;
}

// Needs a plan with at least one row, since the series takes its first due date from it;
// createEntry calls this only with a non-empty plan. It returns the first instalment, which
// becomes the entry of the answer.
QJsonObject createInstallmentPlan(DemoStore& store, const QJsonObject& base, const QJsonArray& plan)
{
    // The series is created before the entries because each of them carries its id; resplitEntry
    // later finds the instalments that belong together through that id.
    const QJsonObject series = store.create(QStringLiteral("installment_series"),
        { { "type", demoEntryType(store, base) }, { "description", base.value(u"description") },
            { "total_cents", base.value(u"amount_cents") }, { "installments", plan.size() }, { "paid_installments", 0 },
            { "first_due_date", plan.first().toObject().value(u"due_date") },
            { "supplier_name", base.value(u"supplier") } });
    QJsonObject first;
    for (int index = 0; index < plan.size(); ++index) {
        // Each instalment is a full copy of the base with its own amount, due date and number, so
        // category, patient and the other fields are repeated on every one. Numbers start at 1.
        QJsonObject entry = base;
        entry.insert("amount_cents", plan.at(index).toObject().value(u"amount_cents"));
        entry.insert("due_date", plan.at(index).toObject().value(u"due_date"));
        entry.insert("installment_number", index + 1);
        entry.insert("installment_count", plan.size());
        entry.insert("installment_series_id", series.value(u"id"));
        const QJsonObject created = store.create(financialEntriesKey, entry);
        if (index == 0)
            first = created;
    }
    return first;
}

// Stores the recurrence first, then one entry that points to it through `recurrence_id`. The later
// occurrences are not created here; the record only says how many there should be or that they go
// on until stopped.
QJsonObject createRecurrence(DemoStore& store, QJsonObject base, const QJsonObject& body)
{
    QJsonObject recurrence { { "type", demoEntryType(store, base) }, { "description", base.value(u"description") },
        { "amount_cents", base.value(u"amount_cents") }, { "frequency", body.value(u"recurrence") }, { "active", true },
        { "started_at", base.value(u"due_date") }, { "ended_at", QJsonValue::Null } };
    // The record gets either `until_stopped` or `occurrences`, not both. A missing, zero or
    // negative count becomes 1.
    if (body.value(u"recurrence_until_stopped").toBool())
        recurrence.insert("until_stopped", true);
    else
        recurrence.insert("occurrences", std::max(1, body.value(u"recurrence_count").toInt(1)));
    const QJsonObject created = store.create(QStringLiteral("financial_recurrences"), recurrence);
    base.insert("recurrence_id", created.value(u"id"));
    return store.create(financialEntriesKey, base);
}

// A count of instalments without the rows: the total in whole cents (the last takes what is left), one a
// month from the first due date, a shorter month on its last day.
QJsonArray splitByCount(const QJsonObject& body)
{
    const int count = body.value(u"installments").toInt();
    const qint64 total = body.value(u"amount_cents").toInteger();
    const QDate first = QDate::fromString(body.value(u"due_date").toString(), Qt::ISODate);
    QJsonArray plan;
    // An empty plan means "no instalments", not an error: createEntry then goes on to the
    // recurrence or the single entry. That happens for fewer than 2 or more than 120 parts, a
    // total that could not give each part one cent, or an unreadable first date.
    if (count < 2 || count > 120 || total < count || !first.isValid())
        return plan;
    // The division rounds down and the last part takes the difference, so the sum is exact: 10000
    // in 3 gives 3333, 3333 and 3334. Each date is counted from the first one and not from the one
    // before, so 2025-01-31 is followed by 2025-02-28 and then 2025-03-31.
    const qint64 each = total / count;
    for (int index = 0; index < count; ++index)
        plan.append(QJsonObject { { "amount_cents", index + 1 < count ? each : total - each * (count - 1) },
            { "due_date", first.addMonths(index).toString(Qt::ISODate) } });
    return plan;
}

FakeAnswer createEntry(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    // entry_demo_switches' `fail_create` refuses every new entry, to try what a refused save looks like.
    const auto switches = store.find(QStringLiteral("entry_demo_switches"), QStringLiteral("entries"));
    // Checked before the body is validated, so with the switch on even a faulty body gets this
    // message.
    if (switches && switches->value(u"fail_create").toBool())
        return DevContext::unprocessable(QStringLiteral("Lançamento recusado pela demonstração."));
    if (const std::optional<QString> problem = entryCreationProblem(body))
        return DevContext::unprocessable(*problem);
    // The base has already lost the keys that steer creation, which is why the lines below read
    // the plan and the recurrence from `body`.
    const QJsonObject base = storedEntryFields(body);
    // Explicit rows win over a bare count, which is split only when there are none.
    QJsonArray plan = body.value(u"installment_plan").toArray();
    if (plan.isEmpty())
        plan = splitByCount(body);
    // Instalments win over a recurrence: a body that asks for both gets the plan, and its
    // recurrence is ignored.
    if (!plan.isEmpty())
        return entryAnswer(store, createInstallmentPlan(store, base, plan));
    if (body.value(u"recurrence").isString())
        return entryAnswer(store, createRecurrence(store, base, body));
    return entryAnswer(store, store.create(financialEntriesKey, base));
}

// The status follows what was paid when the amount changes; a status sent on purpose (cancelling, undoing a
// payment) is kept.
FakeAnswer updateEntry(DemoStore& store, const RecordedRequest& request)
{
    const auto entry = store.find(financialEntriesKey, financialId(request));
    if (!entry)
        return DevContext::notFound();
    QJsonObject changes = request.json().toObject();
    // These are either computed for the client or changed only by registering and undoing
    // payments. A client that sends back the whole entry it received must not overwrite them.
    for (const char* key : { "id", "paid_amount_cents", "remaining_amount_cents", "category", "is_overdue" })
        changes.remove(QLatin1String(key));
    // Undoing a receipt opens the entry again; the reason stays on it.
    if (changes.value(u"status").toString() == u"pending" && changes.contains(u"reversal_reason")) {
        // Set after the removal above, which would otherwise drop it. The payments already
        // recorded stay in their collection; only the entry's own paid amount and date are
        // cleared.
        changes.insert("paid_amount_cents", 0);
        changes.insert("paid_at", QJsonValue());
    }
    // With 5000 already paid, a new amount of 10000 gives "partial" and one of 5000 gives "paid".
    // Nothing paid is tested first, so an entry changed to amount 0 without payments stays
    // "pending" instead of turning "paid". A cancelled entry keeps its status.
    if (!changes.contains(u"status") && changes.contains(u"amount_cents")
        && entry->value(u"status").toString() != u"cancelled") {
        const qint64 paid = demoEntryPaidCents(*entry);
        const qint64 amount = changes.value(u"amount_cents").toInteger();
        changes.insert("status",
            paid <= 0            ? QStringLiteral("pending")
                : paid >= amount ? QStringLiteral("paid")
                                 : QStringLiteral("partial"));
    }
    // The result can be dereferenced because the entry was found under the same id at the top.
    return entryAnswer(store, *store.update(financialEntriesKey, financialId(request), changes));
}

// ---- Registering a payment --------------------------------------------------------------------------

struct DemoPayment
{
    // The sum of the splits, without the discount.
    qint64 paidCents = 0;
    // What is forgiven; for the fixed and the percentage kind alike it is capped at the amount
    // still open.
    qint64 discountCents = 0;
    // Kept in the order sent: the recorded payment takes its method, brand and instalments from
    // the first one.
    QJsonArray splits;
};

// The splits of the body; a body of an older client carries one amount and its method instead.
std::optional<DemoPayment> demoPaymentOf(const QJsonObject& body, const QJsonObject& entry)
{
    // No result means a split below one cent. A body with neither splits nor an amount gives a
    // payment of zero instead, and registerPayment decides whether that is acceptable.
    DemoPayment payment;
    if (body.contains(u"splits")) {
        // The single amount becomes one split, so the rest of the code knows only splits. An entry
        // without value is skipped here: closing it with `amount_cents` 0 would otherwise make a
        // split of zero and be refused below.
        payment.splits = body.value(u"splits").toArray();
    } else if (body.contains(u"amount_cents") && entry.value(u"amount_cents").toInteger() > 0) {
        // The method may come as `payment_method` or as `method`; the first wins when it is a
        // text.
        payment.splits.append(QJsonObject { { "amount_cents", body.value(u"amount_cents") },
            { "payment_method", body.value(u"payment_method").toString(body.value(u"method").toString()) } });
    }
    for (const QJsonValue& split : std::as_const(payment.splits)) {
        const qint64 cents = split.toObject().value(u"amount_cents").toInteger();
        if (cents < 1)
            return std::nullopt;
        payment.paidCents += cents;
    }
    // A percentage is taken of what is still open, not of the original amount: 10% on an entry of
    // 30000 with 10000 paid is 2000. Without a discount, or with another type, it stays 0.
    const QJsonObject discount = body.value(u"discount").toObject();
    const qint64 open = demoEntryOpenCents(entry);
    if (discount.value(u"type").toString() == u"fixed")
        payment.discountCents = std::min(open, discount.value(u"value_cents").toInteger());
    else if (discount.value(u"type").toString() == u"percentage")
        payment.discountCents
            = std::min(open, qRound64(double(open) * discount.value(u"percentage").toDouble() / 100.0));
    return payment;
}

// What stays open after a partial payment moves to new instalments, with its interest; the entry then
// closes with what was paid.
void moveRemainder(DemoStore& store, const QJsonObject& entry, const QJsonObject& remainder)
{
    // The amounts are taken as sent, because they may include interest, and are not compared with
    // what was open.
    const QJsonArray installments = remainder.value(u"installments").toArray();
    int number = 0;
    for (const QJsonValue& value : installments) {
        const QJsonObject part = value.toObject();
        // A copy of the entry, reset to pending and unpaid, so category, patient and the like pass
        // to the balance. The description counts the parts: "Consulta" in two parts gives
        // "Consulta (saldo 1/2)" and "Consulta (saldo 2/2)".
        QJsonObject balance = storedEntryFields(entry);
        balance.insert("description",
            QStringLiteral("%1 (saldo %2/%3)")
                .arg(entry.value(u"description").toString())
                .arg(++number)
                .arg(installments.size()));
        balance.insert("amount_cents", part.value(u"amount_cents"));
        balance.insert("payment_method", part.value(u"payment_method"));
        balance.insert("due_date", part.value(u"due_date"));
        // A part that names no account keeps the one copied from the entry.
        if (part.contains(u"bank_account_id"))
            balance.insert("bank_account_id", part.value(u"bank_account_id"));
        // The receipts prove the payment of the original entry, so the balances start without
        // them.
        balance.remove("receipt_stored_file_ids");
        store.create(financialEntriesKey, balance);
    }
}

FakeAnswer registerPayment(DemoStore& store, const RecordedRequest& request)
{
    // Not const, because an entry without value is replaced by its updated form below.
    auto entry = store.find(financialEntriesKey, financialId(request));
    if (!entry)
        return DevContext::notFound();
    const QJsonObject body = request.json().toObject();
    const QJsonArray receipts = body.value(u"receipt_stored_file_ids").toArray();
    // An entry without value takes the paid amount as its own. This has to come before
    // demoPaymentOf, which ignores a single amount while the entry's value is 0, and before the
    // open amount is worked out.
    if (entry->value(u"amount_cents").toInteger() == 0 && body.value(u"amount_cents").toInteger() > 0)
        entry = store.update(
            financialEntriesKey, financialId(request), { { "amount_cents", body.value(u"amount_cents") } });
    const std::optional<DemoPayment> payment = demoPaymentOf(body, *entry);
    if (!payment)
        return DevContext::unprocessable(QStringLiteral("Informe o valor pago."));
    // Read before anything changes. For a settled entry the payment is still recorded and its
    // receipts attached, but amount, status and paid date stay as they are.
    const bool settled = !isOpenDemoEntry(*entry);
    // A settled entry, one without value or one paid up but still open may be closed without money.
    if (payment->paidCents == 0 && payment->discountCents == 0 && receipts.isEmpty() && demoEntryOpenCents(*entry) > 0)
        return DevContext::unprocessable(QStringLiteral("Informe o valor pago."));
    const QString paidAt = body.value(u"paid_at").toString(financialDemoToday(store));
    // The recorded payment has room for one method, brand and instalment count, taken from the
    // first split; the full list is stored beside them under `splits`. Without splits these fields
    // are empty.
    const QJsonObject firstSplit = payment->splits.isEmpty() ? QJsonObject() : payment->splits.first().toObject();
    const QJsonObject recorded = store.create(paymentsKey,
        { { "entry_id", entry->value(u"id") }, { "paid_at", paidAt }, { "amount_cents", payment->paidCents },
            { "discount_cents", payment->discountCents }, { "fee_cents", 0 },
            { "payment_method", firstSplit.value(u"payment_method") },
            { "card_brand", firstSplit.value(u"card_brand") }, { "installments", firstSplit.value(u"installments") },
            { "splits", payment->splits }, { "notes", body.value(u"notes") },
            { "receipt_stored_file_ids", receipts } });
    // New receipts are added after those the entry already has; the update replaces the whole
    // list, so it has to be built complete.
    QJsonArray kept = entry->value(u"receipt_stored_file_ids").toArray();
    for (const QJsonValue& receipt : receipts)
        kept.append(receipt);
    QJsonObject changes { { "receipt_stored_file_ids", kept } };
    if (!settled) {
        // The discount lowers the entry's amount instead of counting as paid. With 20000 due, 5000
        // paid before, 10000 now and 1000 off, `paid` is 15000 and `amount` 19000, which leaves
        // 4000 open and the status "partial".
        const qint64 paid = demoEntryPaidCents(*entry) + payment->paidCents;
        qint64 amount = entry->value(u"amount_cents").toInteger() - payment->discountCents;
        // A remainder is honoured only when something stays open. Its parts become entries of
        // their own and this entry shrinks to what was paid, so in the example above `amount`
        // drops from 19000 to 15000 and the entry counts as whole.
        if (body.value(u"remainder").isObject() && paid < amount) {
            moveRemainder(store, *entry, body.value(u"remainder").toObject());
            amount = paid;
        }
        const bool whole = paid >= amount;
        // A card sale stays in review until the machine pays it out.
        const bool onCard = recordDemoCardSales(store, *entry, payment->splits, paidAt);
        // The reduced amount is stored, so the next payment starts from it and must not subtract
        // the earlier discount again; `discount_cents` only keeps the running sum.
        changes.insert("paid_amount_cents", paid);
        changes.insert("amount_cents", amount);
        changes.insert("discount_cents", entry->value(u"discount_cents").toInteger() + payment->discountCents);
        // The order of the cases matters. A discount that covers everything leaves amount 0 and
        // paid 0, which is whole and therefore "paid", while a smaller discount without money
        // falls through to "pending". A card payment that leaves something open is "partial", not
        // "in_review".
        changes.insert("status",
            whole && onCard ? QStringLiteral("in_review")
                : whole     ? QStringLiteral("paid")
                : paid > 0  ? QStringLiteral("partial")
                            : QStringLiteral("pending"));
        // A part payment leaves the date null; it is set by the payment that closes the entry. The
        // date of each part stays on its recorded payment.
        changes.insert("paid_at", whole ? QJsonValue(paidAt) : QJsonValue());
    }
    return entryAnswer(
        store, *store.update(financialEntriesKey, financialId(request), changes), { { "payment", recorded } });
}

// New entries for the installments; the original one is cancelled.
FakeAnswer resplitEntry(DemoStore& store, const RecordedRequest& request)
{
    const auto original = store.find(financialEntriesKey, financialId(request));
    if (!original)
        return DevContext::notFound();
    QJsonArray created;
    int number = 0;
    const QJsonArray installments = request.json().toObject().value(u"installments").toArray();
    for (const QJsonValue& installment : installments) {
        // Each new entry starts as a copy of the original, is overlaid with the fields of the
        // instalment, and only then gets its description, paid amount and status, so the request
        // cannot set these three.
        QJsonObject entry = *original;
        entry.remove("id");
        // One object: begin and end of two temporaries would walk off the first.
        const QJsonObject fields = installment.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            entry.insert(it.key(), it.value());
        // Numbered from 1 after the original description: "Aparelho" in three parts starts with
        // "Aparelho (1/3)".
        entry.insert("description",
            QStringLiteral("%1 (%2/%3)")
                .arg(original->value(u"description").toString())
                .arg(++number)
                .arg(installments.size()));
        entry.insert("paid_amount_cents", 0);
        entry.insert("status", QStringLiteral("pending"));
        created.append(store.create(financialEntriesKey, entry));
    }
    // Done after the copies are made from `original`, which still holds the status it was read
    // with.
    store.update(financialEntriesKey, financialId(request), { { "status", "cancelled" } });
    // The new plan replaces every pending instalment of the series, not only the one named.
    const QString series = demoIdOrEmpty(original->value(u"installment_series_id"));
    // The new entries inherit the series id of the original and are pending, so they look just
    // like the instalments to be replaced. Without this list the loop below would cancel them too.
    QStringList createdIds;
    for (const QJsonValue& value : std::as_const(created))
        createdIds.append(DemoStore::idText(value.toObject().value(u"id")));
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        // Only "pending" instalments are cancelled; those paid or partly paid keep their place in
        // the series. An entry that belongs to no series has an empty id here, and without the
        // first test it would match every other entry without a series.
        if (!series.isEmpty() && demoIdOrEmpty(entry.value(u"installment_series_id")) == series
            && entry.value(u"status").toString() == u"pending"
            && !createdIds.contains(DemoStore::idText(entry.value(u"id"))))
            store.update(financialEntriesKey, DemoStore::idText(entry.value(u"id")), { { "status", "cancelled" } });
    }
    return FakeAnswer::json(QJsonObject { { "entries", created } });
}

// `collection` is where the records are stored and `key` the name of the list in the answer. Only
// the exact text "true" in `active_only` turns the filter on.
FakeAnswer listActive(const DemoStore& store, const QString& collection, const QString& key, const RecordedRequest& r)
{
    const bool activeOnly = r.queryValue(QStringLiteral("active_only")) == u"true";
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        // Either flag may mark a record inactive; one that says nothing is active.
        const QJsonObject fields = record.toObject();
        if (!activeOnly || (fields.value(u"active").toBool(true) && fields.value(u"is_active").toBool(true)))
            kept.append(record);
    }
    return FakeAnswer::json(QJsonObject { { key, kept } });
}

// ---- Reports ------------------------------------------------------------------------------------------

struct FinancialTotals
{
    // `income` and `expense` add up the full amounts of the entries, paid or not.
    qint64 income = 0;
    qint64 expense = 0;
    // `received` and `paid` add up only what was settled, for income and expenses respectively.
    qint64 received = 0;
    qint64 paid = 0;
    // The open part of overdue income; overdue expenses are not in it.
    qint64 overdue = 0;
};

// The basis of the dashboard, the income statement and the receipts report. The period goes by due
// day, not by payment day, with both ends included; an undated entry drops out once `from` is
// given. Cancelled entries are left out, so they count in none of these sums.
QJsonArray periodEntries(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray kept;
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    const QString today = financialDemoToday(store);
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"status").toString() == u"cancelled")
            continue;
        const QString due = demoEntryDueDay(entry);
        if ((!from.isEmpty() && due < from) || (!to.isEmpty() && due > to))
            continue;
        kept.append(presentedDemoEntry(store, entry, today));
    }
    return kept;
}

// The caller chooses the entries; nothing is filtered here, so a cancelled entry passed in would
// be counted.
FinancialTotals totalsOf(const DemoStore& store, const QJsonArray& entries)
{
    const QString today = financialDemoToday(store);
    FinancialTotals totals;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const qint64 amount = entry.value(u"amount_cents").toInteger();
        const qint64 settled = demoEntryPaidCents(entry);
        // The type picks which pair of sums the entry adds to; anything that is not "income" goes
        // to the expenses.
        const bool income = demoEntryType(store, entry) == u"income";
        (income ? totals.income : totals.expense) += amount;
        (income ? totals.received : totals.paid) += settled;
        if (income && isOverdueDemoEntry(entry, today))
            totals.overdue += demoEntryOpenCents(entry);
    }
    return totals;
}

// `balance_cents` compares money that moved and `result_cents` what was agreed. With income 30000
// of which 12000 was received, and expenses of 10000 all paid, the balance is 2000 and the result
// 20000.
QJsonObject totalsJson(const FinancialTotals& totals)
{
    return { { "income_cents", totals.income }, { "expense_cents", totals.expense },
        { "received_cents", totals.received }, { "paid_cents", totals.paid },
        { "balance_cents", totals.received - totals.paid }, { "overdue_cents", totals.overdue },
        { "result_cents", totals.income - totals.expense } };
}

// Sums of the amounts of one type per value of `field` (of the entry, or of its category with "category_name").
QJsonArray sumsBy(const DemoStore& store, const QJsonArray& entries, const QString& type, const QString& field)
{
    // A map keeps its keys sorted, so the rows come out by name and not by amount. A new key
    // starts at 0, and entries without the field are gathered under an empty name.
    QMap<QString, qint64> sums;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        if (demoEntryType(store, entry) != type)
            continue;
        const QString key
            = field == u"category_name" ? demoEntryCategoryName(store, entry) : entry.value(field).toString();
        sums[key] += entry.value(u"amount_cents").toInteger();
    }
    QJsonArray rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rows.append(QJsonObject { { "name", it.key() }, { "amount_cents", it.value() } });
    return rows;
}

// One block of the income statement: its total and its category rows with their share.
QJsonObject statementBlock(const QJsonArray& sums)
{
    // The total needs a pass of its own, because every share is computed from it.
    qint64 total = 0;
    for (const QJsonValue& row : sums)
        total += row.toObject().value(u"amount_cents").toInteger();
    QJsonArray rows;
    for (const QJsonValue& value : sums) {
        QJsonObject row = value.toObject();
        const qint64 cents = row.value(u"amount_cents").toInteger();
        // Rounded to one decimal: 5000 of 15000 gives 33.3. Each row is rounded alone, so three
        // such rows show 99.9 together. A total of 0 gives 0.0 rather than a division by zero.
        row.insert("percent", total == 0 ? 0.0 : std::round(double(cents) * 1000.0 / double(total)) / 10.0);
        rows.append(row);
    }
    return { { "total_cents", total }, { "categories", rows } };
}

// The income statement of the period in the service's shape: revenue, operating expenses (with their
// deductible part and classes), investments and the result.
QJsonObject incomeStatement(const DemoStore& store, const RecordedRequest& request)
{
    // Read once and passed to each part, so revenue, expenses and totals describe the same
    // entries.
    const QJsonArray entries = periodEntries(store, request);
    const QJsonObject revenue
        = statementBlock(sumsBy(store, entries, QStringLiteral("income"), QStringLiteral("category_name")));
    QJsonObject expenses
        = statementBlock(sumsBy(store, entries, QStringLiteral("expense"), QStringLiteral("category_name")));
    // These sums depend on flags of the single entries, which the category sums no longer carry,
    // so the expenses are walked once more.
    qint64 deductible = 0;
    qint64 fixed = 0;
    qint64 open = 0;
    int openCount = 0;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        if (demoEntryType(store, entry) != u"expense")
            continue;
        const qint64 cents = entry.value(u"amount_cents").toInteger();
        deductible += entry.value(u"is_tax_deductible").toBool() ? cents : 0;
        fixed += entry.value(u"classification").toString() == u"fixed" ? cents : 0;
        // Counts an expense with any open part, and adds only that part: 10000 with 4000 paid adds
        // 6000 and one to the count.
        if (demoEntryOpenCents(entry) > 0) {
            open += demoEntryOpenCents(entry);
            ++openCount;
        }
    }
    const qint64 expenseTotal = expenses.value(u"total_cents").toInteger();
    // The investments block below is always empty, so the operating figures are the same as those
    // of all expenses.
    expenses.insert("operating_total_cents", expenseTotal);
    expenses.insert("operating_categories", expenses.value(u"categories"));
    expenses.insert("operating_deductible_cents", deductible);
    expenses.insert("deductible_cents", deductible);
    // The non-deductible and variable parts are what is left of the total, so an expense without a
    // classification counts as variable. With 10000 in expenses and 6000 fixed, variable is 4000.
    expenses.insert("non_deductible_cents", expenseTotal - deductible);
    expenses.insert("by_classification",
        QJsonObject {
            { "fixed_cents", fixed }, { "variable_cents", expenseTotal - fixed }, { "investment_cents", 0 } });
    expenses.insert("open_cents", open);
    expenses.insert("open_count", openCount);
    const qint64 revenueTotal = revenue.value(u"total_cents").toInteger();
    // Negative when the expenses exceed the revenue. The margin has one decimal: 20000 in revenue
    // and 15000 in expenses give 5000 and 25.0. Without revenue it is 0.0, even when there is a
    // loss.
    const qint64 profit = revenueTotal - expenseTotal;
    return { { "period",
                 QJsonObject { { "from", request.queryValue(QStringLiteral("from")) },
                     { "to", request.queryValue(QStringLiteral("to")) } } },
        { "revenue", revenue }, { "expenses", expenses },
        { "investments", QJsonObject { { "total_cents", 0 }, { "categories", QJsonArray() } } },
        { "result",
            QJsonObject { { "gross_profit_cents", profit },
                { "gross_margin_percent",
                    revenueTotal == 0 ? 0.0 : std::round(double(profit) * 1000.0 / double(revenueTotal)) / 10.0 } } },
        { "totals", totalsJson(totalsOf(store, entries)) } };
}

// Open entries by scope: "overdue", "upcoming" (due within `days`), "undated", "fees" (attendance fees still
// open), or all of them.
bool inReceivableScope(const QJsonObject& entry, const QString& scope, const QString& today, const QString& limit)
{
    // The caller has already dropped what is not open, so only the scope is judged here. `today`
    // and `limit` must be "yyyy-MM-dd" texts, since they are compared as text with the due day.
    const QString due = demoEntryDueDay(entry);
    if (scope == u"overdue")
        return isOverdueDemoEntry(entry, today);
    // Due today counts as upcoming, and so does the last day of the window. The test for an empty
    // day makes the case of undated entries plain.
    if (scope == u"upcoming")
        return !due.isEmpty() && due >= today && due <= limit;
    if (scope == u"undated")
        return due.isEmpty();
    // Any open entry tied to an appointment counts, whatever its type or due day.
    if (scope == u"fees")
        return !demoIdOrEmpty(entry.value(u"appointment_id")).isEmpty();
    // An empty or unknown scope keeps every open entry.
    return true;
}

// Attendances that came without a value (`agenda_pendencies.json`): activities without a price and names
// that are no activity, with how many attendances each.
void addAgendaPendencies(const DemoStore& store, QJsonObject& summary)
{
    const auto pendencies = store.find(QStringLiteral("agenda_pendencies"), QStringLiteral("summary"));
    // Without the record the summary stays as it was, so the client gets no pendency keys at all
    // rather than empty lists.
    if (!pendencies)
        return;
    // Pairs each list with the name its total gets in the answer. The number is the sum of the
    // items' `count`, not the number of items: two items with 3 and 2 give 5.
    for (const auto& [list, count] : { std::pair { u"unpriced_procedures", "unpriced_count" },
             std::pair { u"unmatched_services", "unmatched_count" } }) {
        const QJsonArray items = pendencies->value(list).toArray();
        qint64 sum = 0;
        for (const QJsonValue& item : items)
            sum += item.toObject().value(u"count").toInteger();
        summary.insert(QString::fromUtf16(list), items);
        summary.insert(QLatin1String(count), sum);
    }
}

FakeAnswer receivables(const DemoStore& store, const RecordedRequest& request)
{
    const QString today = financialDemoToday(store);
    const QString scope = request.queryValue(QStringLiteral("scope"));
    const QString type = request.queryValue(QStringLiteral("type"));
    // A missing, unreadable, zero or negative `days` falls back to 30: with today at 2025-03-01
    // the window then ends on 2025-03-31, that day included.
    const int days = request.queryValue(QStringLiteral("days")).toInt();
    const QString limit = store.clock().today().addDays(days > 0 ? days : 30).toString(Qt::ISODate);
    QJsonArray kept;
    qint64 total = 0;
    int overdue = 0;
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        // Without a `type` the open expenses are listed along with the income.
        if (!isOpenDemoEntry(entry) || (!type.isEmpty() && demoEntryType(store, entry) != type)
            || !inReceivableScope(entry, scope, today, limit))
            continue;
        kept.append(presentedDemoEntry(store, entry, today));
        // Adds what is still open and not the full amount, so a partly paid entry counts only with
        // its rest.
        total += demoEntryOpenCents(entry);
        // Counted within the chosen scope only, so it is not the number of all overdue entries
        // unless the scope lets them all through.
        overdue += isOverdueDemoEntry(entry, today) ? 1 : 0;
    }
    QJsonObject summary { { "overdue_count", overdue }, { "total_cents", total } };
    if (scope == u"undated")
        addAgendaPendencies(store, summary);
    return FakeAnswer::json(QJsonObject {
        { "receivables", kept }, { "total_cents", total }, { "count", kept.size() }, { "summary", summary } });
}

void registerEntryRoutes(DevContext& context)
{
    // The handlers keep this reference after the function returns, so the store has to live as
    // long as the routes do.
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/financial/entries");
    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "entries", entriesFor(store, r) } });
    });
    context.onAuthed(
        "POST", base, [&store](const RecordedRequest& r, const QJsonObject&) { return createEntry(store, r); });
    context.onAuthed("GET", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(financialEntriesKey, financialId(r));
        return entry ? entryAnswer(store, *entry) : DevContext::notFound();
    });
    context.onAuthed("PUT", base + "/{id}",
        [&store](const RecordedRequest& r, const QJsonObject&) { return updateEntry(store, r); });
    // The entry is looked up first so that an unknown id answers "not found" instead of an empty
    // list of payments.
    context.onAuthed("GET", base + "/{id}/payments", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(financialEntriesKey, financialId(r));
        if (!entry)
            return DevContext::notFound();
        // Receipts joined to the entry itself, without a payment of their own, come beside the payments.
        return FakeAnswer::json(QJsonObject { { "payments", paymentsOf(store, financialId(r)) },
            { "receipts", entry->value(u"receipts").toArray() }, { "paid_amount_cents", demoEntryPaidCents(*entry) },
            { "amount_cents", entry->value(u"amount_cents") } });
    });
    context.onAuthed("POST", base + "/{id}/register-payment",
        [&store](const RecordedRequest& r, const QJsonObject&) { return registerPayment(store, r); });
    context.onAuthed("POST", base + "/{id}/resplit",
        [&store](const RecordedRequest& r, const QJsonObject&) { return resplitEntry(store, r); });
    context.onAuthed("GET", base + "/{id}/receipt-pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(financialEntriesKey, financialId(r));
        return entry ? pdfAnswer("Recibo - " + entry->value(u"description").toString()) : DevContext::notFound();
    });
    context.onAuthed("GET", base + "/export", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The PDF is made from a title alone, so the filters of the request have no effect on it;
        // only the CSV below follows them.
        if (r.queryValue(QStringLiteral("format")) == u"pdf")
            return pdfAnswer(QStringLiteral("Lançamentos financeiros"));
        QJsonArray rows;
        for (const QJsonValue& entry : entriesFor(store, r)) {
            QJsonObject row = entry.toObject();
            // The type is worked out through the store and written into the row, so the column is
            // filled even when the entry itself does not carry it.
            row.insert("type", demoEntryType(store, row));
            rows.append(row);
        }
        return csvAnswer(rows,
            { "id", "type", "description", "due_date", "amount_cents", "paid_amount_cents", "status", "patient_name" });
    });
}

void registerScheduleRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Ending only marks the recurrence; the entries already created from it are left as they are.
    context.onAuthed("POST", QStringLiteral("/v1/financial/recurrences/{id}/end"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto ended = store.update(QStringLiteral("financial_recurrences"), financialId(r),
                { { "active", false }, { "ended_at", store.clock().todayText() } });
            return ended ? FakeAnswer::json(QJsonObject { { "recurrence", *ended } }) : DevContext::notFound();
        });
    // Shared by the anticipation and the receipt of card receivables, which differ only in the
    // status. Ids that are not found are skipped without an error, and `updated` counts only those
    // that were changed.
    const auto settle = [&store](const RecordedRequest& r, const QString& status) {
        const QJsonObject body = r.json().toObject();
        QJsonArray updated;
        for (const QJsonValue& id : body.value(u"ids").toArray()) {
            if (const auto receivable = store.update(QStringLiteral("card_receivables"), DemoStore::idText(id),
                    { { "status", status }, { "received_at", body.value(u"received_at") } }))
                updated.append(*receivable);
        }
        return FakeAnswer::json(QJsonObject { { "receivables", updated }, { "updated", updated.size() } });
    };
    // `settle` is captured by copy because it is a local that is gone once this function returns;
    // the copy still refers to the same store.
    context.onAuthed("POST", QStringLiteral("/v1/financial/card-receivables/anticipate"),
        [settle, &store](const RecordedRequest& r, const QJsonObject&) {
            // What landed, and where, is kept with the anticipation: the receivables keep only their day.
            QJsonObject anticipation = r.json().toObject();
            // Set after the body is taken over, so a `created_at` from the client is replaced by
            // the time of the demo's clock.
            anticipation.insert("created_at", store.clock().nowText());
            store.create(QStringLiteral("card_anticipations"), anticipation);
            return settle(r, QStringLiteral("anticipated"));
        });
    context.onAuthed("POST", QStringLiteral("/v1/financial/card-receivables/receive"),
        [settle](const RecordedRequest& r, const QJsonObject&) { return settle(r, QStringLiteral("received")); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/financial/bank-accounts"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return listActive(store, QStringLiteral("bank_accounts"), QStringLiteral("bank_accounts"), r);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/financial/card-machines"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return listActive(store, QStringLiteral("card_machines"), QStringLiteral("card_machines"), r);
        });
    context.onAuthed("POST", QStringLiteral("/v1/financial/categories/seed-defaults"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            const QString key = QStringLiteral("financial_categories");
            // Fills only an empty collection, so a second call adds no duplicates and does not
            // touch categories made by the user. The answer lists whatever is there, seeded or
            // not.
            if (store.all(key).isEmpty()) {
                for (const auto& [name, type] :
                    { std::pair { u"Consultas", u"income" }, { u"Procedimentos", u"income" },
                        { u"Aluguel", u"expense" }, { u"Materiais e insumos", u"expense" } })
                    store.create(key,
                        { { "name", QString::fromUtf16(name) }, { "type", QString::fromUtf16(type) },
                            { "active", true } });
            }
            return FakeAnswer::json(QJsonObject { { "categories", store.all(key) } });
        });
}

// The period's paid receivables by the professional named on each: the summary, or one professional's file.
// A member whose `receipt_profile_missing` lists something cannot issue receipts yet; a payment without a
// patient is left out of the file.
FakeAnswer receitaSaudeAnswer(const DemoStore& store, const RecordedRequest& r)
{
    // Keyed by user id, so the professionals come out in that order. The receipts are kept in a
    // second map because only the CSV needs them.
    QMap<qint64, QJsonObject> professionals;
    QMap<qint64, QJsonArray> receipts;
    int without = 0;
    for (const QJsonValue& value : periodEntries(store, r)) {
        const QJsonObject entry = value.toObject();
        // Only entries fully "paid" count: a partial payment, or a card sale still in review, is
        // not in the report yet.
        if (demoEntryType(store, entry) != u"income" || entry.value(u"status").toString() != u"paid")
            continue;
        const qint64 provider = entry.value(u"provider_user_id").toInteger(0);
        // Income that names no professional cannot go on anyone's file; it is only counted, so the
        // client can show how many are missing.
        if (provider <= 0) {
            ++without;
            continue;
        }
        // The lookup inserts an empty object for a professional not seen before, and being empty
        // is what triggers the first fill. The changes below go through this reference straight
        // into the map.
        QJsonObject& professional = professionals[provider];
        if (professional.isEmpty()) {
            // An id without a member record still gets its row, with a null name and nothing
            // listed as missing.
            const auto member = store.find(QStringLiteral("members"), QString::number(provider));
            professional
                = { { "user_id", provider }, { "name", member ? member->value(u"display_name") : QJsonValue() },
                      { "missing", member ? member->value(u"receipt_profile_missing").toArray() : QJsonArray() },
                      { "skipped", QJsonArray() }, { "receipts", 0 }, { "total_cents", 0 } };
        }
        // The entry is noted as skipped before it reaches the sums, so it adds neither to
        // `receipts` nor to `total_cents`. The array has to be taken out, extended and put back,
        // because a value read from a JSON object is a copy.
        if (demoIdOrEmpty(entry.value(u"patient_id")).isEmpty()) {
            QJsonArray skipped = professional.value(u"skipped").toArray();
            skipped.append(QJsonObject { { "patient", entry.value(u"patient_name") } });
            professional.insert("skipped", skipped);
            continue;
        }
        receipts[provider].append(entry);
        professional.insert("receipts", professional.value(u"receipts").toInt() + 1);
        professional.insert("total_cents",
            professional.value(u"total_cents").toInteger() + entry.value(u"paid_amount_cents").toInteger());
    }
    // A missing or unreadable professional id becomes 0, which is no key here since only positive
    // ids are stored, so the file then has no rows.
    if (r.queryValue(QStringLiteral("format")) == u"csv")
        return csvAnswer(receipts.value(r.queryValue(QStringLiteral("provider_user_id")).toLongLong()),
            { "paid_at", "patient_name", "description", "amount_cents" });
    QJsonArray list;
    for (const QJsonObject& professional : professionals)
        list.append(professional);
    return FakeAnswer::json(
        QJsonObject { { "professionals", list }, { "without_professional", QJsonObject { { "count", without } } } });
}

// The x positions of a period: its days up to a month, else its months.
QStringList analyticsPointLabels(QDate from, QDate to)
{
    QStringList labels;
    // An unreadable or reversed period gives no positions, and the lines stretched over them
    // become empty as well.
    if (!from.isValid() || !to.isValid() || to < from)
        return labels;
    // The difference is one less than the number of days: 1 to 31 March is 30 and gives 31 daily
    // labels, while 1 March to 1 April is 31 and gives the two months "03/2025" and "04/2025".
    if (from.daysTo(to) < 31) {
        for (QDate day = from; day <= to; day = day.addDays(1))
            labels.append(day.toString(QStringLiteral("dd/MM")));
        return labels;
    }
    // Starts on the first of the month, so a period beginning on the 31st still steps through each
    // month once and includes the month it ends in. At most 120 labels are made.
    for (QDate month(from.year(), from.month(), 1); month <= to && labels.size() < 120; month = month.addMonths(1))
        labels.append(month.toString(QStringLiteral("MM/yyyy")));
    return labels;
}

// The demo's values of a line repeated over as many positions as the period has.
QJsonArray analyticsStretched(const QJsonArray& values, qsizetype count)
{
    QJsonArray stretched;
    // Starts over when the values run out: 1, 2, 3 over five positions gives 1, 2, 3, 1, 2. The
    // test for empty values also keeps the remainder from dividing by zero.
    for (qsizetype i = 0; i < count && !values.isEmpty(); ++i)
        stretched.append(values.at(i % values.size()));
    return stretched;
}

QJsonArray analyticsStretchedLines(const QJsonArray& lines, qsizetype count)
{
    // Lines may hold lines of their own under `children`, to any depth, so the function calls
    // itself for them. All must get the same count to stay in step with the labels. A key a line
    // lacks is not added.
    QJsonArray result;
    for (const QJsonValue& value : lines) {
        QJsonObject line = value.toObject();
        for (const char* key : { "values", "previous_values", "count_values" }) {
            if (line.contains(QLatin1String(key)))
                line.insert(QLatin1String(key), analyticsStretched(line.value(QLatin1String(key)).toArray(), count));
        }
        if (line.contains(u"children"))
            line.insert("children", analyticsStretchedLines(line.value(u"children").toArray(), count));
        result.append(line);
    }
    return result;
}

// Only the sections asked for, their lines over the days from `from` to `to`. The "analytics" record of
// analytics_demo_switches fails a request holding `fail_section` and answers one holding `delay_section`
// `delay_ms` late, to try the panel's error box and a late answer.
FakeAnswer analyticsAnswer(const DemoStore& store, const RecordedRequest& r)
{
    const QStringList asked = r.queryValue(QStringLiteral("sections")).split(u',', Qt::SkipEmptyParts);
    const std::optional<QJsonObject> switches
        = store.find(QStringLiteral("analytics_demo_switches"), QStringLiteral("analytics"));
    const QString failing = switches ? switches->value(u"fail_section").toString() : QString();
    const QString delayed = switches ? switches->value(u"delay_section").toString() : QString();
    // One failing section fails the whole request, including the other sections asked for with it.
    if (!failing.isEmpty() && asked.contains(failing))
        return FakeAnswer::json(QJsonObject { { "message", "Falha de demonstração." } }, 500);
    const QStringList labels
        = analyticsPointLabels(QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate),
            QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate));
    QJsonArray points;
    for (const QString& label : labels)
        points.append(QJsonObject { { "label", label } });
    QJsonObject reply;
    for (const QString& section : asked) {
        const std::optional<QJsonObject> record = store.find(QStringLiteral("analytics_sections"), section);
        // A section without a record is left out of the answer instead of causing an error.
        if (!record)
            continue;
        QJsonObject data = record->value(u"data").toObject();
        // Only sections with lines depend on the period; the others go out as stored. `points` and
        // the values get the same length, one value per label.
        if (data.contains(u"series")) {
            data.insert("points", points);
            data.insert("series", analyticsStretchedLines(data.value(u"series").toArray(), labels.size()));
        }
        reply.insert(section, data);
    }
    FakeAnswer answer = FakeAnswer::json(reply);
    // A non-empty `delayed` can only come from an existing switches record, so reading `switches`
    // here is sound. Without `delay_ms` the answer waits three seconds.
    if (!delayed.isEmpty() && asked.contains(delayed))
        answer.after(std::chrono::milliseconds(switches->value(u"delay_ms").toInt(3000)));
    return answer;
}

void registerReportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/financial/");
    // Revenue and expenses here mean money that moved, while the pending figures are what is still
    // missing: 30000 in income with 12000 received shows a revenue of 12000 and 18000 pending.
    context.onAuthed("GET", base + "dashboard", [&store](const RecordedRequest& r, const QJsonObject&) {
        const FinancialTotals totals = totalsOf(store, periodEntries(store, r));
        return FakeAnswer::json(QJsonObject { { "totals", totalsJson(totals) }, { "revenue_cents", totals.received },
            { "expenses_cents", totals.paid }, { "balance_cents", totals.received - totals.paid },
            { "pending_income_cents", totals.income - totals.received },
            { "pending_expense_cents", totals.expense - totals.paid } });
    });
    context.onAuthed("GET", base + "receivables",
        [&store](const RecordedRequest& r, const QJsonObject&) { return receivables(store, r); });
    context.onAuthed("GET", base + "dre",
        [&store](const RecordedRequest& r, const QJsonObject&) { return FakeAnswer::json(incomeStatement(store, r)); });
    context.onAuthed("GET", base + "analytics",
        [&store](const RecordedRequest& r, const QJsonObject&) { return analyticsAnswer(store, r); });
    // Only the period's label from the body reaches the PDF, as part of its title.
    context.onAuthed("POST", base + "analytics/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer(u"Resultado financeiro - " + r.json().toObject().value(u"period_label").toString());
    });
    context.onAuthed("GET", base + "receita-saude",
        [&store](const RecordedRequest& r, const QJsonObject&) { return receitaSaudeAnswer(store, r); });
}

void registerAssistantRoutes(DevContext& context)
{
    // Held by reference in the handler for scanned documents, so the clock must outlive the
    // routes.
    const DemoClock& clock = context.clock();
    const QString base = QStringLiteral("/v1/financial/ai/");
    context.onAuthed("GET", base + "insights", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "insights",
            "A receita dos últimos 30 dias subiu 8%. Há lançamentos vencidos de dois pacientes; vale cobrar." } });
    });
    context.onAuthed("GET", base + "forecast", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "forecast",
            "Para os próximos 30 dias, a previsão é de saldo positivo, com o aluguel e a folha já contados." } });
    });
    // The question is repeated in the reply, but nothing else depends on it.
    context.onAuthed("POST", base + "ask", [](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "reply",
            QStringLiteral("Sobre \"%1\": veja o DRE do período.")
                .arg(r.json().toObject().value(u"question").toString()) } });
    });
    // The uploaded document is not looked at. The due date is counted from the demo's today, so
    // the suggestion lies ten days ahead whatever that date is.
    context.onAuthed("POST", base + "scan-document", [&clock](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "extracted",
            QJsonObject { { "description", "Materiais — Dental Sul" }, { "amount_cents", 145000 },
                { "due_date", clock.today().addDays(10).toString(Qt::ISODate) } } } });
    });
}

} // namespace

// The one function here that is visible outside this unit; the route groups above are reached only
// through it. The area is loaded before any of its routes is registered.
void registerFinancialRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("financial"));
    registerEntryRoutes(context);
    registerScheduleRoutes(context);
    registerReportRoutes(context);
    registerAssistantRoutes(context);
    registerFinancialPaymentRoutes(context);
    registerRevenueRoutes(context);
}

} // namespace oravela::dev
