// Patient charges made from a receivable: the charge, its fee estimate, saved cards, details, the automatic
// collection, reserved amounts, guarantees and the patient's public payment page. Saved cards keep only what a
// payment provider would give back (brand and last digits), never the number or the security code.
//
// `payment_account/demo_switches.json` makes things fail on purpose: `fail_charge_reads` (an entry's charges
// answer 500) and `fail_escrow_reads` (a guarantee answers 500).

#include "dev_context.h"
#include "financial_entries.h"
#include "payment_account_demo.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QUuid>

#include <algorithm>

namespace oravela::dev {

namespace {

// Collection names in the store. Every read and write of cards, charges and accounts below goes
// through these constants, so a changed value would point the code at another collection.
const QString chargeCardsKey = QStringLiteral("patient_saved_cards");
const QString chargesKey = QStringLiteral("patient_charges");
const QString chargeAccountsKey = QStringLiteral("patient_payment_accounts");

// The same path parameter stands for an entry, a card or a charge, depending on the route that
// calls this; the caller picks the matching collection.
QString chargeRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer chargeServiceFailure()
{
    return FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Erro interno do serviço de cobranças.") } }, 500);
}

// Scans the whole collection and keeps the records in store order. Both sides go through `idText`,
// because a route id arrives as text while the stored field may hold another JSON type. No match
// gives an empty array, not an error.
QJsonArray chargeRecordsWhere(
    const DemoStore& store, const QString& collection, QStringView field, const QJsonValue& value)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(field)) == DemoStore::idText(value))
            kept.append(record);
    }
    return kept;
}

// An empty object stands for both an unknown id and an account that is not connected, so callers
// only need to test `isEmpty()`.
QJsonObject connectedChargeAccount(const DemoStore& store, const QString& id)
{
    const auto account = store.find(chargeAccountsKey, id);
    return account && account->value(u"status").toString() == u"connected" ? *account : QJsonObject();
}

// A connected account marked as default wins wherever it stands in the list; otherwise the first
// connected one is taken. With A default but disconnected, and B and C connected, the result is
// B's id.
QString defaultChargeAccountId(const DemoStore& store)
{
    QString first;
    for (const QJsonValue& value : store.all(chargeAccountsKey)) {
        const QJsonObject account = value.toObject();
        if (account.value(u"status").toString() != u"connected")
            continue;
        if (account.value(u"is_default").toBool())
            return DemoStore::idText(account.value(u"id"));
        if (first.isEmpty())
            first = DemoStore::idText(account.value(u"id"));
    }
    // Still empty here when no account is connected.
    return first;
}

// The configuration the charge dialog and the settings read: the preferences and every account.
// An account under review is approved after a few reads of the configuration, as the provider would after
// its checks; the counters stay in the store.
QJsonObject readinessAfterRead(DemoStore& store, const QJsonObject& account)
{
    QJsonObject readiness = account.value(u"readiness").toObject();
    const qint64 approveAfter = readiness.value(u"approve_after_reads").toInteger(0);
    // Only a pending account with a positive threshold is counted. Anything else returns unchanged
    // and without a write, which includes an account approved below, since its new state is no
    // longer `pending`.
    if (readiness.value(u"state").toString() != u"pending" || approveAfter <= 0)
        return readiness;
    // With `approve_after_reads` at 3, the first two reads store 1 and 2 and stay pending; the
    // third reaches 3 and is already answered as approved.
    const qint64 reads = readiness.value(u"reads").toInteger(0) + 1;
    readiness.insert(QStringLiteral("reads"), reads);
    if (reads >= approveAfter) {
        // Builds a new object instead of editing the old one, so both counters disappear on
        // approval and only `documents` is carried over.
        readiness = { { "state", QStringLiteral("approved") }, { "label", QStringLiteral("Conta aprovada") },
            { "documents", readiness.value(u"documents") } };
    }
    // Written on every counted read, not just on approval; without it the next read would start
    // again from the old count. The caller's `account` is not touched, so it has to use the
    // returned value.
    store.update(chargeAccountsKey, DemoStore::idText(account.value(u"id")), { { "readiness", readiness } });
    return readiness;
}

