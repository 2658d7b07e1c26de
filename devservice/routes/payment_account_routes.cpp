// The clinic's payment account as its page reads it: the account's approval, the balance, the card payments
// on their way (anticipated one charge at a time), the transfers to the bank page by page, the charges the
// automatic collection works on, the automatic anticipation and the chargebacks. Money leaving the account is
// in payment_outflow_routes.cpp.
//
// `payment_account/demo_switches.json`: `missing_account` (every page answers 409), `account_not_ready` (the
// documents are still pending), `prices_hidden` (the user may not see amounts).

#include "counted_text.h"
#include "dev_context.h"
#include "financial_entries.h"
#include "payment_account_demo.h"
#include "routes/routes.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <map>

namespace oravela::dev {

namespace {

// Shared by the list of coming receipts and the anticipation routes: a charge removed under this
// key is gone from both.
const QString upcomingKey = QStringLiteral("account_upcoming");
const QString transfersKey = QStringLiteral("account_transfers");
// Used when the request sends no limit.
constexpr qsizetype transfersPageSize = 20;

QString accountRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// The switch overrides the approval and the documentation together and forces "ready" to false,
// whatever the stored account says. Commercial and bank details are still reported as stored.
// Without the switch, "ready" follows the general approval alone.
FakeAnswer accountStatus(const DemoStore& store)
{
    // The account pages here share this opening: an account missing by switch gives its refusal
    // before anything else is read.
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    const QJsonObject account = demoPaymentAccount(store);
    const bool pending = paymentAccountSwitchOn(store, u"account_not_ready");
    const QString documentation = pending ? QStringLiteral("PENDING") : account.value(u"documentation").toString();
    return FakeAnswer::json(
        QJsonObject { { "ready", !pending && account.value(u"general_approval").toString() == u"APPROVED" },
            { "general_approval", pending ? QStringLiteral("PENDING") : account.value(u"general_approval").toString() },
            { "documentation", documentation }, { "commercial_info", account.value(u"commercial_info") },
            { "bank_account_info", account.value(u"bank_account_info") } });
}

// The card payments on their way, one day per credit date, soonest first.
FakeAnswer upcomingReceipts(const DemoStore& store)
{
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    // The map is keyed by the credit date's text. In ISO form, which anticipationOf also expects,
    // text order is date order, so no sorting is needed later.
    std::map<QString, QJsonObject> days;
    qint64 total = 0;
    for (const QJsonValue& value : store.all(upcomingKey)) {
        const QJsonObject charge = value.toObject();
        const QString day = charge.value(u"credit_date").toString();
        // The first charge of a day creates an empty entry, whose list and sum read as empty and
        // zero, so it needs no case of its own.
        QJsonObject& entry = days[day];
        // This is a copy, since JSON values are not changed in place; the entry has to be written
        // back whole.
        QJsonArray charges = entry.value(u"charges").toArray();
        charges.append(
            QJsonObject { { "id", charge.value(u"id") }, { "patient_name", charge.value(u"patient_name") } });
        const qint64 net = charge.value(u"net_cents").toInteger();
        // The right side is built from the old entry before it is replaced, so the day's sum
        // carries on: charges of 9700 and 4850 cents on one day leave 14550.
        entry = QJsonObject { { "credit_date", day }, { "charges", charges },
            { "net_cents", entry.value(u"net_cents").toInteger() + net } };
        total += net;
    }
    QJsonArray list;
    for (const auto& [day, entry] : days)
        list.append(entry);
    return FakeAnswer::json(QJsonObject { { "days", list }, { "total_net_cents", total },
        { "prices_hidden", paymentAccountSwitchOn(store, u"prices_hidden") } });
}

// The moment a transfer is sorted by: when it took effect or, while that is null or absent, when
// it was created.
QString transferMoment(const QJsonObject& transfer)
{
    const QJsonValue effective = transfer.value(u"effective_at");
    return effective.isString() ? effective.toString() : transfer.value(u"created_at").toString();
}

// Newest first, 20 a page from `offset`.
FakeAnswer transfersPage(const DemoStore& store, const RecordedRequest& request)
{
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    QList<QJsonObject> all;
    for (const QJsonValue& value : store.all(transfersKey))
        all.append(value.toObject());
    // Moments are compared as text, which holds as long as all of them are written in the same
    // format. Transfers of the same moment keep the store's order.
    std::stable_sort(all.begin(), all.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return transferMoment(a) > transferMoment(b); });
    // A missing, unreadable or negative offset starts at the first transfer.
    const qsizetype offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
    const QString limitText = request.queryValue(QStringLiteral("limit"));
    // A limit that was sent but is zero, negative or unreadable becomes 1, so a page with
    // transfers left always moves forward.
    const qsizetype limit = limitText.isEmpty() ? transfersPageSize : std::max(1, limitText.toInt());
    QJsonArray items;
    for (qsizetype index = offset; index < all.size() && items.size() < limit; ++index)
        items.append(all.at(index));
    // With 45 transfers and a limit of 20, offset 20 gives items 20 to 39 and next_offset 40,
    // since 40 is below 45. Offset 40 gives the last five, has_more false and a null next_offset.
    // An offset past the end gives an empty last page.
    const bool more = offset + limit < all.size();
    QJsonObject page { { "items", items }, { "has_more", more },
        { "next_offset", more ? QJsonValue(offset + limit) : QJsonValue() },
        { "prices_hidden", paymentAccountSwitchOn(store, u"prices_hidden") } };
    // The provider hands over old transfers slowly: the last page says so.
    page.insert("sync_warning",
        more ? QJsonValue()
             : QJsonValue(QStringLiteral("Transferências com mais de 90 dias ainda estão chegando do Asaas.")));
    return FakeAnswer::json(page);
}

// The description of an entry without the patient's name it ends with ("Consulta — Maria").
QString chargeDescription(const QJsonObject& entry)
{
    // With the patient "Maria", the suffix is " — Maria" and "Consulta — Maria" becomes
    // "Consulta".
    const QString description = entry.value(u"description").toString();
    const QString patient = entry.value(u"patient_name").toString();
    const QString suffix = QStringLiteral(" — ") + patient;
    // Only a match at the very end is cut; a name in the middle stays. Without a patient name the
    // description is returned untouched.
    return !patient.isEmpty() && description.endsWith(suffix) ? description.chopped(suffix.size()) : description;
}

// The charges whose automatic collection is running, with their entry's patient, description and due day.
FakeAnswer openCharges(const DemoStore& store)
{
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    QJsonArray charges;
    for (const QJsonValue& value : store.all(QStringLiteral("patient_charges"))) {
        const QJsonObject charge = value.toObject();
        const QJsonObject dunning = charge.value(u"dunning").toObject();
        // A paused collection is still active and stays in the list; "paused" is only reported. A
        // charge without dunning data reads as not active and is skipped.
        if (charge.value(u"status").toString() != u"pending" || !dunning.value(u"active").toBool())
            continue;
        // If the entry is gone, an empty object stands in: the charge is still listed, with no due
        // date or patient name and an empty description.
        const QJsonObject entry
            = store.find(financialEntriesKey, DemoStore::idText(charge.value(u"entry_id"))).value_or(QJsonObject());
        charges.append(QJsonObject { { "id", charge.value(u"id") }, { "due_date", entry.value(u"due_date") },
            { "patient_name", entry.value(u"patient_name") }, { "description", chargeDescription(entry) },
            { "amount_cents", charge.value(u"amount_cents") }, { "hosted_url", charge.value(u"hosted_url") },
            { "dunning",
                QJsonObject { { "paused", dunning.value(u"paused") }, { "next", dunning.value(u"next") } } } });
    }
    return FakeAnswer::json(QJsonObject { { "charges", charges } });
}

// What anticipating a charge on its way would pay now: 1.99 % a month, by the days it comes early.
std::optional<QJsonObject> anticipationOf(const DemoStore& store, const QString& chargeId)
{
    // The charge is looked up among those still on their way, so one already anticipated gives
    // nothing and both callers answer 404.
    const auto charge = store.find(upcomingKey, chargeId);
    if (!charge)
        return std::nullopt;
    const qint64 total = charge->value(u"net_cents").toInteger();
    // Counted from the store's clock, not the computer's date. A credit date of today, in the past
    // or unreadable gives 0 days and so no fee.
    const qint64 days = std::max<qint64>(
        0, store.clock().today().daysTo(QDate::fromString(charge->value(u"credit_date").toString(), Qt::ISODate)));
    // The rate grows in a straight line over months of 30 days: 50000 cents coming 60 days early
    // cost 50000 * 0.0199 * 60 / 30 = 1990, leaving 48010. The fee is rounded to the nearest cent
    // before it is taken off, so fee and net always add up to the total.
    const qint64 fee = std::llround(double(total) * 0.0199 * double(days) / 30.0);
    // The two obstacles are reported, not enforced, so a simulation can show them beside the
    // price; the request route is the one that refuses.
    return QJsonObject { { "charge_id", chargeId }, { "total_cents", total }, { "fee_cents", fee },
        { "net_cents", total - fee }, { "anticipation_days", days },
        { "documentation_required", charge->value(u"documentation_required").toBool() },
        { "blocked_by_contract", charge->value(u"blocked_by_contract").toBool() } };
}

// Simulating and asking both go through anticipationOf, so they follow the same price rule. The
// request works the price out again instead of taking one from the client, so a day gone by in
// between lowers the fee.
void registerAnticipationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString automatic = QStringLiteral("/v1/financial/anticipations/automatic");
    context.onAuthed("GET", automatic, [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject {
            { "credit_card_automatic_enabled", demoPaymentAccount(store).value(u"credit_card_automatic_enabled") } });
    });
    context.onAuthed("PUT", automatic, [&store](const RecordedRequest& r, const QJsonObject&) {
        // A body without "enabled" reads as false and so turns the automatic anticipation off.
        const bool enabled = r.json().toObject().value(u"enabled").toBool();
        // The clinic has a single account record, addressed by the fixed id "1".
        store.update(
            QStringLiteral("payment_account"), QStringLiteral("1"), { { "credit_card_automatic_enabled", enabled } });
        return FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", enabled } });
    });
    context.onAuthed("POST", QStringLiteral("/v1/financial/anticipations/simulate"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto simulation = anticipationOf(store, r.json().toObject().value(u"charge_id").toString());
            return simulation ? FakeAnswer::json(*simulation) : DevContext::notFound();
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/anticipations"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.json().toObject().value(u"charge_id").toString();
            // Must be read before the charge is removed below, since the removed charge could no
            // longer be priced.
            const auto simulation = anticipationOf(store, id);
            if (!simulation)
                return DevContext::notFound();
            // Checked before the store is touched, so a refused charge stays among the coming
            // receipts and the balance does not move.
            if (simulation->value(u"documentation_required").toBool()
                || simulation->value(u"blocked_by_contract").toBool())
                return DevContext::unprocessable(QStringLiteral("O Asaas não deixa antecipar esta cobrança."));
            // The money comes now: the charge leaves what is on its way and its net joins the balance.
            store.remove(upcomingKey, id);
            // The balance grows by the net after the fee, not by the charge's total. With the
            // removal above, this keeps the same money from showing both as coming and as
            // received.
            moveDemoAccountBalance(store, simulation->value(u"net_cents").toInteger());
            return FakeAnswer::json(QJsonObject { { "anticipation", *simulation },
                { "message", QStringLiteral("Antecipação pedida: o valor já está no saldo.") } });
        });
}

