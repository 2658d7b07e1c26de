// What the revenue screens read: the cash closing of a period (receipts with reversals, or what was sold),
// the sales report as a tree of categories, and the treatment-plans overview with its commercial stages.
// Receipts are the period's payments of the entries plus the counter's own receipts of the day
// (`cash_receipts.json`, a reversal among them); sales are the period's income entries.

#include "demo_files.h"
#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <cmath>

namespace oravela::dev {

namespace {

// The service keeps two years of history: a period asked from before that starts there.
constexpr int revenueDemoHistoryDays = 730;

// Both ends are included. They are ISO dates held as text, year first, so comparing the strings
// compares the days.
struct RevenueDemoPeriod
{
    QString from;
    QString to;
};

RevenueDemoPeriod revenueDemoPeriod(const DemoStore& store, const RecordedRequest& request)
{
    const QString oldest = store.clock().today().addDays(-revenueDemoHistoryDays).toString(Qt::ISODate);
    QString from = request.queryValue(QStringLiteral("from"));
    QString to = request.queryValue(QStringLiteral("to"));
    // An empty or too early start moves to the oldest day kept: with today at 2025-03-10 that is
    // 2023-03-11. The end is taken as asked, so a start after the end gives a period that holds no
    // day.
    if (from.isEmpty() || from < oldest)
        from = oldest;
    if (to.isEmpty())
        to = store.clock().todayText();
    return { from, to };
}

// A record without a date arrives here as an empty day and lies outside every period.
bool revenueDemoWithin(const QString& day, const RevenueDemoPeriod& period)
{
    return !day.isEmpty() && day >= period.from && day <= period.to;
}

// "Consulta de avaliação — Maria" names the service before the dash.
QString revenueDemoService(const QJsonObject& entry)
{
    const QString description = entry.value(u"description").toString();
    // Only the first dash with a space on both sides separates; a hyphen inside the service name
    // stays, and a description without the dash is used whole.
    const qsizetype dash = description.indexOf(QStringLiteral(" — "));
    return dash < 0 ? description : description.left(dash);
}

// Gives hours and minutes at the clinic's fixed offset. A null or unreadable instant gives empty
// text, which revenueDemoReceipts sends as null.
QString revenueDemoClinicTime(const QJsonValue& instant)
{
    const QDateTime at = QDateTime::fromString(instant.toString(), Qt::ISODate);
    if (!at.isValid())
        return {};
    // Going to UTC first matters for an instant written with its own offset: the clinic's offset
    // is then added to UTC and not on top of the other one.
    return at.toUTC().addSecs(DemoClock::clinicOffsetSeconds).toString(QStringLiteral("HH:mm"));
}

// Brings two sources into one row shape, payments first and the counter's receipts after them, so
// the cash closing can filter and add them up alike.
QJsonArray revenueDemoReceipts(const DemoStore& store, const RevenueDemoPeriod& period)
{
    QJsonArray receipts;
    for (const QJsonValue& value : store.all(QStringLiteral("financial_payments"))) {
        const QJsonObject payment = value.toObject();
        // The first ten characters are the date part: "2025-03-10T14:00:00Z" gives "2025-03-10".
        const QString day = payment.value(u"paid_at").toString().left(10);
        if (!revenueDemoWithin(day, period))
            continue;
        // A payment whose entry is not found is skipped, and so is one of an entry that is not
        // income, which keeps money paid out from being counted as a receipt.
        const auto entry = store.find(financialEntriesKey, demoIdOrEmpty(payment.value(u"entry_id")));
        if (!entry || demoEntryType(store, *entry) != u"income")
            continue;
        // The method may be stored under either key, and the first one wins. With neither, the row
        // says "unknown", so it still gets a group of its own in by_method.
        const QString method = payment.value(u"method").toString(payment.value(u"payment_method").toString());
        receipts.append(QJsonObject { { "date", day }, { "recorded_time", QJsonValue::Null },
            { "patient_name", entry->value(u"patient_name") }, { "service", revenueDemoService(*entry) },
            { "professional", entry->value(u"professional_name") },
            { "received_by", payment.value(u"received_by").toString(QStringLiteral("Não registrado")) },
            { "method", method.isEmpty() ? QStringLiteral("unknown") : method },
            { "amount_cents", payment.value(u"amount_cents") } });
    }
    for (const QJsonValue& value : store.all(QStringLiteral("cash_receipts"))) {
        // A counter receipt is passed on as stored, except that its instant becomes a clinic time
        // and its id is dropped.
        QJsonObject receipt = value.toObject();
        if (!revenueDemoWithin(receipt.value(u"date").toString(), period))
            continue;
        const QString time = revenueDemoClinicTime(receipt.value(u"recorded_at"));
        receipt.insert("recorded_time", time.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(time));
        receipt.remove(QStringLiteral("recorded_at"));
        receipt.remove(QStringLiteral("id"));
        receipts.append(receipt);
    }
    return receipts;
}

// Gives one row for each income entry of the period that is not cancelled, whether or not it has
// been paid. Both the cash closing and the sales report build their sold view from these rows.
QJsonArray revenueDemoSales(const DemoStore& store, const RevenueDemoPeriod& period)
{
    QJsonArray rows;
    for (const QJsonValue& value : store.all(financialEntriesKey)) {
        const QJsonObject entry = value.toObject();
        if (demoEntryType(store, entry) != u"income" || entry.value(u"status").toString() == u"cancelled")
            continue;
        const QString day = demoEntryDueDay(entry);
        if (!revenueDemoWithin(day, period))
            continue;
        // The presence of the key decides, and a budget is looked for first: an entry with both
        // keys is labelled as coming from the budget.
        const QString source = entry.contains(u"budget_id") ? QStringLiteral("Orçamento")
            : entry.contains(u"treatment_plan_id")          ? QStringLiteral("Plano")
                                                            : QStringLiteral("Atendimento");
        // The category id and the professional are there for the sales report to group by; the
        // cash closing removes them, with the method, before it answers.
        rows.append(QJsonObject { { "date", day }, { "patient_name", entry.value(u"patient_name") },
            { "category", demoEntryCategoryName(store, entry) }, { "item", revenueDemoService(entry) },
            { "source", source }, { "quantity", 1 }, { "amount_cents", entry.value(u"amount_cents") },
            { "category_id", entry.value(u"category_id") }, { "professional", entry.value(u"professional_name") },
            { "method", entry.value(u"payment_method") } });
    }
    return rows;
}

// Answers in one of two shapes: rows with a total for the view "vendido", otherwise receipts with
// totals by method and the professionals to filter by. The CSV export reads the same object, so a
// renamed key has to change there as well.
QJsonObject revenueDemoCashClosing(const DemoStore& store, const RecordedRequest& request)
{
    const RevenueDemoPeriod period = revenueDemoPeriod(store, request);
    // The period is sent back as applied, so the caller sees a start that was moved to the oldest
    // day.
    QJsonObject answer { { "from", period.from }, { "to", period.to } };
    if (request.queryValue(QStringLiteral("view")) == u"vendido") {
        const QJsonArray rows = revenueDemoSales(store, period);
        qint64 total = 0;
        QJsonArray shown;
        for (const QJsonValue& value : rows) {
            QJsonObject row = value.toObject();
            total += row.value(u"amount_cents").toInteger();
            for (const char* key : { "category_id", "professional", "method" })
                row.remove(QLatin1String(key));
            shown.append(row);
        }
        answer.insert("rows", shown);
        answer.insert("total_cents", total);
        return answer;
    }
    const QString professional = request.queryValue(QStringLiteral("professional"));
    QStringList professionals;
    QJsonArray kept;
    QMap<QString, qint64> byMethod;
    qint64 total = 0;
    for (const QJsonValue& value : revenueDemoReceipts(store, period)) {
        const QJsonObject receipt = value.toObject();
        const QString name = receipt.value(u"professional").toString();
        // Names are gathered before the filter is applied, so picking one professional still
        // returns the others of the period to choose from. They keep the order in which they first
        // appear.
        if (!name.isEmpty() && !professionals.contains(name))
            professionals.append(name);
        if (!professional.isEmpty() && name != professional)
            continue;
        kept.append(receipt);
        // Amounts are added with their sign, and only for receipts that passed the filter, so the
        // amounts in by_method add up to total_cents.
        total += receipt.value(u"amount_cents").toInteger();
        byMethod[receipt.value(u"method").toString()] += receipt.value(u"amount_cents").toInteger();
    }
    QJsonArray methods;
    // The map iterates by key, so the methods come sorted by their text and not by amount.
    for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it)
        methods.append(QJsonObject { { "method", it.key() }, { "amount_cents", it.value() } });
    answer.insert("receipts", kept);
    answer.insert("by_method", methods);
    answer.insert("professionals", QJsonArray::fromStringList(professionals));
    answer.insert("total_cents", total);
    return answer;
}

// The sold or invoiced lines of the period under their category and, below it, their professional; the
// demo estimates a cost of 30 % of what was sold.
QJsonObject revenueDemoSalesReport(const DemoStore& store, const RecordedRequest& request)
{
    // Sold is the default here: only "faturado" selects the invoiced view. The cash closing works
    // the other way round and needs "vendido" to show sales.
    const bool sold = request.queryValue(QStringLiteral("view")) != u"faturado";
    const RevenueDemoPeriod period = revenueDemoPeriod(store, request);
    // Gathers one category while the lines are read. The two maps are filled together in add, so a
    // professional present in one is present in the other.
    struct Node
    {
        QJsonObject category;
        qint64 total = 0;
        QMap<QString, QJsonArray> byProfessional;
        QMap<QString, qint64> professionalTotals;
    };
    QMap<QString, Node> nodes;
    qint64 grand = 0;
    // Files one line under its category and professional and raises all the totals at once, which
    // keeps the levels of the tree in agreement. A line of zero cents is dropped before the node
    // is created, so it cannot bring up an otherwise empty category.
    const auto add = [&](const QString& categoryId, const QString& professional, const QJsonObject& line) {
        const qint64 cents = line.value(u"amount_cents").toInteger();
        if (cents == 0)
            return;
        Node& node = nodes[categoryId];
        // The category is looked up when its first line arrives. An unknown or empty id leaves the
        // object empty, and the node is later named "Sem categoria".
        if (node.category.isEmpty())
            node.category = store.find(QStringLiteral("financial_categories"), categoryId).value_or(QJsonObject());
        node.total += cents;
        node.byProfessional[professional].append(line);
        node.professionalTotals[professional] += cents;
        grand += cents;
    };
    if (sold) {
        for (const QJsonValue& value : revenueDemoSales(store, period)) {
            const QJsonObject row = value.toObject();
            add(demoIdOrEmpty(row.value(u"category_id")), row.value(u"professional").toString(),
                { { "patient_name", row.value(u"patient_name") }, { "source_label", row.value(u"item") },
                    { "quantity", 1 }, { "date", row.value(u"date") },
                    { "amount_cents", row.value(u"amount_cents") } });
        }
    } else {
        // The invoiced view places an entry by its paid_at day and counts what demoEntryPaidCents
        // gives, while the sold view uses the day from demoEntryDueDay and the full amount_cents.
        // The same entry can therefore fall in different periods, with different amounts, in the
        // two views.
        for (const QJsonValue& value : store.all(financialEntriesKey)) {
            const QJsonObject entry = value.toObject();
            if (demoEntryType(store, entry) != u"income" || demoEntryPaidCents(entry) <= 0)
                continue;
            const QString day = entry.value(u"paid_at").toString().left(10);
            if (!revenueDemoWithin(day, period))
                continue;
            add(demoIdOrEmpty(entry.value(u"category_id")), entry.value(u"professional_name").toString(),
                { { "patient_name", entry.value(u"patient_name") }, { "source_label", revenueDemoService(entry) },
                    { "payment_method", entry.value(u"payment_method") }, { "date", day },
                    { "amount_cents", demoEntryPaidCents(entry) } });
        }
    }
    // Gives the share of the grand total to one decimal: 100 of 300 cents becomes 333 after
    // rounding and then 33.3, so three equal shares show 99.9 together. A grand total below 1
    // gives 0 and avoids the division. The total is captured by value, so this has to stay after
    // the lines have been added.
    const auto percentOf
        = [grand](qint64 cents) { return grand < 1 ? 0.0 : std::round(double(cents) * 1000.0 / double(grand)) / 10.0; };
    // Whole-number division drops the remainder, and each level is worked out from its own total.
    // Two categories of 1005 cents cost 301 each, 602 together, while their total of 2010 costs
    // 603. The invoiced view shows no cost.
    const auto costOf = [sold](qint64 cents) { return sold ? cents * 3 / 10 : 0; };
    QJsonArray categories;
    // Categories come in the order of their id text and professionals by name, since both are map
    // keys.
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        QJsonArray children;
        int count = 0;
        for (auto person = it->byProfessional.cbegin(); person != it->byProfessional.cend(); ++person) {
            const QJsonArray lines = person.value();
            count += int(lines.size());
            const qint64 cents = it->professionalTotals.value(person.key());
            // Three lines are sent; the count tells how many there are.
            QJsonArray sent;
            for (qsizetype index = 0; index < std::min<qsizetype>(3, lines.size()); ++index)
                sent.append(lines.at(index));
            // The key is made from the name, "Ana Lima" giving "ana-lima"; lines without a
            // professional share an empty key and are shown as "Sem profissional". The replacement
            // works on a copy, because the map's key must not change.
            children.append(QJsonObject { { "key", QString(person.key()).replace(u' ', u'-').toLower() },
                { "name", person.key().isEmpty() ? QStringLiteral("Sem profissional") : person.key() },
                { "total_cents", cents }, { "percent", percentOf(cents) }, { "cost_cents", costOf(cents) },
                { "count", lines.size() }, { "children", QJsonArray() }, { "entries", sent } });
        }
        // A category has the same keys as a professional, so one reader can walk both levels: here
        // entries stays empty and the lines sit in the children.
        categories.append(QJsonObject { { "key", it.key() },
            { "name", it->category.value(u"name").toString(QStringLiteral("Sem categoria")) },
            { "color", it->category.value(u"color") }, { "total_cents", it->total },
            { "percent", percentOf(it->total) }, { "cost_cents", costOf(it->total) }, { "count", count },
            { "children", children }, { "entries", QJsonArray() } });
    }
    return { { "view", sold ? QStringLiteral("vendido") : QStringLiteral("faturado") }, { "total_cents", grand },
        { "cost_cents", costOf(grand) }, { "categories", categories } };
}