// Although it serves a GET, this needs a writable store, because each call may advance the review
// of several accounts.
FakeAnswer paymentConfig(DemoStore& store)
{
    // The preferences are one record with the id 1. Without it the answer still holds the account
    // list.
    QJsonObject config
        = store.find(QStringLiteral("patient_payment_settings"), QStringLiteral("1")).value_or(QJsonObject());
    config.remove(QStringLiteral("id"));
    QJsonArray accounts;
    for (const QJsonValue& value : store.all(chargeAccountsKey)) {
        QJsonObject account = value.toObject();
        // An account without a readiness object is passed on as it is stored.
        if (account.value(u"readiness").isObject()) {
            QJsonObject readiness = readinessAfterRead(store, account);
            // The counters drive the simulated review and are hidden from the client. They are
            // removed from this copy only, after the store has been updated, so the count goes on.
            readiness.remove(QStringLiteral("approve_after_reads"));
            readiness.remove(QStringLiteral("reads"));
            account.insert(QStringLiteral("readiness"), readiness);
        }
        accounts.append(account);
    }
    config.insert(QStringLiteral("accounts"), accounts);
    return FakeAnswer::json(config);
}

// Pix costs R$ 0,99 and a boleto R$ 1,99; a card 2,99 % plus R$ 0,49 at once, 3,49 % in up to 6 and 3,99 % above.
// The second account's plan adds R$ 0,50 to every charge. The fee is passed to the patient when the clinic
// set it so.
FakeAnswer simulateCharge(const DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const qint64 amount = body.value(u"amount_cents").toInteger();
    const QString type = body.value(u"billing_type").toString();
    // A missing, zero or negative count becomes 1, which also keeps the division at the end from
    // dividing by zero.
    const qint64 installments = std::max<qint64>(1, body.value(u"installments").toInteger());
    // The Pix price is the starting value, so it also applies to a link or any type not matched
    // below. This estimate does not reject unknown types; `refusedCharge` does that when the
    // charge is made.
    qint64 fee = 99;
    if (type == u"boleto")
        fee = 199;
    if (type == u"credit_card") {
        // The limits are inclusive: 6 installments still cost 349 basis points, 7 cost 399.
        const qint64 basisPoints = installments == 1 ? 299 : (installments <= 6 ? 349 : 399);
        // Integer arithmetic in cents; adding 5000 before dividing by 10000 rounds to the nearest
        // cent. For 10000 cents at once: (2990000 + 5000) / 10000 = 299, plus 49 gives 348.
        fee = (amount * basisPoints + 5000) / 10000 + 49;
    }
    if (body.value(u"account_id").toString() == u"pa2")
        fee += 50;
    const auto settings = store.find(QStringLiteral("patient_payment_settings"), QStringLiteral("1"));
    // Without a settings record the fee is not passed on and the patient's value stays at the
    // plain amount.
    const bool passed = settings && settings->value(u"patient_pays_fee").toBool();
    const qint64 value = passed ? amount + fee : amount;
    // Half the divisor is added so that the installment is rounded to the nearest cent: 10000 over
    // 3 gives (10000 + 1) / 3 = 3333.
    return FakeAnswer::json(
        QJsonObject { { "billing_type", type }, { "installment_count", installments }, { "fee_cents", fee },
            { "net_value_cents", amount - fee }, { "value_cents", value }, { "platform_fee_cents", passed ? fee : 0 },
            { "installment_value_cents", (value + installments / 2) / installments } });
}

// Only the id varies between charges; the text around it is fixed and nothing is computed from it.
QString demoPixPayload(const QString& id)
{
    return QStringLiteral("00020126580014br.gov.bcb.pix0136demo-") + id + QStringLiteral("5204000053039865802BR");
}

QString demoBoletoLine(const QString& id)
{
    // Takes at most the last three characters of the id and pads them to four: id 7 gives 0007, id
    // 1234 gives 0234.
    return QStringLiteral("23793.38128 60000.000003 00000.00") + id.right(3).rightJustified(4, u'0')
        + QStringLiteral(" 1 84340000000000");
}