// These routes only read. Each request builds its page from the store again, so a change made
// through the other routes shows on the next load.
void registerAccountPageRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/financial/account-status"),
        [&store](const RecordedRequest&, const QJsonObject&) { return accountStatus(store); });
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/balance"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            // The balance has no page method of its own, so the check for a missing account is
            // made here.
            if (const auto refusal = missingAccountRefusal(store))
                return *refusal;
            return FakeAnswer::json(QJsonObject { { "balance_cents", demoAccountBalance(store) } });
        });
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/upcoming"),
        [&store](const RecordedRequest&, const QJsonObject&) { return upcomingReceipts(store); });
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/transfers"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return transfersPage(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/open-charges"),
        [&store](const RecordedRequest&, const QJsonObject&) { return openCharges(store); });
}

// Pages through the chargebacks in the store's own order, without sorting. "total" counts all of
// them, not just this page, so a client can work out whether more remain.
FakeAnswer listChargebacks(const DemoStore& store, const RecordedRequest& request)
{
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    const QJsonArray all = store.all(QStringLiteral("chargebacks"));
    const qsizetype offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
    const QString limitText = request.queryValue(QStringLiteral("limit"));
    // Without a limit a page holds 50. Unlike the transfers, a limit of zero or one that can't be
    // read gives an empty page, and "total" is still filled in.
    const qsizetype limit = limitText.isEmpty() ? 50 : std::max(0, limitText.toInt());
    QJsonArray page;
    for (qsizetype index = offset; index < all.size() && page.size() < limit; ++index)
        page.append(all.at(index));
    return FakeAnswer::json(QJsonObject { { "items", page }, { "total", all.size() } });
}

void registerChargebackRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/financial/chargebacks"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return listChargebacks(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/financial/chargebacks/{id}/dispute"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // What was sent is kept with the chargeback: each file's name, size and digest, in the order sent.
            QJsonArray evidence;
            // Only a description of each file is kept, not its content. The SHA-256 is written as
            // 64 lower-case hex digits, so a test can compare it with the file it sent.
            for (const auto& part : r.parts)
                evidence.append(QJsonObject { { "name", part.fileName }, { "size_bytes", part.body.size() },
                    { "sha256",
                        QString::fromLatin1(
                            QCryptographicHash::hash(part.body, QCryptographicHash::Sha256).toHex()) } });
            // The status, the closed dispute flag and the evidence go in with one update. The
            // evidence list is written whole, so it describes this sending alone. An unknown id
            // gives nothing back and is answered with 404 below.
            const auto chargeback = store.update(QStringLiteral("chargebacks"), accountRouteId(r),
                { { "status", QStringLiteral("IN_DISPUTE") }, { "can_dispute", false },
                    { "evidence_count", r.parts.size() }, { "evidence_files", evidence } });
            if (!chargeback)
                return DevContext::notFound();
            const QString message
                = QStringLiteral("Defesa enviada com %1.")
                      .arg(countedText(r.parts.size(), QStringLiteral("arquivo"), QStringLiteral("arquivos")));
            return FakeAnswer::json(QJsonObject { { "chargeback", *chargeback }, { "message", message } });
        });
}

} // namespace

// Loads the account's demo data, then registers the groups of routes that work on it. The outflow
// routes are registered here too, so one call brings in the whole payment account.
void registerPaymentAccountRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("payment_account"));
    registerAccountPageRoutes(context);
    registerAnticipationRoutes(context);
    registerChargebackRoutes(context);
    registerPaymentOutflowRoutes(context);
}

} // namespace oravela::dev
