// The financial area: the entry list with its filters, payments, receipts and exports, the schedule's
// actions, card receivables, and the reports, which are computed from the entries so they agree with the
// list. The assistant answers with canned texts.

#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString entriesKey = QStringLiteral("financial_entries");
const QString paymentsKey = QStringLiteral("financial_payments");

QString financialId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QString dueDayOf(const QJsonObject& entry) { return entry.value(u"due_date").toString().left(10); }

bool isSettled(const QJsonObject& entry)
{
    const QString status = entry.value(u"status").toString();
    return status == u"paid" || status == u"cancelled";
}

// Filters of the list and the export; dates compare as "yyyy-MM-dd" texts.
bool entryMatches(const QJsonObject& entry, const RecordedRequest& request)
{
    for (const char* key : { "status", "type", "patient_id" }) {
        const QString wanted = request.queryValue(QLatin1String(key));
        if (!wanted.isEmpty() && entry.value(QLatin1String(key)).toVariant().toString() != wanted)
            return false;
    }
    const QString from = request.queryValue(QStringLiteral("due_from"));
    const QString to = request.queryValue(QStringLiteral("due_to"));
    if ((!from.isEmpty() && dueDayOf(entry) < from) || (!to.isEmpty() && dueDayOf(entry) > to))
        return false;
    const QString deductible = request.queryValue(QStringLiteral("is_tax_deductible"));
    return deductible.isEmpty() || entry.value(u"is_tax_deductible").toBool() == (deductible == u"1");
}

QJsonArray entriesFor(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray kept;
    for (const QJsonValue& entry : store.all(entriesKey)) {
        if (entryMatches(entry.toObject(), request))
            kept.append(entry);
    }
    return kept;
}

QJsonArray paymentsOf(const DemoStore& store, const QString& entryId)
{
    QJsonArray payments;
    for (const QJsonValue& payment : store.all(paymentsKey)) {
        if (DemoStore::idText(payment.toObject().value(u"entry_id")) == entryId)
            payments.append(payment);
    }
    return payments;
}

FakeAnswer registerPayment(DemoStore& store, const RecordedRequest& request)
{
    const auto entry = store.find(entriesKey, financialId(request));
    if (!entry)
        return DevContext::notFound();
    QJsonObject payment = request.json().toObject();
    const qint64 amount = payment.value(u"amount_cents").toInteger();
    if (amount <= 0)
        return DevContext::unprocessable(QStringLiteral("Informe o valor recebido."));
    payment.insert("entry_id", entry->value(u"id"));
    if (!payment.contains(u"paid_at"))
        payment.insert("paid_at", store.clock().todayText());
    store.create(paymentsKey, payment);
    const qint64 paid = entry->value(u"paid_cents").toInteger() + amount;
    const bool whole = paid >= entry->value(u"amount_cents").toInteger();
    const auto updated = store.update(entriesKey, financialId(request),
        { { "paid_cents", paid }, { "status", whole ? QStringLiteral("paid") : QStringLiteral("partial") },
            { "overdue", false }, { "paid_at", whole ? payment.value(u"paid_at") : QJsonValue() } });
    return FakeAnswer::json(QJsonObject { { "entry", *updated }, { "payment", payment } });
}

// New entries for the installments; the original one is cancelled.
FakeAnswer resplitEntry(DemoStore& store, const RecordedRequest& request)
{
    const auto original = store.find(entriesKey, financialId(request));
    if (!original)
        return DevContext::notFound();
    QJsonArray created;
    int number = 0;
    const QJsonArray installments = request.json().toObject().value(u"installments").toArray();
    for (const QJsonValue& installment : installments) {
        QJsonObject entry = *original;
        entry.remove("id");
        for (auto it = installment.toObject().begin(); it != installment.toObject().end(); ++it)
            entry.insert(it.key(), it.value());
        entry.insert("description",
            QStringLiteral("%1 (%2/%3)")
                .arg(original->value(u"description").toString())
                .arg(++number)
                .arg(installments.size()));
        entry.insert("paid_cents", 0);
        entry.insert("status", QStringLiteral("pending"));
        created.append(store.create(entriesKey, entry));
    }
    store.update(entriesKey, financialId(request), { { "status", "cancelled" } });
    return FakeAnswer::json(QJsonObject { { "entries", created } });
}

FakeAnswer listActive(const DemoStore& store, const QString& collection, const QString& key, const RecordedRequest& r)
{
    const bool activeOnly = r.queryValue(QStringLiteral("active_only")) == u"true";
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (!activeOnly || record.toObject().value(u"active").toBool())
            kept.append(record);
    }
    return FakeAnswer::json(QJsonObject { { key, kept } });
}

// ---- Reports ------------------------------------------------------------------------------------------

struct FinancialTotals
{
    qint64 income = 0;
    qint64 expense = 0;
    qint64 received = 0;
    qint64 paid = 0;
    qint64 overdue = 0;
};