// A collection of a new boleto: a reminder in two days, the boleto issued again in five.
QJsonObject newDemoCollection(const DemoStore& store)
{
    const QDateTime now = store.clock().now();
    // Both steps count from the one `now` read above, so they are exactly three days apart.
    const auto at = [&now](int days) { return now.addDays(days).toString(Qt::ISODate); };
    const QJsonArray steps { QJsonObject { { "label", QStringLiteral("Lembrete por WhatsApp") },
                                 { "action", "reminder" }, { "at", at(2) }, { "status", "scheduled" } },
        QJsonObject { { "label", QStringLiteral("Reemissão do boleto") }, { "action", "retry" }, { "at", at(5) },
            { "status", "scheduled" } } };
    // `next` is a copy of the first step, not a reference to it. Code that changes `steps` has to
    // set `next` again, as `advanceCollection` does.
    return QJsonObject { { "active", true }, { "paused", false }, { "next", steps.first() }, { "steps", steps } };
}

// No value means the charge may go ahead. The checks run in order and the first failure is the
// answer: type, then account, then card.
std::optional<FakeAnswer> refusedCharge(const DemoStore& store, const QJsonObject& body, const QString& accountId)
{
    const QString type = body.value(u"billing_type").toString();
    if (type != u"pix" && type != u"boleto" && type != u"credit_card" && type != u"link")
        return DevContext::unprocessable(QStringLiteral("Forma de cobrança inválida."));
    if (connectedChargeAccount(store, accountId).isEmpty())
        return DevContext::unprocessable(QStringLiteral("A conta escolhida não está conectada."));
    // A saved card is optional; without one there is nothing further to check.
    if (!body.contains(u"payment_method_id"))
        return std::nullopt;
    const auto card = store.find(chargeCardsKey, body.value(u"payment_method_id").toString());
    if (!card)
        return DevContext::unprocessable(QStringLiteral("Cartão não encontrado."));
    // Cards are stored unauthorized, so a new one is refused here until the PATCH route on the
    // card has been called.
    if (!card->value(u"authorized").toBool())
        return DevContext::unprocessable(QStringLiteral("O paciente ainda não autorizou cobranças neste cartão."));
    return std::nullopt;
}

// Works in two writes: the charge is created first to obtain its id, then updated with the fields
// built from that id. The answer holds the record after the second write.
FakeAnswer chargeEntry(DemoStore& store, const RecordedRequest& request)
{
    const auto entry = store.find(financialEntriesKey, chargeRouteId(request));
    if (!entry)
        return DevContext::notFound();
    const QJsonObject body = request.json().toObject();
    // The default is used only when the body has no `account_id` at all. An account that is named
    // but not connected is refused, not replaced.
    const QString accountId
        = body.contains(u"account_id") ? body.value(u"account_id").toString() : defaultChargeAccountId(store);
    // Must come before `create`, so that a refused request leaves no charge behind.
    if (const auto refusal = refusedCharge(store, body, accountId))
        return *refusal;
    const QString type = body.value(u"billing_type").toString();
    const bool savedCard = body.contains(u"payment_method_id");
    // Reserving an amount needs a card to hold it on, so `authorize_only` is ignored without a
    // saved card.
    const bool reserve = savedCard && body.value(u"authorize_only").toBool();
    // The amount is taken from the entry through `demoEntryOpenCents`, not from the request. A
    // saved card is confirmed at once, while a reserved amount stays pending until the capture
    // route confirms it. The collection starts inactive, with the same fields a boleto's has, so
    // readers find one shape.
    QJsonObject charge { { "entry_id", entry->value(u"id") }, { "patient_id", entry->value(u"patient_id") },
        { "account_id", accountId }, { "billing_type", type }, { "amount_cents", demoEntryOpenCents(*entry) },
        { "installment_count", std::max(1, body.value(u"installments").toInt(1)) },
        { "status", savedCard && !reserve ? QStringLiteral("confirmed") : QStringLiteral("pending") },
        { "provider", QStringLiteral("asaas") }, { "authorize_only", reserve },
        { "created_at", store.clock().nowText() },
        { "dunning",
            QJsonObject {
                { "active", false }, { "paused", false }, { "next", QJsonValue() }, { "steps", QJsonArray() } } },
        { "dunning_logs", QJsonArray() } };
    if (savedCard)
        charge.insert("payment_method_id", body.value(u"payment_method_id"));
    charge = store.create(chargesKey, charge);
    const QString id = DemoStore::idText(charge.value(u"id"));
    QJsonObject filled { { "provider_charge_id", QString(u"pay_demo_" + id) } };
    // A charge on a saved card needs no page for the patient to pay on, so it gets no address.
    if (!savedCard)
        filled.insert("hosted_url", QString(u"https://pagar.exemplo/" + id));
    if (type == u"pix")
        filled.insert("pix_payload", demoPixPayload(id));
    if (type == u"boleto") {
        filled.insert("boleto_line", demoBoletoLine(id));
        // Replaces the inactive collection set at creation; the other types keep that one.
        filled.insert("dunning", newDemoCollection(store));
    }
    if (type == u"link") {
        // The token is a random UUID and not derived from the charge id, so the id does not reveal
        // it.
        filled.insert("public_token", QUuid::createUuid().toString(QUuid::WithoutBraces));
        filled.insert("methods", QJsonArray { "pix", "credit_card", "boleto" });
    }
    // `update` gives an optional, dereferenced without a test on the strength of the record having
    // just been created under this id.
    return FakeAnswer::json(QJsonObject { { "charge", *store.update(chargesKey, id, filled) } });
}

