// The patient-payment settings: preferences, accounts and their documents, routing rules and the statement
// (the charges themselves are in patient_charge_routes.cpp). A connected gateway keeps only the last
// characters of its API key, never the key or the webhook token.

#include "dev_context.h"
#include "payment_account_demo.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

namespace oravela::dev {

namespace {

// Accounts by id, both those connected with a key and those opened through onboarding. Routing
// rules refer to them by that id.
const QString paymentAccountsKey = QStringLiteral("patient_payment_accounts");

// The path's id; on the routes that use it, the id of a payment account.
QString billingId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer connectGateway(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString key = body.value(u"api_key").toString();
    // Keeps the stored ending shorter than the key: the shortest key accepted has 8 characters, of
    // which 4 are kept.
    if (key.size() < 8)
        return DevContext::unprocessable(QStringLiteral("Chave de API inválida."));
    // The record is built field by field, so the key in the request does not reach the store
    // whole. Of the webhook token only its presence is noted. The default label applies when
    // "label" is missing or not a text; an empty text is kept.
    const QJsonObject account = store.create(paymentAccountsKey,
        { { "provider", body.value(u"provider") }, { "environment", body.value(u"environment") },
            { "label", body.value(u"label").toString(QStringLiteral("Conta conectada")) },
            { "api_key_last4", key.right(4) }, { "has_webhook_token", body.contains(u"webhook_token") },
            { "provider_label", QStringLiteral("Asaas") }, { "is_default", false },
            { "status", QStringLiteral("connected") }, { "documents", QJsonArray() } });
    return FakeAnswer::json(QJsonObject { { "account", account } });
}

// The document of the demo holder already at the provider, and those of the accounts opened here.
FakeAnswer openAccount(DemoStore& store, const RecordedRequest& request)
{
    // The request body itself becomes the account, so the holder's details are kept as sent.
    // Fields that the service decides are set over it further down.
    QJsonObject account = request.json().toObject();
    const QString document = account.value(u"document").toString();
    bool known = document == u"12345678909";
    // The documents are compared character by character, so the same number written with and
    // without punctuation counts as two.
    for (const QJsonValue& existing : store.all(paymentAccountsKey))
        known = known || existing.toObject().value(u"document").toString() == document;
    if (known)
        return DevContext::unprocessable(QStringLiteral("Este CPF/CNPJ já possui conta no Asaas."));
    // Both groups start unsent and without files. Only the identity group has a "submission_mode".
    const QJsonArray groups {
        QJsonObject { { "id", "IDENTIFICATION" }, { "title", QStringLiteral("Identidade e selfie do titular") },
            { "status", "not_sent" }, { "submission_mode", "hosted" }, { "files", QJsonArray() }, { "file_count", 0 } },
        QJsonObject { { "id", "SOCIAL_CONTRACT" }, { "title", QStringLiteral("Contrato social") },
            { "status", "not_sent" }, { "files", QJsonArray() }, { "file_count", 0 } }
    };
    // These inserts come after the body was read, so a request cannot choose its own status,
    // provider or environment.
    account.insert("provider", QStringLiteral("asaas"));
    account.insert("provider_label", QStringLiteral("Asaas"));
    // The onboarding form's name serves as the account's label in lists and routing rules.
    account.insert("label", account.value(u"name"));
    account.insert("environment", QStringLiteral("production"));
    account.insert("status", QStringLiteral("connected"));
    account.insert("is_default", false);
    account.insert("documents", QJsonArray());
    // The account is connected at once, but its readiness starts as pending and carries the
    // document groups. The account's own "documents" list is a separate field and starts empty.
    account.insert("readiness",
        QJsonObject { { "state", "pending" }, { "label", QStringLiteral("Em análise pelo Asaas") },
            { "retry_after_seconds", 15 }, { "approve_after_reads", 4 }, { "documents", groups } });
    return FakeAnswer::json(QJsonObject { { "account", store.create(paymentAccountsKey, account) } });
}

// Each rule with the account it sends charges to (none once that account is gone).
FakeAnswer routingRules(const DemoStore& store)
{
    QJsonArray rules;
    for (const QJsonValue& value : store.all(QStringLiteral("payment_routing_rules"))) {
        // Adds the account to a copy, so the stored rule keeps only the id and the answer shows
        // the label the account has now.
        QJsonObject rule = value.toObject();
        const auto account = store.find(paymentAccountsKey, rule.value(u"payment_account_id").toString());
        // Only id and label are passed on, not the account's other details.
        if (account)
            rule.insert(QStringLiteral("account"),
                QJsonObject { { "id", account->value(u"id") }, { "label", account->value(u"label") } });
        rules.append(rule);
    }
    return FakeAnswer::json(QJsonObject { { "rules", rules } });
}

// The records of a collection whose day (of `key`) lies in the asked window, newest first.
QJsonArray inStatementWindow(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    // Both ends are read as ISO dates, and both days belong to the window.
    const QDate start = QDate::fromString(request.queryValue("start_date"), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue("end_date"), Qt::ISODate);
    QJsonArray rows;
    for (const QJsonValue& value : store.all(collection)) {
        const QJsonObject record = value.toObject();
        // Looks for the day in "date", then "credit_date", then "confirmed_date", which lets
        // statement entries and splits share this function. The confirmed date is used when the
        // credit date is missing or null.
        QString dayText = record.value(u"date").toString();
        if (dayText.isEmpty())
            dayText = record.value(u"credit_date").toString(record.value(u"confirmed_date").toString());
        // Keeps the first 10 characters, the length of yyyy-MM-dd, so a value with a time after
        // the day can be read too.
        const QDate day = QDate::fromString(dayText.left(10), Qt::ISODate);
        // A record without a readable day is left out whatever the window.
        if (day.isValid() && day >= start && day <= end)
            rows.append(record);
    }
    return rows;
}

// The answer of both the statement and the splits while the demo switch "statement_conflict" is
// on.
FakeAnswer statementConflict()
{
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("A conta ainda não tem extrato.") } }, 409);
}