FakeAnswer revenueDemoOverview(const DemoStore& store, const RecordedRequest& request)
{
    const QString scope = request.queryValue(QStringLiteral("scope"));
    QJsonArray plans;
    for (const QJsonValue& value : store.all(QStringLiteral("plans_overview"))) {
        QJsonObject plan = value.toObject();
        // The scope must match exactly; a request without one finds only plans whose own scope is
        // missing or empty. It serves as a filter only and is removed before sending.
        if (plan.value(u"scope").toString() != scope)
            continue;
        plan.remove(QStringLiteral("scope"));
        plans.append(plan);
    }
    return FakeAnswer::json(QJsonObject { { "plans", plans } });
}

FakeAnswer revenueDemoStage(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const QString stage = request.json().toObject().value(u"commercial_stage").toString();
    static const QSet<QString> stages { QStringLiteral("preparado"), QStringLiteral("orcado"),
        QStringLiteral("negociado") };
    // The stage is checked before the plan is looked up, so an invalid stage on an unknown plan
    // answers 422 and not 404. A missing stage reads as empty text and is refused too.
    if (!stages.contains(stage))
        return DevContext::unprocessable(QStringLiteral("Etapa inválida."));
    // The update doubles as the existence check: an empty result means there is no plan with this
    // id.
    if (!store.update(QStringLiteral("plans_overview"), id, { { "commercial_stage", stage } }))
        return DevContext::notFound();
    return FakeAnswer::empty(204);
}

} // namespace

