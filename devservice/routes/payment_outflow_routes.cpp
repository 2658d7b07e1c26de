// Money leaving the demo payment account and money coming in by Pix. Withdrawals, Pix payments and boleto
// payments leave only with the outflow confirmation code while `payment_account/outflow_confirmations.json`
// lists an e-mail or phone; the demo "sends" the code nowhere: it is the one written in data/README.md.
// Every outflow debits the balance; a withdrawal and a Pix paid also become a transfer of the page's list.
//
// `payment_account/demo_switches.json`: `lose_outflow_answer` (the money leaves, then the connection drops
// before the answer: the client must not pay twice), `prices_hidden` (the Pix QR codes come without values).

#include "dev_context.h"
#include "financial_entries.h"
#include "payment_account_demo.h"
#include "pix_codes.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QJsonArray>
#include <QUuid>

#include <algorithm>

namespace oravela::dev {

namespace {

// Compared as text with the body's `confirmation_code`: a JSON number with the same digits is
// refused, since toString() of a number gives an empty string.
const QString demoOutflowCode = QStringLiteral("123456");
const QString pixKeysKey = QStringLiteral("pix_keys");
const QString pixCodesKey = QStringLiteral("pix_qr_codes");

QString outflowRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QString newConfirmationId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// One contact in either list is enough to ask for the code. A store without the settings record
// counts as two empty lists, so outflows then go on without a code.
bool outflowNeedsCode(const DemoStore& store)
{
    const QJsonObject settings
        = store.find(QStringLiteral("outflow_confirmations"), QStringLiteral("1")).value_or(QJsonObject {});
    return !settings.value(u"emails").toArray().isEmpty() || !settings.value(u"phones").toArray().isEmpty();
}

// nullopt when the outflow may go on; else the refusal that asks for the code (again, after a wrong one).
std::optional<FakeAnswer> outflowRefusal(const DemoStore& store, const QJsonObject& body)
{
    // Both refusals repeat `confirmation_required` with a new `confirmation_id`, so the client can
    // keep its code dialog open and tell the first request (428) from a wrong code (422).
    if (!outflowNeedsCode(store))
        return std::nullopt;
    // Only a body without the key counts as the first request. A `confirmation_code` sent as null
    // or as empty text goes on to the comparison below and gets the wrong-code answer.
    if (!body.contains(u"confirmation_code"))
        return FakeAnswer::json(
            QJsonObject { { "confirmation_required", true }, { "confirmation_id", newConfirmationId() },
                { "message",
                    QStringLiteral("Enviamos um código de 6 dígitos para os contatos de "
                                   "confirmação. Digite-o para continuar.") } },
            428);
    if (body.value(u"confirmation_code").toString() != demoOutflowCode)
        return FakeAnswer::json(
            QJsonObject { { "confirmation_required", true }, { "confirmation_id", newConfirmationId() },
                { "message",
                    QStringLiteral("Código incorreto. Enviamos um novo código para os contatos "
                                   "de confirmação.") } },
            422);
    return std::nullopt;
}

// With `lose_outflow_answer` on, the work is done and its answer kept for the key, then the connection drops.
void loseAnswerWhenAsked(DevContext& context, const RecordedRequest& request)
{
    // Called by each outflow after its records are written. A refusal returns before this point,
    // so it arms no fault and its message still reaches the client.
    if (paymentAccountSwitchOn(context.store(), u"lose_outflow_answer"))
        context.server().injectFault(request.method, request.path, { tests::FakeFault::Kind::dropAfterWork }, 1);
}

// The outflow after its code: refused beyond the balance, else debited.
std::optional<FakeAnswer> debitOutflow(DemoStore& store, const QJsonObject& body, qint64 totalCents)
{
    // The code is asked for before the balance is looked at, so an outflow beyond the balance is
    // refused for that reason only after the right code.
    if (const auto refusal = outflowRefusal(store, body))
        return refusal;
    // The whole balance may leave: with 5000 cents, a total of 5000 passes and 5001 is refused.
    // Zero and negative totals are refused too; a total of -300 would otherwise add 300 to the
    // balance below.
    if (totalCents <= 0 || totalCents > demoAccountBalance(store))
        return DevContext::unprocessable(QStringLiteral("Saldo insuficiente para esta operação."));
    // The last step, reached only when nothing refused the outflow. Callers must write their
    // records after this call, so that a refusal leaves no trace in the store.
    moveDemoAccountBalance(store, -totalCents);
    return std::nullopt;
}

// ---- Pix receiving

QJsonObject presentedPixCode(QJsonObject code, bool pricesHidden)
{
    // `code` is a copy: what is added or removed here shapes the answer and leaves the stored
    // record as it was.
    const QJsonValue value = code.value(u"value_cents");
    // A value that is missing, null or text means a code without a fixed price; a number, 0
    // included, means one with a price.
    const std::optional<qint64> cents = value.isDouble() ? std::optional(value.toInteger()) : std::nullopt;
    // A payload already in the record wins. Otherwise it is built again at each read from the
    // address key, the value and the record's id, and is not written back.
    if (!code.value(u"payload").isString())
        code.insert("payload",
            demoPixPayload(code.value(u"address_key").toString(), cents, DemoStore::idText(code.value(u"id"))));
    // Taken from `cents` and not from the field removed below, so a code of 1500 cents still says
    // that it has a fixed value when prices are hidden.
    code.insert("has_fixed_value", cents.has_value());
    const QString image = qrPngBase64(code.value(u"payload").toString());
    // When no image could be made the field stays empty text; a bare data prefix would look like
    // an image to the client.
    code.insert("encoded_image", image.isEmpty() ? QString() : QStringLiteral("data:image/png;base64,") + image);
    // Must come after the payload and `has_fixed_value` are worked out, as both depend on the
    // value.
    if (pricesHidden)
        code.remove(QStringLiteral("value_cents"));
    return code;
}

// The handlers capture `store` by reference and run long after this function returns. That works
// because `store` itself refers to the context's store, which must outlive the routes.
void registerPixReceivingRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/financial/pix-receiving"), [&store](const RecordedRequest&, const QJsonObject&) {
            // Read at each request, so turning the switch changes the next answer without
            // registering the routes again.
            const bool hidden = paymentAccountSwitchOn(store, u"prices_hidden");
            QJsonArray codes;
            for (const QJsonValue& code : store.all(pixCodesKey))
                codes.append(presentedPixCode(code.toObject(), hidden));
            return FakeAnswer::json(QJsonObject { { "keys", store.all(pixKeysKey) }, { "static_qr_codes", codes },
                { "can_manage", true }, { "prices_hidden", hidden } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-keys"), [&store](const RecordedRequest&, const QJsonObject&) {
            // Kept in a variable because the same key goes into the record and into its QR
            // payload; the two must agree for a payment to reach this key.
            const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QJsonObject created = store.create(pixKeysKey,
                { { "type", QStringLiteral("EVP") }, { "key", key }, { "status", QStringLiteral("ACTIVE") },
                    { "can_be_deleted", true },
                    { "qr_code",
                        QJsonObject { { "payload", demoPixPayload(key, std::nullopt, QStringLiteral("***")) } } },
                    { "created_at", store.clock().nowText() } });
            return FakeAnswer::json(
                QJsonObject { { "key", created }, { "message", QStringLiteral("Chave Pix criada.") } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/financial/pix-keys/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Looked up before removal to tell an unknown key (not found) from one that exists but
            // may not be deleted yet.
            const auto key = store.find(pixKeysKey, outflowRouteId(r));
            if (!key)
                return DevContext::notFound();
            // A record without `can_be_deleted` reads as false, so such a key cannot be removed by
            // this route.
            if (!key->value(u"can_be_deleted").toBool())
                return DevContext::unprocessable(QStringLiteral("Esta chave ainda não pode ser excluída."));
            store.remove(pixKeysKey, outflowRouteId(r));
            return FakeAnswer::json(
                QJsonObject { { "deleted", true }, { "message", QStringLiteral("Chave Pix excluída.") } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-qr-codes"), [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonObject code = r.json().toObject();
            // Set after the body is read, so the service's clock replaces any `created_at` the
            // client sent.
            code.insert("created_at", store.clock().nowText());
            const QJsonObject created = store.create(pixCodesKey, code);
            // Presented from the record the store returned and not from the sent body, since the
            // payload may be built from the record's id.
            return FakeAnswer::json(
                QJsonObject { { "qr_code", presentedPixCode(created, paymentAccountSwitchOn(store, u"prices_hidden")) },
                    { "message", QStringLiteral("QR Pix criado.") } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/financial/pix-qr-codes/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The result of the removal picks the answer, so no lookup is needed first; an id the
            // store does not hold gets the not-found answer.
            return store.remove(pixCodesKey, outflowRouteId(r)) ? FakeAnswer::json(
                       QJsonObject { { "deleted", true }, { "message", QStringLiteral("QR Pix desativado.") } })
                                                                : DevContext::notFound();
        });
}

// ---- Withdrawals

struct WithdrawQuote
{
    // Charged on top of the amount withdrawn, not taken out of it.
    qint64 feeCents = 0;
    // Free withdrawals still left this month, before the one being quoted; not below zero.
    qint64 freeLeft = 0;
};

// Used by the quote route and by the withdrawal itself, so both follow one fee rule. With 30 free
// transfers and 29 used, one is left and the fee is 0; with 30 used, none is left and the
// account's fee applies.
WithdrawQuote withdrawQuote(const DemoStore& store)
{
    const QJsonObject account = demoPaymentAccount(store);
    // The counter goes on rising past the free limit, so 30 free and 32 used would give -2 without
    // the floor. The explicit type is needed because the literal 0 is an int and std::max wants
    // both arguments alike.
    const qint64 freeLeft = std::max<qint64>(
        0, account.value(u"monthly_free_transfers").toInteger() - account.value(u"free_transfers_used").toInteger());
    return { freeLeft > 0 ? 0 : account.value(u"pix_withdraw_fee_cents").toInteger(), freeLeft };
}

// Runs in a fixed order: quote, debit, count the free transfer, write the transfer, arm the lost
// answer. Everything that changes the store comes after the only refusal.
FakeAnswer withdraw(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QJsonObject body = request.json().toObject();
    const qint64 value = body.value(u"value_cents").toInteger();
    // Must be taken before the counter goes up below. With one free transfer left, a quote taken
    // afterwards would find none and charge the fee for it.
    const WithdrawQuote quote = withdrawQuote(store);
    // The balance loses value and fee together: 10000 with a fee of 200 debits 10200, while the
    // transfer below records 10000.
    if (const auto refusal = debitOutflow(store, body, value + quote.feeCents))
        return *refusal;
    // Only the exact text INTERNAL counts; a missing or different `operation_type` is handled as a
    // Pix.
    const bool internal = body.value(u"operation_type").toString() == u"INTERNAL";
    // A transfer to another account of the same provider does not use up a free withdrawal.
    if (!internal) {
        const QJsonObject account = demoPaymentAccount(store);
        store.update(QStringLiteral("payment_account"), QStringLiteral("1"),
            { { "free_transfers_used", account.value(u"free_transfers_used").toInteger() + 1 } });
    }
    // Fields with no value yet are written as null and not left out, so each transfer has the same
    // keys in the page's list.
    QJsonObject record { { "status", QStringLiteral("processing") }, { "created_at", store.clock().nowText() },
        { "effective_at", QJsonValue() },
        { "operation_type", internal ? QStringLiteral("INTERNAL") : QStringLiteral("PIX") },
        { "bank_summary", QJsonValue() }, { "amount_cents", value }, { "fail_reason", QJsonValue() },
        { "receipt_url", QJsonValue() } };
    // The destination stays with the transfer as it was sent.
    for (const char* key : { "pix_key", "wallet_id" }) {
        // Copied only when sent as text, so a missing or null destination adds no key to the
        // record.
        if (body.value(QLatin1String(key)).isString())
            record.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    const QJsonObject transfer = store.create(QStringLiteral("account_transfers"), record);
    loseAnswerWhenAsked(context, request);
    // The balance is read again here, so the answer shows it after the debit.
    return FakeAnswer::json(QJsonObject { { "transfer", transfer }, { "balance_cents", demoAccountBalance(store) },
        { "message",
            internal ? QStringLiteral("Transferência enviada para a outra conta Asaas.")
                     : QStringLiteral("Saque enviado: o Pix cai na chave em instantes.") } });
}

// ---- Boletos

std::optional<QJsonObject> demoBoleto(const DemoStore& store, const QString& line)
{
    // Only digits are compared, so a line typed with dots and spaces finds the same boleto as one
    // pasted without them: "12.34 5" and "12345" are equal.
    const QString digits = digitsOf(line);
    for (const QJsonValue& value : store.all(QStringLiteral("demo_boletos"))) {
        // Without the test for empty digits, a blank line would match a boleto that has no
        // `identification_field`.
        if (!digits.isEmpty() && digitsOf(value.toObject().value(u"identification_field").toString()) == digits)
            return value.toObject();
    }
    return std::nullopt;
}

// The one sum used by the simulation and by the payment: 10000 plus a fee of 150 is 10150. A
// boleto without a fee counts 0 for it.
qint64 boletoTotal(const QJsonObject& boleto)
{
    return boleto.value(u"value_cents").toInteger() + boleto.value(u"fee_cents").toInteger();
}

FakeAnswer unknownBoleto()
{
    return DevContext::unprocessable(
        QStringLiteral("Não reconhecemos esta linha digitável. Confira os números do boleto."));
}

// Changes nothing in the store: the boleto is a copy, stripped of its id and completed with the
// balance for the client's preview.
FakeAnswer simulateBoleto(const DemoStore& store, const RecordedRequest& request)
{
    std::optional<QJsonObject> boleto
        = demoBoleto(store, request.json().toObject().value(u"identification_field").toString());
    if (!boleto)
        return unknownBoleto();
    boleto->remove(QStringLiteral("id"));
    const qint64 balance = demoAccountBalance(store);
    boleto->insert("balance_cents", balance);
    // Matches debitOutflow, which also accepts a total equal to the balance.
    boleto->insert("sufficient_balance", boletoTotal(*boleto) <= balance);
    return FakeAnswer::json(*boleto);
}

// Why the day cannot be scheduled for this boleto; none when it can.
std::optional<QString> scheduleRefusal(const DemoStore& store, const QJsonObject& boleto, const QDate& day)
{
    if (boleto.value(u"is_overdue").toBool())
        return QStringLiteral("Boleto vencido não pode ser agendado.");
    // A boleto may bring its own first day; without one, the earliest is tomorrow by the store's
    // clock, not the machine's.
    const QDate first = boleto.contains(u"minimum_schedule_date")
        ? QDate::fromString(boleto.value(u"minimum_schedule_date").toString(), Qt::ISODate)
        : store.clock().today().addDays(1);
    const QDate due = QDate::fromString(boleto.value(u"due_date").toString(), Qt::ISODate);
    // Both ends are accepted. If today is the 10th, no minimum is given and the boleto is due on
    // the 20th, the 11th and the 20th pass and the 10th and the 21st do not. Without a valid due
    // date there is no upper limit; text that is not an ISO date is refused.
    if (!day.isValid() || day < first || (due.isValid() && day > due))
        return QStringLiteral("Escolha um dia entre a primeira data aceita e o vencimento.");
    return std::nullopt;
}

// One route with two outcomes: a `schedule_date` sent as text only schedules the payment, while a
// missing or null one pays now.
FakeAnswer payBoleto(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QJsonObject body = request.json().toObject();
    const auto boleto = demoBoleto(store, body.value(u"identification_field").toString());
    if (!boleto)
        return unknownBoleto();
    if (body.value(u"schedule_date").isString()) {
        const QDate day = QDate::fromString(body.value(u"schedule_date").toString(), Qt::ISODate);
        // The day is checked before the code, so nobody is asked for a code for a day that would
        // be refused anyway.
        if (const auto refusal = scheduleRefusal(store, *boleto, day))
            return DevContext::unprocessable(*refusal);
        // Scheduling needs the code but moves no money, so it calls outflowRefusal directly and
        // not debitOutflow; the balance is neither checked nor changed.
        if (const auto refusal = outflowRefusal(store, body))
            return *refusal;
        // The linked entry is only noted here and stays unpaid. When the body has no
        // `financial_entry_id`, the value is undefined and QJsonObject leaves the key out.
        store.create(QStringLiteral("bill_payments"),
            { { "boleto_id", boleto->value(u"id") }, { "status", QStringLiteral("SCHEDULED") },
                { "schedule_date", day.toString(Qt::ISODate) },
                { "financial_entry_id", body.value(u"financial_entry_id") } });
        loseAnswerWhenAsked(context, request);
        return FakeAnswer::json(QJsonObject { { "message",
            QStringLiteral("Pagamento agendado para %1.").arg(day.toString(QStringLiteral("dd/MM/yyyy"))) } });
    }
    if (const auto refusal = debitOutflow(store, body, boletoTotal(*boleto)))
        return *refusal;
    store.create(QStringLiteral("bill_payments"),
        { { "boleto_id", boleto->value(u"id") }, { "status", QStringLiteral("PAID") },
            { "financial_entry_id", body.value(u"financial_entry_id") } });
    // The demo's bank confirms at once: the payable is settled.
    if (body.value(u"financial_entry_id").isString()) {
        const QString entryId = body.value(u"financial_entry_id").toString();
        // An id that matches no entry leaves the payment as it is and settles nothing. The entry
        // is marked paid with its own `amount_cents`, not with the boleto's total.
        if (const auto entry = store.find(financialEntriesKey, entryId))
            store.update(financialEntriesKey, entryId,
                { { "status", QStringLiteral("paid") }, { "paid_at", store.clock().todayText() },
                    { "paid_amount_cents", entry->value(u"amount_cents") } });
    }
    loseAnswerWhenAsked(context, request);
    return FakeAnswer::json(QJsonObject {
        { "balance_cents", demoAccountBalance(store) }, { "message", QStringLiteral("Pagamento enviado ao banco.") } });
}

// ---- Paying a Pix code

QJsonObject decodedPix(const DemoStore& store, const QHash<QString, QString>& fields)
{
    // The decode route and payPix both build on this result, so a code shown as not payable is
    // also refused at payment, with the same reason.
    const std::optional<qint64> value = pixPayloadCents(fields);
    const qint64 balance = demoAccountBalance(store);
    QJsonObject decoded { { "receiver_name", fields.value(QStringLiteral("59")) },
        { "receiver_bank", QStringLiteral("Recebedor em %1").arg(fields.value(QStringLiteral("60"))) },
        { "balance_cents", balance } };
    if (value) {
        decoded.insert("value_cents", *value);
        // A balance that is too low does not clear `can_be_paid`: the code itself is fine, and
        // debitOutflow refuses the payment later.
        decoded.insert("sufficient_balance", *value <= balance);
        decoded.insert("can_be_paid", true);
    } else {
        decoded.insert("sufficient_balance", false);
        decoded.insert("can_be_paid", false);
        decoded.insert("cannot_be_paid_reason",
            QStringLiteral("Este Pix não tem valor definido: pague pelo app do banco, que pede o valor."));
    }
    return decoded;
}

FakeAnswer invalidPix()
{
    return DevContext::unprocessable(QStringLiteral("Este código não é um Pix copia e cola válido."));
}

// The payload is parsed again here, so paying does not depend on an earlier call to the decode
// route.
FakeAnswer payPix(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QJsonObject body = request.json().toObject();
    const auto fields = pixPayloadFields(body.value(u"payload").toString());
    if (!fields)
        return invalidPix();
    const QJsonObject decoded = decodedPix(store, *fields);
    if (!decoded.value(u"can_be_paid").toBool())
        return DevContext::unprocessable(decoded.value(u"cannot_be_paid_reason").toString());
    // The amount comes from the payload; a `value_cents` in the body is ignored.
    if (const auto refusal = debitOutflow(store, body, decoded.value(u"value_cents").toInteger()))
        return *refusal;
    // Kept among the balance's transfers, as the page lists what left the account, with the code paid.
    store.create(QStringLiteral("account_transfers"),
        { { "status", QStringLiteral("processing") }, { "created_at", store.clock().nowText() },
            { "effective_at", QJsonValue() }, { "operation_type", QStringLiteral("PIX") },
            { "bank_summary", QJsonValue() }, { "amount_cents", decoded.value(u"value_cents") },
            { "fail_reason", QJsonValue() }, { "receipt_url", QJsonValue() }, { "payload", body.value(u"payload") },
            { "receiver_name", decoded.value(u"receiver_name") } });
    loseAnswerWhenAsked(context, request);
    // `decoded` holds the balance from before the debit, so it is read again for the answer.
    return FakeAnswer::json(QJsonObject { { "balance_cents", demoAccountBalance(store) },
        { "message", QStringLiteral("Pix enviado para %1.").arg(decoded.value(u"receiver_name").toString()) } });
}

// Handlers that can lose their answer capture the whole context, because loseAnswerWhenAsked needs
// its server; the others need only the store.
void registerOutflowRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/transfers/quote"), [&store](const RecordedRequest&, const QJsonObject&) {
            const WithdrawQuote quote = withdrawQuote(store);
            // Here `monthly_free_transfers` carries what is left and not the monthly limit: with
            // 30 allowed and 28 used, the client gets 2.
            return FakeAnswer::json(QJsonObject { { "balance_cents", demoAccountBalance(store) },
                { "fee_cents", quote.feeCents }, { "monthly_free_transfers", quote.freeLeft } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/financial/transfers"),
        [&context](const RecordedRequest& r, const QJsonObject&) { return withdraw(context, r); });
    context.onAuthed("POST", QStringLiteral("/v1/financial/bill-payments/simulate"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return simulateBoleto(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/financial/bill-payments"),
        [&context](const RecordedRequest& r, const QJsonObject&) { return payBoleto(context, r); });
    // Only reads: the client can show receiver, amount and balance before asking the user to
    // confirm.
    context.onAuthed("POST", QStringLiteral("/v1/financial/pix-payments/decode"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto fields = pixPayloadFields(r.json().toObject().value(u"payload").toString());
            return fields ? FakeAnswer::json(decodedPix(store, *fields)) : invalidPix();
        });
    context.onAuthed("POST", QStringLiteral("/v1/financial/pix-payments"),
        [&context](const RecordedRequest& r, const QJsonObject&) { return payPix(context, r); });
    // With `fail_outflow_reads` on, the contacts cannot be read (the card must then save nothing).
    context.onAuthed("GET", QStringLiteral("/v1/financial/outflow-confirmation"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            if (paymentAccountSwitchOn(store, u"fail_outflow_reads"))
                return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Serviço indisponível.") } }, 503);
            // Without a stored record the answer holds just `whatsapp_available`; the contact
            // lists are then absent, not empty.
            QJsonObject settings
                = store.find(QStringLiteral("outflow_confirmations"), QStringLiteral("1")).value_or(QJsonObject {});
            settings.remove(QStringLiteral("id"));
            settings.insert(QStringLiteral("whatsapp_available"), false);
            return FakeAnswer::json(settings);
        });
    context.onAuthed("PUT", QStringLiteral("/v1/financial/outflow-confirmation"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            // Changing the contacts needs the code as well, judged by the lists still stored.
            // Emptying them therefore asks for the code, while the first contact added to empty
            // lists does not.
            if (const auto refusal = outflowRefusal(store, body))
                return *refusal;
            const auto settings = store.update(QStringLiteral("outflow_confirmations"), QStringLiteral("1"),
                { { "emails", body.value(u"emails") }, { "phones", body.value(u"phones") } });
            return FakeAnswer::json(*settings);
        });
}

} // namespace

void registerPaymentOutflowRoutes(DevContext& context)
{
    registerPixReceivingRoutes(context);
    registerOutflowRoutes(context);
}

} // namespace oravela::dev