FakeAnswer statement(const DemoStore& store, const RecordedRequest& request)
{
    // The switch is tested before anything is read, so the conflict does not depend on the window
    // asked for.
    if (paymentAccountSwitchOn(store, u"statement_conflict"))
        return statementConflict();
    return FakeAnswer::json(
        QJsonObject { { "items", inStatementWindow(store, QStringLiteral("statement_entries"), request) } });
}

// The totals by status of the window's splits. A window of more than two months stands for one past the
// service's 1,000 splits.
FakeAnswer splits(const DemoStore& store, const RecordedRequest& request)
{
    if (paymentAccountSwitchOn(store, u"statement_conflict"))
        return statementConflict();
    // The totals below are taken from this same list, so they match the items in the answer.
    const QJsonArray items = inStatementWindow(store, QStringLiteral("payment_splits"), request);
    // Amounts by status, then the counts of splits to look at.
    QJsonObject summary { { "to_send_cents", 0 }, { "done_cents", 0 }, { "processing_cents", 0 },
        { "attention_count", 0 }, { "mismatch_count", 0 } };
    // Adds to an entry that already stands at 0, so every total is in the answer even when the
    // window has no splits.
    const auto add = [&summary](const char* key, qint64 amount) {
        summary.insert(QLatin1String(key), summary.value(QLatin1String(key)).toInteger() + amount);
    };
    for (const QJsonValue& value : items) {
        const QJsonObject split = value.toObject();
        const QString status = split.value(u"status").toString();
        const qint64 total = split.value(u"total_cents").toInteger();
        // For example, splits of 5000 DONE, 2000 PENDING and 1000 AWAITING_CREDIT give 5000 done
        // and 3000 to send. A split with any other status adds to no amount but stays in the
        // items.
        if (status == u"DONE")
            add("done_cents", total);
        else if (status == u"PROCESSING")
            add("processing_cents", total);
        else if (status == u"PENDING" || status == u"AWAITING_CREDIT")
            add("to_send_cents", total);
        // Counted apart from the status, so one split can raise an amount and both counts.
        add("attention_count", split.value(u"needs_attention").toBool() ? 1 : 0);
        add("mismatch_count", split.value(u"mismatch").toBool() ? 1 : 0);
    }
    const QDate start = QDate::fromString(request.queryValue("start_date"), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue("end_date"), Qt::ISODate);
    // A distance of 60 days between start and end is still complete, and 61 sets the mark. It is
    // only a mark: the items and totals are not cut. Without two valid dates it stays false.
    return FakeAnswer::json(QJsonObject { { "summary", summary }, { "items", items },
        { "truncated", start.isValid() && end.isValid() && start.daysTo(end) > 60 } });
}