// Shared last step of pausing, advancing, capturing and refunding. An unknown charge becomes a 404
// here through the empty result of `update`, so capture needs no lookup of its own. Callers
// changing something nested pass the whole edited object.
FakeAnswer changeCharge(
    DemoStore& store, const RecordedRequest& request, const QJsonObject& changes, const QString& message)
{
    const auto charge = store.update(chargesKey, chargeRouteId(request), changes);
    return charge ? FakeAnswer::json(QJsonObject { { "charge", *charge }, { "message", message } })
                  : DevContext::notFound();
}

// Runs the first planned step now: it is recorded as an attempt and the next one becomes the plan.
FakeAnswer advanceCollection(DemoStore& store, const RecordedRequest& request)
{
    const auto charge = store.find(chargesKey, chargeRouteId(request));
    if (!charge)
        return DevContext::notFound();
    QJsonObject dunning = charge->value(u"dunning").toObject();
    QJsonArray steps = dunning.value(u"steps").toArray();
    QJsonArray logs = charge->value(u"dunning_logs").toArray();
    // This message remains when no step is still scheduled; nothing is logged in that case.
    QString done = QStringLiteral("Nada mais a fazer nesta régua.");
    bool ran = false;
    // A default `QJsonValue` is null, which is what gets stored as the plan when no scheduled step
    // is left.
    QJsonValue next;
    // With reminder and retry both scheduled, the first call completes the reminder and makes the
    // retry `next`. The second call skips the reminder, completes the retry and leaves `next`
    // null.
    for (qsizetype index = 0; index < steps.size(); ++index) {
        QJsonObject step = steps.at(index).toObject();
        if (step.value(u"status").toString() != u"scheduled")
            continue;
        // The second scheduled step found is only noted as the plan; stopping here keeps one call
        // from running more than one step.
        if (ran) {
            next = step;
            break;
        }
        ran = true;
        step.insert("status", QStringLiteral("done"));
        // `step` is a copy, so the new status reaches the array only through this replacement. The
        // size does not change and the index stays valid.
        steps.replace(index, step);
        logs.append(QJsonObject { { "created_at", store.clock().nowText() }, { "action", step.value(u"action") },
            { "status", QStringLiteral("success") }, { "message", QStringLiteral("Antecipado pela clínica") } });
        done = step.value(u"label").toString(QStringLiteral("Recobrança")) + QStringLiteral(" feito agora.");
    }
    // `steps` and `next` are put back together so that the plan matches the list.
    dunning.insert("steps", steps);
    dunning.insert("next", next);
    return changeCharge(store, request, { { "dunning", dunning }, { "dunning_logs", logs } }, done);
}

FakeAnswer pauseCollection(DemoStore& store, const RecordedRequest& request)
{
    const auto charge = store.find(chargesKey, chargeRouteId(request));
    if (!charge)
        return DevContext::notFound();
    // A missing or non-boolean `paused` reads as false and therefore resumes the collection.
    const bool paused = request.json().toObject().value(u"paused").toBool();
    // The stored object is edited and written back whole, which keeps its steps and plan.
    QJsonObject dunning = charge->value(u"dunning").toObject();
    dunning.insert("paused", paused);
    return changeCharge(store, request, { { "dunning", dunning } },
        paused ? QStringLiteral("Cobrança automática pausada.") : QStringLiteral("Cobrança automática retomada."));
}