// Registers through onAuthed, unlike the public routes; the second argument it passes to the
// handlers is not used by any of them.
void registerRevenueRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/financial/");
    context.onAuthed("GET", base + "sales-report", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(revenueDemoSalesReport(store, r));
    });
    context.onAuthed("GET", base + "cash-closing", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(revenueDemoCashClosing(store, r));
    });
    // The document is made from a title with the two dates of the query; it does not read the
    // store.
    context.onAuthed("GET", base + "cash-closing/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer(QStringLiteral("Fechamento de caixa %1 a %2").arg(r.queryValue("from"), r.queryValue("to")));
    });
    context.onAuthed("GET", base + "cash-closing/export", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Reusing the cash closing gives the file the same period and professional filter as the
        // screen. The view has to be asked again because it decides whether the answer holds rows
        // or receipts.
        const QJsonObject closing = revenueDemoCashClosing(store, r);
        if (r.queryValue(QStringLiteral("view")) == u"vendido")
            return csvAnswer(closing.value(u"rows").toArray(),
                { "date", "patient_name", "category", "item", "source", "quantity", "amount_cents" });
        return csvAnswer(closing.value(u"receipts").toArray(),
            { "date", "recorded_time", "patient_name", "service", "professional", "method", "received_by",
                "amount_cents" });
    });
    context.onAuthed("GET", QStringLiteral("/v1/treatment-plans/overview"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return revenueDemoOverview(store, r); });
    context.onAuthed("PATCH", QStringLiteral("/v1/treatment-plans/{id}/commercial-stage"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return revenueDemoStage(store, r); });
}

} // namespace oravela::dev