// The handlers hold a reference to the store, so it must live as long as the routes.
void registerPaymentSettingsRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/billing/patient-payments/");
    context.onAuthed("PUT", base + "settings", [&store](const RecordedRequest& r, const QJsonObject&) {
        // There is one settings record, "1", and the request body is passed to it as the changes.
        store.update(QStringLiteral("patient_payment_settings"), QStringLiteral("1"), r.json().toObject());
        return FakeAnswer::empty();
    });
    context.onAuthed("POST", base + "onboard",
        [&store](const RecordedRequest& r, const QJsonObject&) { return openAccount(store, r); });
    context.onAuthed("POST", base + "connect",
        [&store](const RecordedRequest& r, const QJsonObject&) { return connectGateway(store, r); });
    context.onAuthed("PATCH", base + "accounts/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject changes = r.json().toObject();
        // Keeps one default account at most. The mark is cleared on all accounts before the
        // changes are applied; the other way round the new default would be cleared too. Changes
        // that do not set a default leave the marks alone.
        if (changes.value(u"is_default").toBool()) {
            for (const QJsonValue& account : store.all(paymentAccountsKey))
                store.update(paymentAccountsKey, DemoStore::idText(account.toObject().value(u"id")),
                    { { "is_default", false } });
        }
        // The update gives no record for an unknown id, which becomes the not-found answer.
        return store.update(paymentAccountsKey, billingId(r), changes) ? FakeAnswer::empty() : DevContext::notFound();
    });
    context.onAuthed("DELETE", base + "accounts/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove(paymentAccountsKey, billingId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
    // Shared by the upload of a new document and the replacement of a file. It checks that the
    // account exists and describes the document as pending, but writes nothing to the store.
    const auto storeDocument = [&store](const RecordedRequest& r, const QString& type) {
        if (!store.find(paymentAccountsKey, billingId(r)))
            return DevContext::notFound();
        // Only the name of the first uploaded part is used; a request without parts gets an empty
        // name.
        const QString name = r.parts.isEmpty() ? QString() : r.parts.first().fileName;
        return FakeAnswer::json(QJsonObject { { "document",
            QJsonObject { { "type", type }, { "status", QStringLiteral("PENDING") }, { "file_name", name } } } });
    };
    context.onAuthed(
        "POST", base + "accounts/{id}/documents/{type}", [storeDocument](const RecordedRequest& r, const QJsonObject&) {
            return storeDocument(r, r.params.value(QStringLiteral("type")));
        });
    // This path names a file and not a document type, so a fixed type is sent back.
    context.onAuthed("POST", base + "accounts/{id}/document-files/{file}",
        [storeDocument](
            const RecordedRequest& r, const QJsonObject&) { return storeDocument(r, QStringLiteral("REPLACED")); });
    // Answers the same for any account and file, as uploads leave no record that would have to be
    // removed.
    context.onAuthed("DELETE", base + "accounts/{id}/document-files/{file}",
        [](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::empty(); });
    context.onAuthed("POST", base + "routing-rules", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The rule is stored as sent; its account is looked up only when the rules are read.
        store.create(QStringLiteral("payment_routing_rules"), r.json().toObject());
        return FakeAnswer::empty(201);
    });
    context.onAuthed("GET", base + "routing-rules",
        [&store](const RecordedRequest&, const QJsonObject&) { return routingRules(store); });
    context.onAuthed("GET", base + "statement",
        [&store](const RecordedRequest& r, const QJsonObject&) { return statement(store, r); });
    context.onAuthed(
        "GET", base + "splits", [&store](const RecordedRequest& r, const QJsonObject&) { return splits(store, r); });
}

} // namespace

// The billing data is loaded before the charge and settings routes are added, since their handlers
// read it.
void registerBillingRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("billing"));
    registerPatientChargeRoutes(context);
    registerPaymentSettingsRoutes(context);
}

} // namespace oravela::dev