FakeAnswer chargeEscrow(const DemoStore& store, const RecordedRequest& request)
{
    // Tested before the lookup, so with the switch on even an unknown charge answers 500.
    if (paymentAccountSwitchOn(store, u"fail_escrow_reads"))
        return chargeServiceFailure();
    const auto charge = store.find(chargesKey, chargeRouteId(request));
    // A charge that exists but has no guarantee gets the same 404 as an unknown charge.
    if (!charge || !charge->value(u"escrow").isObject())
        return DevContext::notFound();
    return FakeAnswer::json(QJsonObject { { "escrow", charge->value(u"escrow") } });
}

FakeAnswer chargeDetails(const DemoStore& store, const RecordedRequest& request)
{
    const auto charge = store.find(chargesKey, chargeRouteId(request));
    if (!charge)
        return DevContext::notFound();
    // Details kept with the charge are answered as they are; the values below are only the
    // fallback.
    if (charge->value(u"details").isObject())
        return FakeAnswer::json(charge->value(u"details"));
    const qint64 amount = charge->value(u"amount_cents").toInteger();
    // The fallback takes 99 cents off whatever the type, so 10000 gives 9901. The due date counts
    // from the store's current day, not from the day the charge was created.
    return FakeAnswer::json(QJsonObject { { "value_cents", amount }, { "net_value_cents", amount - 99 },
        { "due_date", store.clock().today().addDays(3).toString(Qt::ISODate) } });
}

// The full number is used for the checks, the brand and the last four digits, and is not among the
// fields put into the stored card.
FakeAnswer storeChargeCard(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString number = body.value(u"number").toString();
    // `all_of` is true for empty text; the length test below is what rejects an empty number.
    const bool digitsOnly = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); });
    // Lengths 13 to 19 are accepted, both ends included. The message is also given under `number`,
    // so that a form can show it at that field.
    if (number.size() < 13 || number.size() > 19 || !digitsOnly)
        return DevContext::unprocessable(QStringLiteral("Número do cartão inválido."),
            QJsonObject { { "number", QJsonArray { QStringLiteral("Número do cartão inválido.") } } });
    QJsonValue patient = body.value(u"patient_id");
    // When the entry is found, its patient replaces the one in the body; otherwise the body's
    // `patient_id` is kept.
    if (const auto entry = store.find(financialEntriesKey, body.value(u"financial_entry_id").toString()))
        patient = entry->value(u"patient_id");
    // The brand comes from the first digit alone; anything but 4 or 5 gets the neutral word.
    const QString brand = number.startsWith(u'4') ? QStringLiteral("Visa")
        : number.startsWith(u'5')                 ? QStringLiteral("Mastercard")
                                                  : QStringLiteral("Cartão");
    // A number starting with 4 and ending in 1111 is stored with brand `VISA`, last digits `1111`
    // and label `Visa •••• 1111`. It starts unauthorized, which blocks charges on it until the
    // patient's consent is recorded.
    const QJsonObject card { { "patient_id", patient }, { "holder_name", body.value(u"holder_name") },
        { "brand", brand.toUpper() }, { "last4", number.right(4) },
        { "label", QString(brand + QStringLiteral(" •••• ") + number.right(4)) },
        { "expiry_month", body.value(u"expiry_month") }, { "expiry_year", body.value(u"expiry_year") },
        { "authorized", false },
        { "payment_account_id",
            body.contains(u"account_id") ? body.value(u"account_id").toString() : defaultChargeAccountId(store) } };
    return FakeAnswer::json(QJsonObject { { "card", store.create(chargeCardsKey, card) } }, 201);
}