QJsonArray periodEntries(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray kept;
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    for (const QJsonValue& value : store.all(entriesKey)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"status").toString() == u"cancelled")
            continue;
        if ((!from.isEmpty() && dueDayOf(entry) < from) || (!to.isEmpty() && dueDayOf(entry) > to))
            continue;
        kept.append(entry);
    }
    return kept;
}

// `today` (yyyy-MM-dd) tells what is overdue.
FinancialTotals totalsOf(const QJsonArray& entries, const QString& today)
{
    FinancialTotals totals;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const qint64 amount = entry.value(u"amount_cents").toInteger();
        const qint64 settled = entry.value(u"paid_cents").toInteger();
        const bool income = entry.value(u"type").toString() == u"income";
        (income ? totals.income : totals.expense) += amount;
        (income ? totals.received : totals.paid) += settled;
        if (income && !isSettled(entry) && dueDayOf(entry) < today)
            totals.overdue += amount - settled;
    }
    return totals;
}

QJsonObject totalsJson(const FinancialTotals& totals)
{
    return { { "income_cents", totals.income }, { "expense_cents", totals.expense },
        { "received_cents", totals.received }, { "paid_cents", totals.paid },
        { "balance_cents", totals.received - totals.paid }, { "overdue_cents", totals.overdue },
        { "result_cents", totals.income - totals.expense } };
}

// Sums of the amounts per value of `field`.
QJsonArray sumsBy(const QJsonArray& entries, const QString& type, const QString& field)
{
    QMap<QString, qint64> sums;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"type").toString() == type)
            sums[entry.value(field).toString()] += entry.value(u"amount_cents").toInteger();
    }
    QJsonArray rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rows.append(QJsonObject { { "name", it.key() }, { "amount_cents", it.value() } });
    return rows;
}

FakeAnswer receivables(const DemoStore& store, const RecordedRequest& request)
{
    const QString today = store.clock().todayText();
    const QString scope = request.queryValue(QStringLiteral("scope"));
    const QString type = request.queryValue(QStringLiteral("type"));
    const int days = request.queryValue(QStringLiteral("days")).toInt();
    const QString limit = store.clock().today().addDays(days > 0 ? days : 30).toString(Qt::ISODate);
    QJsonArray kept;
    qint64 total = 0;
    for (const QJsonValue& value : store.all(entriesKey)) {
        const QJsonObject entry = value.toObject();
        if (isSettled(entry) || (!type.isEmpty() && entry.value(u"type") != type))
            continue;
        const QString due = dueDayOf(entry);
        const bool overdue = !due.isEmpty() && due < today;
        const bool wanted = scope == u"overdue" ? overdue
            : scope == u"upcoming"              ? !overdue && !due.isEmpty() && due <= limit
            : scope == u"undated"               ? due.isEmpty()
                                                : true;
        if (!wanted)
            continue;
        kept.append(entry);
        total += entry.value(u"amount_cents").toInteger() - entry.value(u"paid_cents").toInteger();
    }
    return FakeAnswer::json(QJsonObject { { "entries", kept }, { "total_cents", total }, { "count", kept.size() } });
}

QJsonObject cashClosing(const DemoStore& store, const RecordedRequest& request)
{
    const QString professional = request.queryValue(QStringLiteral("professional"));
    QJsonArray rows;
    for (const QJsonValue& value : periodEntries(store, request)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"type").toString() != u"income")
            continue;
        if (!professional.isEmpty() && entry.value(u"professional_name") != professional)
            continue;
        rows.append(entry);
    }
    return { { "view", request.queryValue(QStringLiteral("view")) }, { "entries", rows },
        { "by_method", sumsBy(rows, QStringLiteral("income"), QStringLiteral("payment_method")) },
        { "totals", totalsJson(totalsOf(rows, store.clock().todayText())) } };
}

void registerEntryRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/financial/entries");
    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "entries", entriesFor(store, r) } });
    });
    context.onAuthed("GET", base + "/{id}/payments", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(entriesKey, financialId(r));
        if (!entry)
            return DevContext::notFound();
        return FakeAnswer::json(QJsonObject { { "payments", paymentsOf(store, financialId(r)) },
            { "paid_cents", entry->value(u"paid_cents") }, { "amount_cents", entry->value(u"amount_cents") } });
    });
    context.onAuthed("POST", base + "/{id}/register-payment",
        [&store](const RecordedRequest& r, const QJsonObject&) { return registerPayment(store, r); });
    context.onAuthed("POST", base + "/{id}/resplit",
        [&store](const RecordedRequest& r, const QJsonObject&) { return resplitEntry(store, r); });
    context.onAuthed("GET", base + "/{id}/receipt-pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(entriesKey, financialId(r));
        return entry ? pdfAnswer("Recibo - " + entry->value(u"description").toString()) : DevContext::notFound();
    });
    context.onAuthed("GET", base + "/export", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (r.queryValue(QStringLiteral("format")) == u"pdf")
            return pdfAnswer(QStringLiteral("Lançamentos financeiros"));
        return csvAnswer(entriesFor(store, r),
            { "id", "type", "description", "due_date", "amount_cents", "paid_cents", "status", "patient_name" });
    });
}

void registerScheduleRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/financial/recurrences/{id}/end"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto ended = store.update(QStringLiteral("financial_recurrences"), financialId(r),
                { { "active", false }, { "ended_at", store.clock().todayText() } });
            return ended ? FakeAnswer::json(QJsonObject { { "recurrence", *ended } }) : DevContext::notFound();
        });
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
    context.onAuthed("POST", QStringLiteral("/v1/financial/card-receivables/anticipate"),
        [settle](const RecordedRequest& r, const QJsonObject&) { return settle(r, QStringLiteral("anticipated")); });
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

void registerReportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/financial/");
    context.onAuthed("GET", base + "dashboard", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "totals", totalsJson(totalsOf(periodEntries(store, r), store.clock().todayText())) } });
    });
    context.onAuthed("GET", base + "receivables",
        [&store](const RecordedRequest& r, const QJsonObject&) { return receivables(store, r); });
    context.onAuthed("GET", base + "dre", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonArray entries = periodEntries(store, r);
        return FakeAnswer::json(
            QJsonObject { { "revenue", sumsBy(entries, QStringLiteral("income"), QStringLiteral("category_name")) },
                { "expenses", sumsBy(entries, QStringLiteral("expense"), QStringLiteral("category_name")) },
                { "totals", totalsJson(totalsOf(entries, store.clock().todayText())) } });
    });
    context.onAuthed("GET", base + "sales-report", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonArray entries = periodEntries(store, r);
        return FakeAnswer::json(QJsonObject { { "view", r.queryValue(QStringLiteral("view")) },
            { "by_professional", sumsBy(entries, QStringLiteral("income"), QStringLiteral("professional_name")) },
            { "by_category", sumsBy(entries, QStringLiteral("income"), QStringLiteral("category_name")) } });
    });
    context.onAuthed("GET", base + "cash-closing",
        [&store](const RecordedRequest& r, const QJsonObject&) { return FakeAnswer::json(cashClosing(store, r)); });
    context.onAuthed("GET", base + "cash-closing/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer(QStringLiteral("Fechamento de caixa %1 a %2").arg(r.queryValue("from"), r.queryValue("to")));
    });
    context.onAuthed("GET", base + "cash-closing/export", [&store](const RecordedRequest& r, const QJsonObject&) {
        return csvAnswer(cashClosing(store, r).value(u"entries").toArray(),
            { "due_date", "description", "professional_name", "payment_method", "amount_cents", "paid_cents" });
    });
    context.onAuthed("GET", base + "analytics", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonArray entries = periodEntries(store, r);
        return FakeAnswer::json(QJsonObject { { "sections", r.queryValue(QStringLiteral("sections")) },
            { "totals", totalsJson(totalsOf(entries, store.clock().todayText())) },
            { "revenue_by_category", sumsBy(entries, QStringLiteral("income"), QStringLiteral("category_name")) },
            { "expense_by_category", sumsBy(entries, QStringLiteral("expense"), QStringLiteral("category_name")) } });
    });
    context.onAuthed("POST", base + "analytics/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer(u"Resultado financeiro - " + r.json().toObject().value(u"period_label").toString());
    });
    context.onAuthed("GET", base + "receita-saude", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray receipts;
        for (const QJsonValue& entry : periodEntries(store, r)) {
            if (entry.toObject().value(u"type").toString() == u"income"
                && entry.toObject().value(u"status").toString() == u"paid")
                receipts.append(entry);
        }
        if (r.queryValue(QStringLiteral("format")) == u"csv")
            return csvAnswer(receipts, { "paid_at", "patient_name", "description", "amount_cents" });
        return FakeAnswer::json(QJsonObject { { "receipts", receipts }, { "count", receipts.size() },
            { "total_cents", totalsOf(receipts, store.clock().todayText()).received } });
    });
}

void registerAssistantRoutes(DevContext& context)
{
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
    context.onAuthed("POST", base + "ask", [](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "reply",
            QStringLiteral("Sobre \"%1\": veja o DRE do período.")
                .arg(r.json().toObject().value(u"question").toString()) } });
    });
    context.onAuthed("POST", base + "scan-document", [&clock](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "extracted",
            QJsonObject { { "description", "Materiais — Dental Sul" }, { "amount_cents", 145000 },
                { "due_date", clock.today().addDays(10).toString(Qt::ISODate) } } } });
    });
}

} // namespace

void registerFinancialRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("financial"));
    registerEntryRoutes(context);
    registerScheduleRoutes(context);
    registerReportRoutes(context);
    registerAssistantRoutes(context);
}

} // namespace oravela::dev