void registerEntryChargeRoutes(DevContext& context)
{
    // The handlers capture this reference and run after this function has returned, so the store
    // must outlive them. The path strings are used only while registering and are not captured.
    DemoStore& store = context.store();
    const QString entries = QStringLiteral("/v1/financial/entries/{id}/");
    // Cards belong to a patient, not to an entry, so the entry is looked up first to learn whose
    // cards to list.
    context.onAuthed("GET", entries + "cards", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(financialEntriesKey, chargeRouteId(r));
        return entry ? FakeAnswer::json(QJsonObject {
                   { "cards", chargeRecordsWhere(store, chargeCardsKey, u"patient_id", entry->value(u"patient_id")) } })
                     : DevContext::notFound();
    });
    // The switch is read on each request, not once at registration. The entry itself is not looked
    // up, so an unknown id gives an empty list.
    context.onAuthed("GET", entries + "charges", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (paymentAccountSwitchOn(store, u"fail_charge_reads"))
            return chargeServiceFailure();
        return FakeAnswer::json(
            QJsonObject { { "charges", chargeRecordsWhere(store, chargesKey, u"entry_id", chargeRouteId(r)) } });
    });
    context.onAuthed("POST", entries + "charge",
        [&store](const RecordedRequest& r, const QJsonObject&) { return chargeEntry(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/config"),
        [&store](const RecordedRequest&, const QJsonObject&) { return paymentConfig(store); });
    context.onAuthed("POST", QStringLiteral("/v1/billing/patient-payments/simulate"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return simulateCharge(store, r); });
}

void registerSavedCardRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString cards = QStringLiteral("/v1/billing/patient-payments/cards");
    context.onAuthed("POST", cards,
        [&store](const RecordedRequest& request, const QJsonObject&) { return storeChargeCard(store, request); });
    // The request body is not read: the call itself marks the card as authorized, which is what
    // `refusedCharge` waits for.
    context.onAuthed("PATCH", cards + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto card = store.update(chargeCardsKey, chargeRouteId(r), { { "authorized", true } });
        return card ? FakeAnswer::json(QJsonObject { { "card", *card } }) : DevContext::notFound();
    });
    context.onAuthed("DELETE", cards + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove(chargeCardsKey, chargeRouteId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
}

void registerChargeActionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString charge = QStringLiteral("/v1/billing/patient-payments/charges/{id}");
    context.onAuthed(
        "GET", charge, [&store](const RecordedRequest& r, const QJsonObject&) { return chargeDetails(store, r); });
    context.onAuthed("POST", charge + "/dunning/pause",
        [&store](const RecordedRequest& r, const QJsonObject&) { return pauseCollection(store, r); });
    context.onAuthed("POST", charge + "/dunning/advance",
        [&store](const RecordedRequest& r, const QJsonObject&) { return advanceCollection(store, r); });
    // Completes what `chargeEntry` began with `authorize_only`: the pending charge becomes
    // confirmed and is no longer a reservation.
    context.onAuthed("POST", charge + "/capture", [&store](const RecordedRequest& r, const QJsonObject&) {
        return changeCharge(store, r, { { "status", QStringLiteral("confirmed") }, { "authorize_only", false } },
            QStringLiteral("Valor capturado no cartão."));
    });
    context.onAuthed("GET", charge + "/escrow",
        [&store](const RecordedRequest& r, const QJsonObject&) { return chargeEscrow(store, r); });
    context.onAuthed("POST", charge + "/escrow/release", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject released { { "status_label", QStringLiteral("Garantia liberada") }, { "releasable", false } };
        const auto changed = store.update(chargesKey, chargeRouteId(r), { { "escrow", released } });
        return changed ? FakeAnswer::json(QJsonObject {
                   { "escrow", released }, { "message", QStringLiteral("Garantia liberada para saque.") } })
                       : DevContext::notFound();
    });
    context.onAuthed("POST", charge + "/refund", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Read first because the charge's own amount is the default for the refund.
        const auto found = store.find(chargesKey, chargeRouteId(r));
        if (!found)
            return DevContext::notFound();
        // Without a usable `amount_cents` in the body the whole charge is refunded: a charge of
        // 10000 gives 10000, while a body with 2500 gives 2500.
        const qint64 amount
            = r.json().toObject().value(u"amount_cents").toInteger(found->value(u"amount_cents").toInteger());
        QJsonObject refund { { "status", QStringLiteral("cancelled") }, { "refunded_cents", amount } };
        // The reason given goes with the refund.
        if (const QString reason = r.json().toObject().value(u"description").toString().trimmed(); !reason.isEmpty())
            refund.insert("refund_description", reason);
        return changeCharge(store, r, refund, QStringLiteral("Estorno solicitado."));
    });
}

} // namespace

// The helpers above are local to this source file, so this call is what makes their routes
// reachable.
void registerPatientChargeRoutes(DevContext& context)
{
    registerEntryChargeRoutes(context);
    registerSavedCardRoutes(context);
    registerChargeActionRoutes(context);
    registerPublicChargeRoutes(context);
}

} // namespace oravela::dev
